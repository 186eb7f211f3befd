// How the silent audio keeps its clips and voices, and counts the plays of a clip.
#include "platform/core/NullAudio.h"

namespace qb {

int NullAudio::load(const std::string& path) {
    for (std::size_t i = 1; i < clips_.size(); ++i) {
        if (clips_[i] == path) {
            return static_cast<int>(i);
        }
    }
    clips_.push_back(path);
    return static_cast<int>(clips_.size() - 1);
}

int NullAudio::play(int clip, float volume, bool loop) {
    const int id = nextVoice_++;
    // A one-shot has no length here; it counts as played and is over at once.
    voices_[id] = Voice{clip, volume, loop, loop};
    plays_.push_back(clip);
    return id;
}

void NullAudio::setVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) {
        it->second.volume = volume;
    }
}

void NullAudio::stop(int voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) {
        it->second.playing = false;
    }
}

bool NullAudio::playing(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing;
}

int NullAudio::playCount(const std::string& pathPart) const {
    int n = 0;
    for (int c : plays_) {
        if (c > 0 && static_cast<std::size_t>(c) < clips_.size() &&
            clips_[static_cast<std::size_t>(c)].find(pathPart) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

const NullAudio::Voice* NullAudio::voice(int id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

} // namespace qb
