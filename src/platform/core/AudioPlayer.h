// An object's audio player: one clip, its volume and whether it loops.
#pragma once

#include <string>

namespace qb {

class Audio;

// An object's audio player: one clip, a volume from 0 to 1.
class AudioPlayer {
  public:
    AudioPlayer(Audio* audio, std::string clipPath);

    void play();
    void stop();
    [[nodiscard]] bool isPlaying() const;
    void setVolume(float v);
    [[nodiscard]] float volume() const { return volume_; }
    void setLoop(bool loop) { loop_ = loop; }
    [[nodiscard]] bool loop() const { return loop_; }
    [[nodiscard]] const std::string& clip() const { return clipPath_; }
    void pause(bool paused);

  private:
    Audio* audio_;
    std::string clipPath_;
    int clip_ = 0;
    int voice_ = 0;
    float volume_ = 1.0F;
    bool loop_ = false;
};

} // namespace qb
