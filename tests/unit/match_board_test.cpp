#include "MatchFixture.h"

#include "app/GameSetup.h"
#include "platform/core/Renderer.h"
#include "shell/UiMng.h"

#include <algorithm>

namespace qb::test {
namespace {

using MatchBoard = MatchFixture;

// 720x1280 phones are extra-high density: two device pixels per device-independent pixel.
constexpr float minTapPixels = 48.0F * 2.0F;

bool overlaps(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Notes the pictures it is asked to ready; draws nothing.
class PreparingRenderer final : public Renderer {
  public:
    bool render(const std::vector<DrawItem>& /*items*/, const std::string& /*capturePath*/) override {
        return true;
    }
    [[nodiscard]] Vec2 measureText(const std::string& /*text*/, float /*fontPixels*/,
                                   float /*wrapWidth*/) const override {
        return {};
    }
    void prepare(const Image& image) override { prepared.push_back(&image); }
    std::vector<const Image*> prepared;
};

class MatchBoardReadied : public MatchFixture {
  protected:
    PreparingRenderer preparing; // outlives the engine, which the fixture ends after the test
};

TEST_F(MatchBoardReadied, EveryDigitOfTheClockAndCountsIsReadiedWhenTheBoardOpens) {
    renderer = &preparing;
    startMatch(0);
    ASSERT_EQ(UiMng::gameNums.size(), 10U);
    for (const Image* digit : UiMng::gameNums) {
        ASSERT_NE(digit, nullptr);
        EXPECT_NE(std::find(preparing.prepared.begin(), preparing.prepared.end(), digit),
                  preparing.prepared.end())
            << digit->name;
    }
}

TEST_F(MatchBoard, CardsFillTheWidthWithLargeTapAreasClearOfTheMenuAndTheCharacters) {
    for (const int mode : {0, 1, 2}) {
        startMatch(mode);
        Scene& scene = engine->scene();
        ASSERT_EQ(scene.camera().screenWidth, 720);
        std::vector<std::pair<std::string, PixelRect>> keepClear;
        const PixelRect panel = scene.screenRect(*game->findPath("Menus/Panel"));
        keepClear.emplace_back("bottom menu", panel);
        // The bottom banner (50 dp, 100 px here) must not cover the menu.
        EXPECT_LE(panel.y + panel.h, 1280.0F - 100.0F) << "mode " << mode;
        for (const SceneObject* o : gm->FennowObj) {
            if (o->activeInHierarchy()) {
                keepClear.emplace_back(o->name, scene.screenRect(*o));
                // A character stands 0.88 higher while its side plays.
                PixelRect raised = scene.screenRect(*o);
                raised.y -= 0.88F * scene.camera().pixelsPerUnit();
                keepClear.emplace_back(o->name + " raised", raised);
            }
        }
        std::vector<PixelRect> cards;
        float left = 1e9F;
        float right = -1e9F;
        for (int i = 0; i < gm->CardCnt; ++i) {
            const SceneObject* c = gm->Cards[static_cast<std::size_t>(i)];
            ASSERT_TRUE(c->activeInHierarchy());
            const PixelRect r = scene.colliderRect(*c);
            EXPECT_GE(r.w, minTapPixels) << "mode " << mode << " " << c->name;
            EXPECT_GE(r.h, minTapPixels) << "mode " << mode << " " << c->name;
            EXPECT_GE(r.x, 0.0F);
            EXPECT_LE(r.x + r.w, 720.0F);
            EXPECT_GE(r.y, 0.0F);
            EXPECT_LE(r.y + r.h, 1280.0F);
            for (const auto& [what, k] : keepClear) {
                EXPECT_FALSE(overlaps(r, k)) << "mode " << mode << " " << c->name << " overlaps " << what;
            }
            for (const auto& other : cards) {
                EXPECT_FALSE(overlaps(r, other)) << "mode " << mode << " " << c->name;
            }
            cards.push_back(r);
            left = std::min(left, r.x);
            right = std::max(right, r.x + r.w);
        }
        // The board spans most of the screen width.
        EXPECT_GT(right - left, 0.75F * 720.0F) << "mode " << mode;
        // The back button of the mode is there and tappable.
        const SceneObject* back = scene.findActive("BackBtn");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(scene.hitTest(scene.colliderRect(*back).x + 5, scene.colliderRect(*back).y + 5), back);
        settings.clear();
        resetGameStatics();
    }
}

} // namespace
} // namespace qb::test
