// Sound through Web Audio, kept silent until the first tap lets the page make sound.
#pragma once

#include "platform/core/Audio.h"

#include <map>
#include <string>

namespace qb {

// Sound through Web Audio. Browsers let a page make sound only after a user gesture, so the context stays
// suspended until unlock() is called from inside the first tap's event. A looped clip started before that
// (the music) is heard from the first tap on; effects played before it are dropped, as a muted device would.
// Clips are decoded by the browser from the packaged files in the background; a voice waits for its clip.
// The audio context itself is made once the host has shown its first whole frame (making it takes longer
// than that frame: openSoon()), or at the first tap if that comes sooner.
class WebAudio final : public Audio {
  public:
    WebAudio();

    int load(const std::string& path) override;
    int play(int clip, float volume, bool loop) override;
    void setVolume(int voice, float volume) override;
    void stop(int voice) override;
    [[nodiscard]] bool playing(int voice) const override;
    void pauseAll(bool paused) override;

    // The first frame with every picture in it is being drawn: the context is made right after it is shown.
    void openSoon();
    // From inside a user-gesture event handler.
    void unlock();
    [[nodiscard]] bool unlocked() const { return unlocked_; }

  private:
    bool available_ = false;
    bool unlocked_ = false;
    bool openAsked_ = false;
    bool paused_ = false;
    std::map<std::string, int> clipByPath_;
};

} // namespace qb
