// Silent audio that remembers what was played, for tests and runs without a sound device.
#pragma once

#include "platform/core/Audio.h"

#include <map>
#include <string>
#include <vector>

namespace qb {

// Silent audio that remembers what was played: for tests and runs without a sound device.
class NullAudio final : public Audio {
  public:
    struct Voice {
        int clip = 0;
        float volume = 0.0F;
        bool loop = false;
        bool playing = false;
    };

    int load(const std::string& path) override;
    int play(int clip, float volume, bool loop) override;
    void setVolume(int voice, float volume) override;
    void stop(int voice) override;
    [[nodiscard]] bool playing(int voice) const override;
    void pauseAll(bool /*paused*/) override {}

    [[nodiscard]] int playCount(const std::string& pathPart) const;
    [[nodiscard]] const Voice* voice(int id) const;

  private:
    std::vector<std::string> clips_{""};
    std::map<int, Voice> voices_;
    std::vector<int> plays_;
    int nextVoice_ = 1;
};

} // namespace qb
