/*
 * Taps cards in a started match and checks how a card turns over, when a pair is tested and which
 * taps are ignored. Each test advances the engine itself and measures in engine time, then reads
 * the static state of GmMng, the lock CmnMng::processFlag and the card objects.
 */
#include "MatchFixture.h"

#include "platform/core/ImageSlot.h"

namespace qb::test {
namespace {

using MatchCard = MatchFixture;

// Half a frame at 60 frames per second, about 8.3 ms, so an event one whole frame off fails.
constexpr double frameTol = 0.5 / 60.0;

TEST_F(MatchCard, TurnOverShowsTheFaceEdgeOnAndEndsAtFullWidthAfterTwoHalves) {
    startMatch(0);
    CardMng* c = card(3);
    SceneObject* obj = gm->Cards[3];
    const float height = obj->localScale.y;
    const double t0 = engine->time();
    tapCard(3);
    EXPECT_FALSE(obj->collider->enabled);
    EXPECT_EQ(GmMng::OpenCnt, 1);
    EXPECT_EQ(GmMng::OpenNo[0], c->No);
    EXPECT_EQ(GmMng::OpenObj[0], c);
    // The picture changes when the card is edge-on, 0.4 s after the tap with the width at 0; the
    // second 0.4 s widens it again.
    secondsUntil(t0, [&] { return c->sr->image != c->sp; });
    EXPECT_NEAR(engine->time() - t0, 0.4, frameTol);
    EXPECT_NEAR(obj->localScale.x, 0.0F, 1e-5);
    EXPECT_EQ(c->sr->image, DataMng::clctCards[static_cast<std::size_t>(c->No)]);
    step(0.4);
    EXPECT_FLOAT_EQ(obj->localScale.x, 1.0F); // full width is 1; the board's parents size the cards
    EXPECT_FLOAT_EQ(obj->localScale.y, height);
    // A lone first card stays open and the board stays free.
    step(2.0);
    EXPECT_FALSE(CmnMng::processFlag);
    EXPECT_NE(c->sr->image, c->sp);
}

TEST_F(MatchCard, SecondTapOnTheSameCardDoesNothing) {
    startMatch(0);
    tapCard(0);
    tapCard(0);
    step(1.0);
    EXPECT_EQ(GmMng::OpenCnt, 1);
    EXPECT_FALSE(CmnMng::processFlag);
}

TEST_F(MatchCard, ThirdCardDuringAComparisonIsIgnoredAndThePairIsTestedOnce) {
    startMatch(1);
    const auto [a, b] = missAt();
    int third = 0;
    while (third == a || third == b) {
        ++third;
    }
    tapCard(a);
    const double t0 = engine->time();
    tapCard(b);
    step(0.1);
    tapCard(third);
    EXPECT_TRUE(gm->Cards[static_cast<std::size_t>(third)]->collider->enabled);
    EXPECT_EQ(card(third)->sr->image, card(third)->sp);
    int blinks = 0;
    bool wasOn = false;
    while (engine->time() - t0 < 3.0) {
        engine->frame(frameStep);
        const bool on = gm->Crcts[1]->activeSelf();
        // Counts changes from off to on, so a mark that stays lit for many frames counts once.
        blinks += on && !wasOn ? 1 : 0;
        wasOn = on;
    }
    EXPECT_EQ(blinks, 1);
    EXPECT_EQ(GmMng::OpenCnt, 0);
}

TEST_F(MatchCard, FirstCardsLateTurnOverEndLeavesThePairTestToTheSecond) {
    startMatch(0);
    const auto [a, b] = pairAt();
    tapCard(a);
    const double t0 = engine->time();
    tapCard(b); // one frame later: the first card ends its turn-over while two are open
    secondsUntil(t0, [&] { return gm->Crcts[0]->activeSelf(); });
    // Two halves of 0.4 s from the second tap. A test set off by the first card would come a frame
    // sooner, outside the tolerance.
    EXPECT_NEAR(engine->time() - t0, 0.8, frameTol);
    step(1.5);
    EXPECT_EQ(GmMng::FindCnt, 1);
}

TEST_F(MatchCard, TurnOverAlwaysSoundsButFlipBackOnlyWithSoundOn) {
    struct Case {
        int setBgmFlag;
        int flipSounds; // for one miss: two turn-overs, two flip-backs
    };
    // With 0 the flip-backs sound too, 2 + 2 = 4; with 1 only the two turn-overs are heard.
    for (const Case c : {Case{0, 4}, Case{1, 2}}) {
        settings.setInt("setBgmFlag", c.setBgmFlag);
        startMatch(0);
        const int before = audio.playCount("flip");
        const auto [a, b] = missAt();
        tapCard(a);
        tapCard(b);
        EXPECT_EQ(audio.playCount("flip") - before, 2);
        step(3.0);
        EXPECT_EQ(audio.playCount("flip") - before, c.flipSounds) << "setBgmFlag " << c.setBgmFlag;
    }
}

TEST_F(MatchCard, TapIgnoredWhileTheLockIsSet) {
    startMatch(0);
    // Set by hand with no card open, so the lock alone must stop the tap.
    CmnMng::processFlag = true;
    tapCard(2);
    step(1.0);
    EXPECT_TRUE(gm->Cards[2]->collider->enabled);
    EXPECT_EQ(GmMng::OpenCnt, 0);
    EXPECT_EQ(card(2)->sr->image, card(2)->sp);
}

} // namespace
} // namespace qb::test
