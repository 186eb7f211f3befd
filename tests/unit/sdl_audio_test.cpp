// The desktop sound output loads SDL2_mixer and opens its device only when the host starts it, after the
// first frame, and the music asked for before then begins at that moment.
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlMixerLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace qb {
namespace {

const std::string sounds = std::string(QUIBBET_SOURCE_CONTENT) + "/sounds/";

// Whether the process has loaded the library already (it is not loaded by asking).
bool loaded(const char* library) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) {
        dlclose(handle);
    }
    return handle != nullptr;
}

TEST(SdlAudio, OpensTheDeviceAtStartAndBeginsTheMusicAskedBefore) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio(true);
    const int bgm = audio.load(sounds + "bgm.ogg");
    const int tap = audio.load(sounds + "tap.ogg");
    const int music = audio.play(bgm, 0.5F, true);
    const int effect = audio.play(tap, 1.0F, false);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U);
    EXPECT_FALSE(loaded("libSDL2_mixer-2.0.so.0"));
    EXPECT_TRUE(audio.playing(music));
    EXPECT_FALSE(audio.playing(effect));
    audio.setVolume(music, 0.25F);

    audio.start();
    ASSERT_TRUE(audio.open());
    EXPECT_TRUE(loaded("libSDL2_mixer-2.0.so.0"));
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0U);
    EXPECT_TRUE(audio.playing(music));
    const SdlMixerLibrary* mix = SdlMixerLibrary::get();
    ASSERT_NE(mix, nullptr);
    EXPECT_NE(mix->Mix_PlayingMusic(), 0);
    EXPECT_EQ(mix->Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
}

TEST(SdlAudio, MusicStoppedBeforeStartNeverBegins) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio(true);
    const int music = audio.play(audio.load(sounds + "bgm.ogg"), 1.0F, true);
    audio.stop(music);
    EXPECT_FALSE(audio.playing(music));
    audio.start();
    ASSERT_TRUE(audio.open());
    EXPECT_FALSE(audio.playing(music));
    EXPECT_EQ(SdlMixerLibrary::get()->Mix_PlayingMusic(), 0);
}

} // namespace
} // namespace qb
