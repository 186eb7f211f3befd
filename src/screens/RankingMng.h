// The reporter of the solo modes' new best times to the leaderboard service.
#pragma once

#include "platform/services/Leaderboard.h"

#include <cstdint>
#include <string>

namespace qb {

class Engine;

// Reports new best times (whole milliseconds) of the solo modes to the leaderboard service.
class RankingMng {
  public:
    // `no` is the mode; any mode but 0 and 1 goes out with an empty identifier.
    static void ReportScore(Engine& engine, std::int64_t score, int no);
    // The rank buttons' request: deliberately nothing.
    static void ShowLeaderboardUI(int no);

    [[nodiscard]] static std::string leaderboardFor(const Engine& engine, int no);
};

} // namespace qb
