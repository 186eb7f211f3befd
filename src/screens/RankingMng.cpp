// Which board a mode's time goes to, and handing it to the leaderboard service.
#include "screens/RankingMng.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Leaderboard.h"
#include "screens/GPGConstants.h"

#include <memory>

namespace qb {

std::string RankingMng::leaderboardFor(const Engine& engine, int no) {
    if (no == 0) {
        return GPGConstants::leaderboard_8(engine);
    }
    if (no == 1) {
        return GPGConstants::leaderboard_16(engine);
    }
    return {};
}

void RankingMng::ReportScore(Engine& engine, std::int64_t score, int no) {
    const std::string id = leaderboardFor(engine, no);
    Log::info("スコア " + std::to_string(score) + " を次の Leaderboard に報告します。" + id);
    // One completion handler for every submission, made on first use.
    static const Leaderboard::Done handler = [](bool success) {
        Log::info(success ? "スコア報告は成功しました" : "スコア報告は失敗しました");
    };
    auto* service = engine.service<Leaderboard>();
    if (service == nullptr) {
        Log::error("RankingMng: no leaderboard on this platform");
        return;
    }
    service->submitScore(engine, id, score, handler);
}

void RankingMng::ShowLeaderboardUI(int /*no*/) {}

} // namespace qb
