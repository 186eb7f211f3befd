// What the game says in words for a screen reader, waiting for the host to read it out.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace qb {

// What a sighted child sees happen, in words, for a screen reader: the game says it, the host reads out
// what came since it last looked (the browser's live region); the latest few stay for tests.
class Announcer {
  public:
    static constexpr std::size_t kept = 64;

    void say(std::string text) {
        if (text.empty()) {
            return;
        }
        pending_.push_back(text);
        said_.push_back(std::move(text));
        if (said_.size() > kept) {
            said_.pop_front();
        }
    }
    // What was said since the last call.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(pending_);
        return out;
    }
    [[nodiscard]] const std::deque<std::string>& said() const { return said_; }

  private:
    std::vector<std::string> pending_;
    std::deque<std::string> said_;
};

} // namespace qb
