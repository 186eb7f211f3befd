// How the leaderboard stand-in records a score, answers after a delay and words its notice.
#include "platform/standins/DesktopLeaderboard.h"

#include "platform/core/DelayedCall.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace qb {

void DesktopLeaderboard::submitScore(Engine& engine, const std::string& leaderboardId, std::int64_t score,
                                     Done done) {
    submitted.push_back(Submission{leaderboardId, score});
    const bool success = !failAll && !leaderboardId.empty() && known.contains(leaderboardId);
    if (success) {
        const std::string dir = engine.platform().persistentDataPath();
        if (!dir.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            std::ofstream out(std::filesystem::path(dir) / fileName, std::ios::app);
            out << leaderboardId << '\t' << score << '\n';
        }
    }
    Scene& scene = engine.scene();
    // A small notice at the top, as the phone's service shows one.
    SceneObject& notice = scene.createObject("LeaderboardNotice");
    notice.localPosition = Vec3{0.0F, scene.camera().orthoSize - 0.45F, 0.0F};
    notice.size = Vec2{5.6F, 0.6F};
    notice.image = std::make_unique<ImageSlot>();
    notice.image->solid = true;
    notice.image->color = Color{0.23F, 0.16F, 0.29F, 0.85F};
    notice.image->sortOrder = 1900; // over every screen, under the ads
    notice.text = std::make_unique<TextElement>();
    notice.text->text = std::string(success ? "Leaderboard: " : "Leaderboard refused: ") +
                        (leaderboardId.empty() ? "(no board)" : leaderboardId) + "  " +
                        std::to_string(score) + " ms";
    notice.text->fontSize = 0.24F;
    notice.text->color = Color{1.0F, 1.0F, 1.0F, 1.0F};
    notice.text->sortOrder = 1901;
    SceneObject* noticePtr = &notice;
    DelayedCall::after(scene, "LeaderboardAnswer", answerDelay, [done = std::move(done), success] {
        if (done) {
            done(success);
        }
    });
    DelayedCall::after(scene, "LeaderboardNoticeEnd", 2.0F, [&scene, noticePtr] {
        if (scene.isAlive(noticePtr)) {
            scene.destroy(noticePtr);
        }
    });
}

} // namespace qb
