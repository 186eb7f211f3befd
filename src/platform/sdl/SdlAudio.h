// Sound through SDL2_mixer: looped clips as streamed music, the others as effects on mixer channels.
#pragma once

#include "platform/core/Audio.h"

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

namespace qb {

class SdlMixerLibrary;

// Sound through SDL2_mixer. A clip played in a loop is music (one at a time, streamed); every other clip is
// an effect on a mixer channel. Without a sound device it falls back to SDL's dummy driver, and without even
// that it stays silent: the app never fails to start for want of sound. The device is opened by start(),
// which the host calls once the first frame is on the screen: opening it (and, without a sound card, giving
// up on it) takes longer than drawing that frame. Music asked for before then begins at start().
class SdlAudio final : public Audio {
  public:
    static constexpr int channels = 16;

    // `headless`: use the dummy driver (or the disk driver writing to $QUIBBET_AUDIO_FILE) unless
    // SDL_AUDIODRIVER names one.
    explicit SdlAudio(bool headless);
    // Opens the sound device; once.
    void start();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    SdlAudio(SdlAudio&&) = delete;
    SdlAudio& operator=(SdlAudio&&) = delete;

    int load(const std::string& path) override;
    int play(int clip, float volume, bool loop) override;
    void setVolume(int voice, float volume) override;
    void stop(int voice) override;
    [[nodiscard]] bool playing(int voice) const override;
    void pauseAll(bool paused) override;

    [[nodiscard]] bool open() const { return open_; }
    [[nodiscard]] bool started() const { return started_; }

  private:
    struct Clip {
        std::string path;
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
        bool failed = false;
    };
    struct Voice {
        int channel = -1; // -1: the music
    };
    bool openDevice();
    void closeDevice();
    Mix_Chunk* chunk(Clip& c);
    Mix_Music* music(Clip& c);

    bool started_ = false;
    const SdlMixerLibrary* mix_ = nullptr; // from start(); null: no sound
    // Before start(): the music to begin then (0: none) and whether to begin paused.
    int pendingMusic_ = 0;
    float pendingVolume_ = 1.0F;
    bool pendingPause_ = false;
    bool open_ = false;
    bool subsystem_ = false;
    std::vector<Clip> clips_{Clip{}}; // 0: no clip
    std::map<std::string, int> clipByPath_;
    std::map<int, Voice> voices_;
    std::vector<int> channelVoice_ = std::vector<int>(channels, 0);
    int musicVoice_ = 0;
    int nextVoice_ = 1;
};

} // namespace qb
