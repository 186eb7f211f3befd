// How an object's audio player loads its clip, restarts it on each play and keeps its volume between 0 and 1.
#include "platform/core/AudioPlayer.h"

#include "platform/core/Audio.h"

#include <algorithm>
#include <utility>

namespace qb {

AudioPlayer::AudioPlayer(Audio* audio, std::string clipPath) : audio_(audio), clipPath_(std::move(clipPath)) {
    if (audio_ != nullptr && !clipPath_.empty()) {
        clip_ = audio_->load(clipPath_);
    }
}

void AudioPlayer::play() {
    if (audio_ == nullptr || clip_ == 0) {
        return;
    }
    if (voice_ != 0) {
        audio_->stop(voice_);
    }
    voice_ = audio_->play(clip_, volume_, loop_);
}

void AudioPlayer::stop() {
    if (audio_ != nullptr && voice_ != 0) {
        audio_->stop(voice_);
    }
    voice_ = 0;
}

bool AudioPlayer::isPlaying() const {
    return audio_ != nullptr && voice_ != 0 && audio_->playing(voice_);
}

void AudioPlayer::setVolume(float v) {
    volume_ = std::clamp(v, 0.0F, 1.0F);
    if (audio_ != nullptr && voice_ != 0) {
        audio_->setVolume(voice_, volume_);
    }
}

void AudioPlayer::pause(bool /*paused*/) {}

} // namespace qb
