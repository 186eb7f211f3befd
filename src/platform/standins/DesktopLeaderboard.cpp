// How the leaderboard stand-in records a score, answers after a delay and words its notice.
#include "platform/standins/DesktopLeaderboard.h"

#include "platform/core/DelayedCall.h"
#include "platform/core/Engine.h"
#include "platform/core/FileText.h"
#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace qb {

std::string DesktopLeaderboard::noticeText(bool japanese, bool success, std::int64_t milliseconds) {
    if (!success) {
        return japanese ? "ランキングに おくれなかったよ" : "Couldn't reach the leaderboard";
    }
    const std::int64_t hundredths = std::max<std::int64_t>(0, milliseconds) / 10;
    std::string time = std::to_string(hundredths / 100) + ".";
    const auto rest = static_cast<int>(hundredths % 100);
    time += (rest < 10 ? "0" : "") + std::to_string(rest);
    return japanese ? "ランキングに のったよ！ " + time + "びょう"
                    : "You're on the leaderboard! " + time + " s";
}

void DesktopLeaderboard::submitScore(Engine& engine, const std::string& leaderboardId, std::int64_t score,
                                     Done done) {
    submitted.push_back(Submission{leaderboardId, score});
    const bool success = !failAll && !leaderboardId.empty() && known.contains(leaderboardId);
    if (success) {
        const std::string dir = engine.platform().persistentDataPath();
        if (!dir.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            FileText::append((std::filesystem::path(dir) / fileName).string(),
                             leaderboardId + '\t' + std::to_string(score) + '\n');
        }
    }
    Scene& scene = engine.scene();
    // A small notice, as the phone's service shows one: at the bottom, over the banner's top edge, so the
    // screen's heading stays in view. The view's width is always 6.4 units; its height follows the screen.
    constexpr float bannerHeight = 0.9F;
    constexpr float noticeHeight = 0.62F;
    SceneObject& notice = scene.createObject(noticeName);
    notice.localPosition =
        Vec3{0.0F, -scene.camera().orthoSize + bannerHeight + 0.12F + noticeHeight * 0.5F, 0.0F};
    notice.size = Vec2{5.6F, noticeHeight};
    notice.image = std::make_unique<ImageSlot>();
    notice.image->solid = true;
    notice.image->color = Color{0.23F, 0.16F, 0.29F, 0.88F};
    notice.image->sortOrder = 1900; // over every screen, under the ads
    notice.text = std::make_unique<TextElement>();
    notice.text->text = noticeText(engine.platform().isJapanese(), success, score);
    notice.text->fontSize = 0.27F;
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
