// Opening the sound device, or going silent without one; decoding clips at their first play; the voices.
#include "platform/sdl/SdlAudio.h"

#include "platform/core/Log.h"
#include "platform/sdl/SdlMixerLibrary.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qb {

namespace {

// Clamps before scaling, because SDL_mixer reads a negative volume as a query and leaves the
// volume as it was. With MIX_MAX_VOLUME at 128, 0.5 gives 64 and 2.0 gives 128.
int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0F, 1.0F) * MIX_MAX_VOLUME));
}

// alsa-lib prints every step of a failed probe to stderr; a machine without a sound card gets one line of
// ours instead.
void quietAlsa(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/, const char* /*fmt*/,
               ...) {}

} // namespace

// Only sets environment variables. SDL reads them when openDevice() starts the audio subsystem, so
// they must be in place before start().
SdlAudio::SdlAudio(bool headless) {
    if (headless && std::getenv("SDL_AUDIODRIVER") == nullptr) {
        const char* file = std::getenv("QUIBBET_AUDIO_FILE");
        if (file != nullptr && *file != '\0') {
            SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
            SDL_setenv("SDL_DISKAUDIOFILE", file, 1);
        } else {
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
    }
}

void SdlAudio::start() {
    if (started_) {
        return;
    }
    // Set before anything can fail, so a second call never tries again. From here on the other
    // methods act on the mixer instead of the pending fields.
    started_ = true;
    mix_ = SdlMixerLibrary::get();
    if (mix_ == nullptr) {
        // Without the library the waiting music is dropped, so playing() answers false for its
        // handle. open_ stays false, which keeps the other methods from reaching the null mix_.
        pendingMusic_ = 0;
        voices_.clear();
        musicVoice_ = 0;
        return;
    }
    snd_lib_error_set_handler(&quietAlsa);
    bool opened = openDevice();
    // Errors of a device that did open are worth seeing.
    snd_lib_error_set_handler(nullptr);
    if (!opened) {
        // A desktop without a sound card, a container, a CI machine: carry on with silent output.
        Log::info("No sound device; using the dummy audio driver");
        // The first attempt may have started the subsystem before failing. It has to be shut down
        // again, or SDL would keep its current driver and not look at the new variable.
        closeDevice();
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        opened = openDevice();
        if (!opened) {
            Log::error(std::string("Sound is off: ") + Mix_GetError());
            closeDevice();
        }
    }
    const int pending = pendingMusic_;
    pendingMusic_ = 0;
    if (pending != 0) {
        // The index is in range: play() checked it before storing it, and clips_ only grows.
        Mix_Music* m = open_ ? music(clips_[static_cast<std::size_t>(pending)]) : nullptr;
        if (m != nullptr && mix_->Mix_PlayMusic(m, -1) == 0) {
            mix_->Mix_VolumeMusic(mixVolume(pendingVolume_));
        } else {
            // The music could not begin, so the handle play() gave out earlier goes stale.
            voices_.erase(musicVoice_);
            musicVoice_ = 0;
        }
    }
    // Comes after the music has begun, so that the pause covers it too.
    if (pendingPause_) {
        pauseAll(true);
    }
}

// Playback halts first, then the clips are freed, and the mixer closes last. A clip holds decoded
// data only if the device was opened, so mix_ is not null where it is used.
SdlAudio::~SdlAudio() {
    if (open_) {
        mix_->Mix_HaltChannel(-1);
        mix_->Mix_HaltMusic();
    }
    for (Clip& c : clips_) {
        if (c.chunk != nullptr) {
            mix_->Mix_FreeChunk(c.chunk);
        }
        if (c.music != nullptr) {
            mix_->Mix_FreeMusic(c.music);
        }
    }
    closeDevice();
}

// Each flag is set as soon as its step succeeds, so after a failure closeDevice() undoes exactly
// what was done.
bool SdlAudio::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    subsystem_ = true;
    mix_->Mix_Init(MIX_INIT_OGG);
    if (mix_->Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        return false;
    }
    open_ = true;
    mix_->Mix_AllocateChannels(channels);
    return true;
}

void SdlAudio::closeDevice() {
    if (open_) {
        mix_->Mix_CloseAudio();
        open_ = false;
    }
    if (subsystem_) {
        mix_->Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

// The same path always gives the same id, and an empty path gives 0. The file is not touched here,
// so a missing one shows up only at its first play.
int SdlAudio::load(const std::string& path) {
    if (path.empty()) {
        return 0;
    }
    const auto it = clipByPath_.find(path);
    if (it != clipByPath_.end()) {
        return it->second;
    }
    // Decoding waits for the first play: whether a clip is music is only known then.
    clips_.push_back(Clip{path});
    // Slot 0 holds the empty clip, so the first path loaded gets id 1.
    const int id = static_cast<int>(clips_.size()) - 1;
    clipByPath_[path] = id;
    return id;
}

// Decodes once and keeps the result. The failed flag is shared with music(), so a clip that failed
// either way is not tried again and its error is logged once.
Mix_Chunk* SdlAudio::chunk(Clip& c) {
    if (c.chunk == nullptr && !c.failed) {
        c.chunk = mix_->Mix_LoadWAV(c.path.c_str());
        if (c.chunk == nullptr) {
            c.failed = true;
            Log::error("Cannot load the sound " + c.path + ": " + Mix_GetError());
        }
    }
    return c.chunk;
}

Mix_Music* SdlAudio::music(Clip& c) {
    if (c.music == nullptr && !c.failed) {
        c.music = mix_->Mix_LoadMUS(c.path.c_str());
        if (c.music == nullptr) {
            c.failed = true;
            Log::error("Cannot load the music " + c.path + ": " + Mix_GetError());
        }
    }
    return c.music;
}

// Returns 0 only for an invalid clip. Otherwise the caller gets a fresh handle even when nothing
// sounds; such a handle has no entry in voices_, so the other methods ignore it.
int SdlAudio::play(int clip, float volume, bool loop) {
    if (clip <= 0 || clip >= static_cast<int>(clips_.size())) {
        return 0;
    }
    const int id = nextVoice_++;
    if (!started_) {
        // The music waits for the device; an effect this early is over before anyone could hear it.
        if (loop) {
            // Only the last music asked for waits; the handle of an earlier one goes stale.
            voices_.erase(musicVoice_);
            musicVoice_ = id;
            voices_[id] = Voice{-1};
            pendingMusic_ = clip;
            pendingVolume_ = volume;
        }
        return id;
    }
    if (!open_) {
        return id;
    }
    Clip& c = clips_[static_cast<std::size_t>(clip)];
    if (loop) {
        Mix_Music* m = music(c);
        if (m != nullptr && mix_->Mix_PlayMusic(m, -1) == 0) {
            // One music at a time: the one it replaces goes stale.
            voices_.erase(musicVoice_);
            mix_->Mix_VolumeMusic(mixVolume(volume));
            musicVoice_ = id;
            voices_[id] = Voice{-1};
        }
        return id;
    }
    Mix_Chunk* ch = chunk(c);
    if (ch == nullptr) {
        return id;
    }
    // -1 takes a free channel. When all 16 are busy the call fails and the new effect is dropped,
    // rather than cutting off one that is sounding.
    const int channel = mix_->Mix_PlayChannel(-1, ch, 0);
    if (channel < 0 || channel >= channels) {
        return id;
    }
    mix_->Mix_Volume(channel, mixVolume(volume));
    // The channel's previous voice, if any, has ended and its handle goes stale.
    voices_.erase(channelVoice_[static_cast<std::size_t>(channel)]);
    // If voice 5 ended on channel 2 and voice 9 now lands there, entry 5 is gone and channel 2
    // belongs to 9, so a late stop(5) cannot silence 9.
    channelVoice_[static_cast<std::size_t>(channel)] = id;
    voices_[id] = Voice{channel};
    return id;
}

void SdlAudio::setVolume(int voice, float volume) {
    if (!started_ && voice == musicVoice_) {
        pendingVolume_ = volume;
        return;
    }
    const auto it = voices_.find(voice);
    if (!open_ || it == voices_.end()) {
        return;
    }
    if (it->second.channel < 0) {
        if (voice == musicVoice_) {
            mix_->Mix_VolumeMusic(mixVolume(volume));
        }
    } else if (channelVoice_[static_cast<std::size_t>(it->second.channel)] == voice) {
        mix_->Mix_Volume(it->second.channel, mixVolume(volume));
    }
}

// Before start() this cancels the waiting music. Afterwards it halts the output only if the voice
// still owns it, and an unknown or stale handle does nothing.
void SdlAudio::stop(int voice) {
    if (!started_) {
        if (voice == musicVoice_) {
            pendingMusic_ = 0;
            musicVoice_ = 0;
        }
        voices_.erase(voice);
        return;
    }
    const auto it = voices_.find(voice);
    if (!open_ || it == voices_.end()) {
        return;
    }
    if (it->second.channel < 0) {
        if (voice == musicVoice_) {
            mix_->Mix_HaltMusic();
            musicVoice_ = 0;
        }
    } else if (channelVoice_[static_cast<std::size_t>(it->second.channel)] == voice) {
        mix_->Mix_HaltChannel(it->second.channel);
        channelVoice_[static_cast<std::size_t>(it->second.channel)] = 0;
    }
    voices_.erase(it);
}

// Music waiting for start() already counts as playing. Paused voices count too, since SDL_mixer
// reports paused channels and music as playing.
bool SdlAudio::playing(int voice) const {
    if (!started_) {
        return voice != 0 && voice == musicVoice_ && pendingMusic_ != 0;
    }
    const auto it = voices_.find(voice);
    if (!open_ || it == voices_.end()) {
        return false;
    }
    if (it->second.channel < 0) {
        return voice == musicVoice_ && mix_->Mix_PlayingMusic() != 0;
    }
    return channelVoice_[static_cast<std::size_t>(it->second.channel)] == voice &&
           mix_->Mix_Playing(it->second.channel) != 0;
}

// Before start() only the last request is kept, and start() applies it.
void SdlAudio::pauseAll(bool paused) {
    if (!started_) {
        pendingPause_ = paused;
        return;
    }
    if (!open_) {
        return;
    }
    if (paused) {
        mix_->Mix_Pause(-1);
        mix_->Mix_PauseMusic();
    } else {
        mix_->Mix_Resume(-1);
        mix_->Mix_ResumeMusic();
    }
}

} // namespace qb
