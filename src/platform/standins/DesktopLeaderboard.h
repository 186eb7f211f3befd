// The desktop stand-in of the leaderboard service: scores kept in a local file, a short notice on the screen.
#pragma once

#include "platform/services/Leaderboard.h"

#include <set>
#include <string>
#include <vector>

namespace qb {

// Desktop stand-in for the leaderboard service: appends each score to a local file, answers after a short
// delay (success for a known board, failure for an unknown or empty identifier) and shows a short notice
// near the bottom of the screen, above the banner, where no heading is.
// Tests read `submitted` and can make every answer a failure.
class DesktopLeaderboard final : public Leaderboard {
  public:
    struct Submission {
        std::string leaderboardId;
        std::int64_t score = 0;
    };

    DesktopLeaderboard() = default;
    explicit DesktopLeaderboard(std::set<std::string> knownBoards) : known(std::move(knownBoards)) {}

    std::set<std::string> known;
    std::vector<Submission> submitted;
    bool failAll = false;
    float answerDelay = 0.3F;
    // Written under the persistent data folder.
    static constexpr const char* fileName = "leaderboard-standin.txt";

    void submitScore(Engine& engine, const std::string& leaderboardId, std::int64_t score,
                     Done done) override;

    // The notice's words: a player's, in the device's language, with the time the score stands for.
    static std::string noticeText(bool japanese, bool success, std::int64_t milliseconds);
    static constexpr const char* noticeName = "LeaderboardNotice";
};

} // namespace qb
