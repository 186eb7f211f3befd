// What a child sees and hears of a match: marks beside the cards they are about, found pairs that look
// found, the sounds of pairs and misses, and a clear that moves.
#include "MatchFixture.h"

#include "match/MarkSpot.h"
#include "platform/core/ImageSlot.h"
#include "platform/services/SettingsStore.h"

namespace qb::test {
namespace {

using MatchFeedback = MatchFixture;

bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool found(const SceneObject* card) {
    const SceneObject* f = card->findPath("Found");
    return f != nullptr && f->activeSelf();
}

TEST_F(MatchFeedback, MarksLeaveBothCardsInViewAndFoundPairsLookFound) {
    struct Case {
        int mode;
        bool pair;
        bool neighbours; // the two cards side by side: the middle between them is on both
    };
    const std::vector<Case> cases = {{0, true, false}, {0, false, true}, {1, true, false},
                                     {1, false, true}, {2, true, false}, {2, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.pair ? " pair" : " miss"));
        TearDown();
        SetUp();
        startMatch(c.mode);
        auto [a, b] = c.pair ? pairAt() : missAt();
        if (c.neighbours) {
            // Two different cards side by side in the top row.
            a = GmMng::CardBox[0] != GmMng::CardBox[1] ? 0 : 1;
            b = a + 1;
        }
        SceneObject* mark = gm->Crcts[c.pair ? 0 : 1];
        tapCard(a);
        tapCard(b);
        step(0.9); // the second card has turned: the mark is on
        ASSERT_TRUE(mark->activeSelf());
        const Scene& sc = engine->scene();
        const PixelRect m = sc.screenRect(*mark);
        const PixelRect ra = sc.colliderRect(*gm->Cards[static_cast<std::size_t>(a)]);
        const PixelRect rb = sc.colliderRect(*gm->Cards[static_cast<std::size_t>(b)]);
        EXPECT_FALSE(overlap(m, ra));
        EXPECT_FALSE(overlap(m, rb));
        EXPECT_GE(m.x, 0.0F);
        EXPECT_GE(m.y, 0.0F);
        EXPECT_LE(m.x + m.w, 720.0F);
        EXPECT_LE(m.y + m.h, 1280.0F);
        EXPECT_GT(m.w, ra.w * 0.8F); // still a mark to see, not a dot
        step(2.0);
        EXPECT_EQ(found(gm->Cards[static_cast<std::size_t>(a)]), c.pair);
        EXPECT_EQ(found(gm->Cards[static_cast<std::size_t>(b)]), c.pair);
    }
}

TEST_F(MatchFeedback, MarkShrinksRatherThanCoverACard) {
    // A room just one mark wider than the two cards: the mark has to go beside them, or shrink.
    const ScreenFit::Box a{0.0F, 0.0F, 1.0F, 1.3F, true};
    const ScreenFit::Box b{1.1F, 0.0F, 2.1F, 1.3F, true};
    const ScreenFit::Box room{-0.2F, -0.1F, 3.4F, 1.4F, true};
    const MarkSpot::Result r = MarkSpot::place(a, b, Vec2{1.5F, 1.5F}, room, 0.04F);
    ASSERT_TRUE(r.clear);
    EXPECT_LT(r.scale, 1.0F);
    const float half = 0.75F * r.scale;
    const ScreenFit::Box m{r.centre.x - half, r.centre.y - half, r.centre.x + half, r.centre.y + half, true};
    EXPECT_FALSE(MarkSpot::overlaps(m, a));
    EXPECT_FALSE(MarkSpot::overlaps(m, b));
    EXPECT_GE(m.left, room.left);
    EXPECT_LE(m.right, room.right);
}

TEST_F(MatchFeedback, PairsMissesAndButtonsSoundOnlyWithTheSoundOn) {
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        TearDown();
        SetUp();
        settings.setInt("setBgmFlag", soundOn ? 0 : 1);
        startMatch(0);
        // The fixture's audio outlives the cases: count from here.
        const int pairs = audio.playCount("sounds/pair");
        const int misses = audio.playCount("sounds/miss");
        const int taps = audio.playCount("sounds/tap");
        const int expected = soundOn ? 1 : 0;
        const auto [a, b] = pairAt();
        tapCard(a);
        tapCard(b);
        step(2.2);
        EXPECT_EQ(audio.playCount("sounds/pair") - pairs, expected);
        EXPECT_EQ(audio.playCount("sounds/miss") - misses, 0);
        const auto [c, d] = missAt();
        tapCard(c);
        tapCard(d);
        step(2.6);
        EXPECT_EQ(audio.playCount("sounds/pair") - pairs, expected);
        EXPECT_EQ(audio.playCount("sounds/miss") - misses, expected);
        EXPECT_EQ(audio.playCount("sounds/tap") - taps, 0); // cards have their own flip sound
        tap("BackBtn");
        EXPECT_EQ(audio.playCount("sounds/tap") - taps, expected);
    }
}

TEST_F(MatchFeedback, ClearMovesUntilTheResultScreenComes) {
    startMatch(0);
    findPairs(3);
    std::vector<float> homes;
    for (int i = 0; i < gm->CardCnt; ++i) {
        homes.push_back(gm->Cards[static_cast<std::size_t>(i)]->localPosition.y);
    }
    const auto [a, b] = pairAt();
    tapCard(a);
    const double t0 = engine->time();
    tapCard(b);
    // From the clear's start (2.0 s) to the result screen (4.0 s): how far the cards hop, how many sparkles
    // show at once, and whether every frame of it is asked for.
    float highest = 0.0F;
    std::size_t sparkling = 0;
    bool stillFrame = false;
    while (engine->scene().findQuiet("ResultScene(Clone)") == nullptr && engine->time() - t0 < 6.0) {
        engine->frame(frameStep);
        if (engine->scene().findQuiet("ResultScene(Clone)") != nullptr) {
            break; // the game screen is gone with this frame
        }
        if (engine->time() - t0 < 2.05) {
            continue;
        }
        for (std::size_t i = 0; i < homes.size(); ++i) {
            highest = std::max(highest, gm->Cards[i]->localPosition.y - homes[i]);
        }
        std::size_t now = 0;
        for (const SceneObject* s : gm->Sparkles) {
            now += s->activeSelf() && s->localScale.x > 0.0F ? 1U : 0U;
        }
        sparkling = std::max(sparkling, now);
        stillFrame = stillFrame || !engine->needsFrames();
    }
    EXPECT_NEAR(engine->time() - t0, 4.0, 0.05);
    EXPECT_GT(highest, 0.1F);
    EXPECT_GE(sparkling, 2U);
    EXPECT_FALSE(stillFrame);
}

} // namespace
} // namespace qb::test
