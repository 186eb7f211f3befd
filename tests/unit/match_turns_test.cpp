/*
 * Plays matches frame by frame and checks when things happen after the second tap of an attempt:
 * the indicator's blinking, the lock, the flip back, the turn change and the handover to the
 * result screen. A test starts a match in mode 0, 1 or 2, taps cards, and measures from t0, taken
 * just before the second tap. Counts, clock, open cards and lock are static members, so the tests
 * read them directly and set some of them to reach a late state quickly.
 */
#include "MatchFixture.h"

#include "platform/core/ImageSlot.h"
#include "shell/UiMng.h"

#include <functional>

namespace qb::test {
namespace {

// Half a frame at 60 frames a second is about 0.0083 s, so an event that comes one frame early or
// late, about 0.0167 s off, fails.
constexpr double frameTol = 0.5 / 60.0; // events land on the frame of their time

// Seconds since t0; -1 means the change was not seen. The indicator's four times describe one
// blink in order, while lockCleared is independent of them.
struct Timeline {
    double indicatorOn = -1;
    double indicatorHidden = -1;
    double indicatorShownAgain = -1;
    double indicatorGone = -1;
    double lockCleared = -1;
};

class MatchTurns : public MatchFixture {
  protected:
    // Records, from the second tap of an attempt, when the indicator and the lock change.
    Timeline watch(SceneObject* indicator, double t0, double horizon,
                   const std::function<void(double)>& each = {});
};

// Runs the engine until horizon seconds after t0 and keeps the first frame of each change. The
// indicator's stages build on each other: hidden is looked for only after on, and gone only after
// shown again, so an indicator that goes off without blinking leaves indicatorGone at -1.
Timeline MatchTurns::watch(SceneObject* indicator, double t0, double horizon,
                           const std::function<void(double)>& each) {
    Timeline tl;
    while (engine->time() - t0 < horizon) {
        engine->frame(frameStep);
        const double t = engine->time() - t0;
        const bool on = indicator->activeSelf();
        // The blink switches the picture off while the object stays active, so the two are read
        // separately.
        const bool shown = indicator->image->enabled;
        if (tl.indicatorOn < 0 && on) {
            tl.indicatorOn = t;
        }
        if (tl.indicatorOn >= 0 && tl.indicatorHidden < 0 && on && !shown) {
            tl.indicatorHidden = t;
        }
        if (tl.indicatorHidden >= 0 && tl.indicatorShownAgain < 0 && on && shown) {
            tl.indicatorShownAgain = t;
        }
        if (tl.indicatorShownAgain >= 0 && tl.indicatorGone < 0 && !on) {
            tl.indicatorGone = t;
        }
        // Takes the first frame with the lock open. Call watch only after the second tap has set
        // the lock, or the very first frame counts.
        if (tl.lockCleared < 0 && !CmnMng::processFlag) {
            tl.lockCleared = t;
        }
        // The default is an empty std::function, which tests false here; calling it would throw.
        if (each) {
            each(t);
        }
    }
    return tl;
}

TEST_F(MatchTurns, PairTimelineCountsAndReleasesTheLockAtTwoSeconds) {
    startMatch(0);
    const auto [a, b] = pairAt();
    tapCard(a);
    // One open card does not lock the board; the second tap does.
    EXPECT_FALSE(CmnMng::processFlag);
    const double t0 = engine->time();
    tapCard(b);
    EXPECT_TRUE(CmnMng::processFlag);
    int findAtOn = -1;
    const Timeline tl = watch(gm->Crcts[0], t0, 2.5, [&](double) {
        if (findAtOn < 0 && gm->Crcts[0]->activeSelf()) {
            findAtOn = GmMng::FindCnt;
        }
    });
    // The blink goes in steps of 0.4 s: on at 0.8, hidden at 1.2, shown again at 1.6, gone at 2.0,
    // which is also when the lock opens.
    EXPECT_NEAR(tl.indicatorOn, 0.8, frameTol);
    EXPECT_EQ(findAtOn, 1); // counted when the indicator comes on
    EXPECT_NEAR(tl.indicatorHidden, 1.2, frameTol);
    EXPECT_NEAR(tl.indicatorShownAgain, 1.6, frameTol);
    EXPECT_NEAR(tl.indicatorGone, 2.0, frameTol);
    EXPECT_NEAR(tl.lockCleared, 2.0, frameTol);
    EXPECT_TRUE(gm->Crcts[0]->image->enabled); // visible for its next activation
    // The pair stays open and cannot be tapped again.
    EXPECT_FALSE(faceDown(a));
    EXPECT_FALSE(faceDown(b));
    EXPECT_EQ(GmMng::OpenCnt, 0);
    EXPECT_EQ(gm->Crcts[1]->activeSelf(), false);
}

TEST_F(MatchTurns, MissTimelineTurnsBothBackAndReleasesTheLockAtTwoPointFour) {
    startMatch(1);
    // Plain ints, not a structured binding: clang 14, which lints this file, cannot capture one in a lambda.
    const std::pair<int, int> miss = missAt();
    const int a = miss.first;
    const int b = miss.second;
    const float width = 1.0F;
    tapCard(a);
    const double t0 = engine->time();
    tapCard(b);
    double turningDown = -1;
    double edgeOn = -1;
    double bothDown = -1;
    const Timeline tl = watch(gm->Crcts[1], t0, 3.0, [&](double t) {
        const float sa = gm->Cards[static_cast<std::size_t>(a)]->localScale.x;
        // The opening flip narrows the card too, so only frames after 1.0 s count. The factor 0.99
        // keeps rounding from passing for a turn.
        if (turningDown < 0 && t > 1.0 && sa < 0.99F * width) {
            turningDown = t;
        }
        if (edgeOn < 0 && turningDown > 0 && card(a)->sr->image == card(a)->sp) {
            edgeOn = t;
        }
        if (bothDown < 0 && faceDown(a) && faceDown(b)) {
            bothDown = t;
        }
    });
    EXPECT_NEAR(tl.indicatorOn, 0.8, frameTol);
    EXPECT_NEAR(tl.indicatorGone, 2.0, frameTol);
    EXPECT_NEAR(turningDown, 1.8 + 1.0 / 60.0, frameTol); // first frame of the flip back
    // The flip back runs from 1.8 to 2.4 s. The picture changes at its middle, 2.1, when the card
    // is edge on, and the lock opens when both cards are down.
    EXPECT_NEAR(edgeOn, 2.1, frameTol);
    EXPECT_NEAR(bothDown, 2.4, frameTol);
    EXPECT_NEAR(tl.lockCleared, 2.4, frameTol);
    EXPECT_EQ(GmMng::FindCnt, 0);
    for (const int i : {a, b}) {
        const CardMng* c = card(i);
        EXPECT_EQ(c->sr->image, c->sp);
        EXPECT_FLOAT_EQ(gm->Cards[static_cast<std::size_t>(i)]->localScale.x, width); // back to full width
    }
    EXPECT_EQ(GmMng::OpenObj[0], nullptr);
    EXPECT_EQ(GmMng::OpenObj[1], nullptr);
}

TEST_F(MatchTurns, VersusMissPassesTheTurnAtTwoPointSixAndEarlyTapsCountForTheNewSide) {
    startMatch(2);
    SceneObject* tavi = gm->FennowObj[0];
    SceneObject* tomu = gm->FennowObj[1];
    const float taviY = tavi->worldPosition().y;
    const float tomuY = tomu->worldPosition().y;
    EXPECT_GT(taviY, tomuY); // the starting side stands raised
    const auto [a, b] = missAt();
    tapCard(a);
    const double t0 = engine->time();
    tapCard(b);
    double turnPassed = -1;
    // The horizon of 2.45 s lies between the opening of the lock at 2.4 and the turn change at
    // 2.6, so the next taps fall into that gap.
    const Timeline tl = watch(gm->Crcts[1], t0, 2.45, [&](double t) {
        if (turnPassed < 0 && gm->TurnCnt == 1) {
            turnPassed = t;
        }
    });
    EXPECT_NEAR(tl.lockCleared, 2.4, frameTol);
    EXPECT_LT(turnPassed, 0); // not yet

    // Taps are accepted from 2.4 s, before the turn visibly passes; the pair is evaluated after it has.
    const auto [c, d] = pairAt();
    tapCard(c);
    tapCard(d);
    secondsUntil(t0, [&] { return gm->TurnCnt == 1; });
    EXPECT_NEAR(engine->time() - t0, 2.6, frameTol);
    EXPECT_EQ(gm->Board->image, gm->BoardText[1]);
    // The turn change has released the lock while the two new cards still turn: a third card stays shut.
    EXPECT_FALSE(CmnMng::processFlag);
    ASSERT_EQ(GmMng::OpenCnt, 2);
    int e = 0;
    // Looks for a card that is not yet open. The lock is already off here, so it cannot be what
    // refuses the third tap.
    while (!faceDown(e)) {
        ++e;
    }
    tapCard(e);
    EXPECT_TRUE(faceDown(e));
    EXPECT_EQ(card(e)->sr->image, card(e)->sp);
    EXPECT_EQ(GmMng::OpenCnt, 2);
    step(0.6);
    // The two sides swap heights: the one that had the turn sinks by 0.88 and the other rises by
    // as much.
    EXPECT_NEAR(tavi->worldPosition().y, taviY - 0.88F, 1e-4);
    EXPECT_NEAR(tomu->worldPosition().y, tomuY + 0.88F, 1e-4);
    secondsUntil(t0, [] { return GmMng::TaviCnt + GmMng::TomuCnt > 0; });
    // A pair counts 0.8 s after its second tap, and that tap came after 2.4 s, so 3.2 s is the
    // earliest possible. The point goes to the new side although the cards were tapped before the
    // turn passed.
    EXPECT_GE(engine->time() - t0, 3.2 - frameTol);
    EXPECT_EQ(GmMng::TomuCnt, 1);
    EXPECT_EQ(GmMng::TaviCnt, 0);
    // A pair keeps the turn.
    step(2.0);
    EXPECT_FALSE(CmnMng::processFlag);
    EXPECT_EQ(gm->TurnCnt, 1);
}

// Turns a slot's picture back into its digit. -1 is an empty slot and -2 a picture that is none of
// the digits.
int shown(const ImageSlot* slot) {
    for (std::size_t d = 0; d < UiMng::gameNums.size(); ++d) {
        if (slot->image == UiMng::gameNums[d]) {
            return static_cast<int>(d);
        }
    }
    return slot->image == nullptr ? -1 : -2;
}

TEST_F(MatchTurns, LastPairStopsTheClockFadesTheMusicAndHandsOverToTheResultAfterTwoSeconds) {
    startMatch(0);
    // Mode 0 ends with the fourth pair, so three found here leave just the last one to play.
    findPairs(3);
    EXPECT_EQ(GmMng::FindCnt, 3);
    EXPECT_EQ(shown(gm->FindDigs[0]), 3);
    EXPECT_TRUE(GmMng::startFlag);
    const auto [a, b] = pairAt();
    tapCard(a);
    const double t0 = engine->time();
    tapCard(b);
    secondsUntil(t0, [] { return !GmMng::startFlag; });
    EXPECT_NEAR(engine->time() - t0, 2.0, frameTol);
    EXPECT_TRUE(CmnMng::processFlag); // held through the clear
    const float clearTime = GmMng::ScrTime;
    // The clock ran through the earlier attempts as well: about 2.0 + 7.0 = 9.0 s, give or take
    // one second.
    EXPECT_NEAR(clearTime, engine->time() - t0 + 7.0 /* three attempts */, 1.0);

    // The back button is refused from now on.
    tap("BackBtn");
    EXPECT_TRUE(engine->scene().isAlive(game));
    // Brings the match to about 3.5 s, before the screen goes at 4.0, so the silent music and the
    // stopped clock are seen while the game still exists.
    step(1.5);
    EXPECT_FLOAT_EQ(DataMng::mainBgm->volume(), 0.0F);
    EXPECT_FLOAT_EQ(GmMng::ScrTime, clearTime);
    secondsUntil(t0, [&] { return !engine->scene().isAlive(game); });
    EXPECT_NEAR(engine->time() - t0, 4.0, 1.5 / 60.0); // destroyed at the end of the 4.0 s frame
    EXPECT_NE(engine->scene().findQuiet("ResultScene(Clone)"), nullptr);
    EXPECT_FLOAT_EQ(GmMng::ScrTime, clearTime);
    EXPECT_EQ(GmMng::FindCnt, 4);
}

TEST_F(MatchTurns, VersusEndsWhenBothSidesTogetherFoundEveryPair) {
    startMatch(2);
    // Sets 9 + 8 = 17 pairs as found, so the next one is the eighteenth and ends the match without
    // playing all the others.
    GmMng::TaviCnt = 9;
    GmMng::TomuCnt = 8;
    const auto [a, b] = pairAt();
    tapCard(a);
    tapCard(b);
    step(4.1);
    EXPECT_EQ(GmMng::TaviCnt, 10);
    EXPECT_NE(engine->scene().findQuiet("ResultScene(Clone)"), nullptr);
    EXPECT_FALSE(engine->scene().isAlive(game));
}

TEST_F(MatchTurns, BackButtonDuringAFlipEndsTheMatchAtOnceAndReleasesTheLock) {
    for (const int soundSetting : {0, 1}) {
        settings.setInt("setBgmFlag", soundSetting);
        startMatch(1);
        EXPECT_FLOAT_EQ(DataMng::mainBgm->volume(), soundSetting == 0 ? 0.6F : 1.0F);
        // 0.5 differs from both the match volume 0.6 and the full 1.0, so the check after the tap
        // can tell whether the back button set the volume.
        DataMng::mainBgm->setVolume(0.5F);
        const auto [a, b] = missAt();
        tapCard(a);
        tapCard(b);
        ASSERT_TRUE(CmnMng::processFlag);
        tap("BackBtn");
        EXPECT_FALSE(CmnMng::processFlag);
        EXPECT_FALSE(engine->scene().isAlive(game));
        // With sound off the music is left alone.
        EXPECT_FLOAT_EQ(DataMng::mainBgm->volume(), soundSetting == 0 ? 1.0F : 0.5F) << soundSetting;
        step(3.0); // the dropped tweens and routines of the screen never call back
    }
}

TEST_F(MatchTurns, ClockShowsWholeSecondsWithZerosAndWrapsPastFourDigits) {
    startMatch(0);
    struct Case {
        float start;
        int digits[4]; // thousands first
    };
    // Half a second passes before the digits are read: 6.5 becomes about 7.0 and shows 0007, 58.9
    // becomes 59.4 and shows 0059, and 9999.8 becomes 10000.3, of which only the last four digits,
    // 0000, fit.
    const Case cases[] = {{6.5F, {0, 0, 0, 7}}, {58.9F, {0, 0, 5, 9}}, {9999.8F, {0, 0, 0, 0}}};
    for (const auto& c : cases) {
        GmMng::ScrTime = c.start;
        step(0.5);
        for (int i = 0; i < 4; ++i) {
            // The table lists thousands first, but TimeDigs[0] is the units, hence 3 - i.
            EXPECT_EQ(shown(gm->TimeDigs[static_cast<std::size_t>(3 - i)]), c.digits[i]) << c.start;
        }
    }
    EXPECT_GT(GmMng::ScrTime, 9999.0F); // the clock itself is not capped
}

TEST_F(MatchTurns, ACountOfTenShiftsItsDigitGroupOnce) {
    startMatch(2);
    const float x0 = gm->TaviDigObj->worldPosition().x;
    const float tomuX = gm->TomuDigObj->worldPosition().x;
    // The counts follow each other without a reset: the group moves by 0.1 on reaching 10 and must
    // not move again at 11 or 18.
    for (const int count : {9, 10, 11, 18}) {
        GmMng::TaviCnt = count;
        // The count was set by hand, so the display has to be refreshed by hand too.
        gm->FindCtr();
        EXPECT_NEAR(gm->TaviDigObj->worldPosition().x, x0 + (count >= 10 ? 0.1F : 0.0F), 1e-5) << count;
        EXPECT_EQ(shown(gm->TaviDigs[0]), count % 10);
        EXPECT_EQ(shown(gm->TaviDigs[1]), count >= 10 ? count / 10 : -1);
    }
    EXPECT_FLOAT_EQ(gm->TomuDigObj->worldPosition().x, tomuX);
}

} // namespace
} // namespace qb::test
