// The platform's leaderboard service interface, to which the game submits scores.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qb {

class Engine;

// The platform's leaderboard service. The answer arrives later, on the main thread.
class Leaderboard {
  public:
    using Done = std::function<void(bool success)>;

    Leaderboard() = default;
    virtual ~Leaderboard() = default;
    Leaderboard(const Leaderboard&) = delete;
    Leaderboard& operator=(const Leaderboard&) = delete;
    Leaderboard(Leaderboard&&) = delete;
    Leaderboard& operator=(Leaderboard&&) = delete;

    virtual void submitScore(Engine& engine, const std::string& leaderboardId, std::int64_t score,
                             Done done) = 0;
};

} // namespace qb
