// The sound output interface the engine plays through; voices are handles, and a stale one is ignored.
#pragma once

#include <string>

namespace qb {

// Sound output. Voices are handles returned by play(); a stale handle is ignored.
class Audio {
  public:
    Audio() = default;
    virtual ~Audio() = default;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    Audio(Audio&&) = delete;
    Audio& operator=(Audio&&) = delete;

    virtual int load(const std::string& path) = 0;
    virtual int play(int clip, float volume, bool loop) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    virtual void stop(int voice) = 0;
    [[nodiscard]] virtual bool playing(int voice) const = 0;
    virtual void pauseAll(bool paused) = 0;
};

} // namespace qb
