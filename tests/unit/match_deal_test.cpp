/*
 * Checks how a board is dealt: which numbers GmMng::deal draws, in what order, and how a started
 * match uses the result. The first tests call deal directly and compare it with a replay or with
 * fixed lists; the later ones start whole matches through the fixture. deal shuffles the id list
 * in place, and a match passes it the shared DataMng::cardNo, so tests that need a fresh start
 * clear the settings and statics between rounds.
 */
#include "MatchFixture.h"

#include "app/GameSetup.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace qb::test {
namespace {

std::vector<int> identity(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

// True when the permutation `after` of 0..n-1 is one single cycle (what Sattolo's shuffle always yields).
bool oneCycle(const std::vector<int>& after) {
    // Follows the entries from 0 until they lead back to 0. {1, 2, 0} takes three steps and
    // passes; {1, 0, 2} is back after two and fails. The bound on len ends the walk if 0 never
    // comes up again. The list must not be empty.
    std::size_t len = 0;
    int at = 0;
    do {
        at = after[static_cast<std::size_t>(at)];
        ++len;
    } while (at != 0 && len <= after.size());
    return len == after.size();
}

TEST(MatchDeal, FollowsTheDocumentedDrawsStepByStep) {
    for (const int cardCnt : {8, 16, 36}) {
        for (const std::uint64_t seed : {1ULL, 42ULL, 20240601ULL}) {
            std::vector<int> ids = identity(40);
            Random random(seed);
            const std::vector<int> box = GmMng::deal(ids, cardCnt, random);

            // Replay the draws in their order: n - 1 for the identity list, cardCnt - 1 for the deck.
            Random twin(seed);
            std::vector<int> expectIds = identity(40);
            // The upper bound of range is exclusive, so entry i swaps with one of i + 1 to 39 and
            // never with itself.
            for (int i = 0; i < 39; ++i) {
                std::swap(expectIds[static_cast<std::size_t>(i)],
                          expectIds[static_cast<std::size_t>(twin.range(i + 1, 40))]);
            }
            ASSERT_EQ(ids, expectIds) << cardCnt << "/" << seed;
            EXPECT_TRUE(oneCycle(ids)); // no entry kept its place
            std::vector<int> expectBox;
            for (int i = 0; i < cardCnt; ++i) {
                // i - i % 2 rounds down to an even position: cards 0 and 1 take ids[0], cards 2
                // and 3 take ids[2], and the ids at odd positions stay out of the deck.
                expectBox.push_back(ids[static_cast<std::size_t>(i - i % 2)]);
            }
            for (int i = 0; i < cardCnt - 1; ++i) {
                std::swap(expectBox[static_cast<std::size_t>(i)],
                          expectBox[static_cast<std::size_t>(twin.range(i + 1, cardCnt))]);
            }
            EXPECT_EQ(box, expectBox) << cardCnt << "/" << seed;
            // Nothing else was drawn.
            EXPECT_EQ(random.range(0, 1 << 30), twin.range(0, 1 << 30));

            // Every face twice, and the faces are the even positions of the shuffled list.
            std::map<int, int> count;
            for (const int f : box) {
                ++count[f];
            }
            EXPECT_EQ(count.size(), static_cast<std::size_t>(cardCnt / 2));
            for (int k = 0; k < cardCnt; k += 2) {
                EXPECT_EQ(count[ids[static_cast<std::size_t>(k)]], 2);
            }
        }
    }
}

// With two entries the only possible partner of the first is the second, so every seed gives {1,
// 0}, and both cards then carry ids[0], which is 1.
TEST(MatchDeal, TinyIdentityLists) {
    Random random(3);
    std::vector<int> one{0};
    GmMng::deal(one, 0, random);
    EXPECT_EQ(one, (std::vector<int>{0}));
    for (int i = 0; i < 5; ++i) {
        std::vector<int> two{0, 1};
        const auto box = GmMng::deal(two, 2, random);
        EXPECT_EQ(two, (std::vector<int>{1, 0})); // always swapped
        EXPECT_EQ(box, (std::vector<int>{1, 1}));
    }
}

using MatchDealOnBoard = MatchFixture;

TEST_F(MatchDealOnBoard, SameSeedSameBoardAndEachCardCarriesItsFace) {
    for (const int mode : {0, 1, 2}) {
        startMatch(mode, 99);
        const std::vector<int> first = GmMng::CardBox;
        const std::vector<int> order = DataMng::cardNo;
        const std::size_t cardCnt = mode == 0 ? 8 : mode == 1 ? 16 : 36;
        ASSERT_EQ(first.size(), cardCnt);
        for (std::size_t i = 0; i < gm->Cards.size(); ++i) {
            EXPECT_EQ(gm->Cards[i]->activeSelf(), i < cardCnt) << i;
            if (i < cardCnt) {
                EXPECT_EQ(card(static_cast<int>(i))->No, first[i]);
            }
        }
        EXPECT_EQ(&*gm->CardNo, &DataMng::cardNo); // the shared list itself
        EXPECT_TRUE(GmMng::startFlag);
        EXPECT_EQ(GmMng::OpenCnt, 0);

        // The identity list keeps its order for the next match, which shuffles on from there.
        engine->scene().destroy(game);
        frames(1);
        game = engine->instantiate("GameScene" + std::to_string(mode));
        // Each entry is the place in the old order of the id now at i, which shows the second
        // shuffle as if it had started from the identity. Old {2, 0, 1} and new {0, 1, 2} give {1,
        // 2, 0}, one cycle.
        EXPECT_TRUE(oneCycle([&] {
            // the second shuffle, seen relative to the first one's result
            std::vector<int> rel(order.size());
            for (std::size_t i = 0; i < order.size(); ++i) {
                const auto at = std::find(order.begin(), order.end(), DataMng::cardNo[i]) - order.begin();
                rel[i] = static_cast<int>(at);
            }
            return rel;
        }()));

        settings.clear(); // a fresh install again: the same draws before the deal
        resetGameStatics();
        startMatch(mode, 99);
        EXPECT_EQ(GmMng::CardBox, first) << "mode " << mode;
        settings.clear();
        resetGameStatics();
    }
}

TEST_F(MatchDealOnBoard, SetUpDrawsTheBackgroundFirstThenDealsFromTheSharedList) {
    for (const int mode : {0, 1, 2}) {
        startApp(11);
        frames(1);
        GmMng::StgNo = mode;
        // A copy taken just before set-up, so it yields the same numbers without advancing the
        // engine's generator.
        Random twin = engine->random();
        std::vector<int> ids = DataMng::cardNo;
        game = engine->instantiate("GameScene" + std::to_string(mode));
        ASSERT_NE(game, nullptr);
        gm = game->getComponent<GmMng>();
        // Must be drawn before the deal below, as set-up does, or the twin falls out of step.
        const int k = twin.range(0, static_cast<int>(gm->Backgrounds.size()));
        EXPECT_EQ(game->image->image, gm->Backgrounds[static_cast<std::size_t>(k)]) << "mode " << mode;
        // This call also shuffles ids in place, which the next check relies on.
        EXPECT_EQ(GmMng::CardBox, GmMng::deal(ids, gm->CardCnt, twin)) << "mode " << mode;
        EXPECT_EQ(DataMng::cardNo, ids);
        settings.clear();
        resetGameStatics();
    }
}

// Plants leftover values and changes mode without resetting the statics, so each mode shows which
// counters it zeroes and which it leaves alone.
TEST_F(MatchDealOnBoard, SoloSetUpZeroesItsCountersAndVersusOnlyItsOwn) {
    startMatch(2);
    GmMng::FindCnt = 5;
    GmMng::ScrTime = 33.0F;
    GmMng::TaviCnt = 4;
    startMatch(0);
    EXPECT_EQ(GmMng::FindCnt, 0);
    // Not exactly 0, because the clock may already have run for some frames.
    EXPECT_LT(GmMng::ScrTime, 0.1F);
    EXPECT_EQ(GmMng::TaviCnt, 4);
    EXPECT_FLOAT_EQ(gm->CardObj->localScale.x, 1.0F);
    EXPECT_TRUE(gm->BtmMenus[0]->activeSelf());
    EXPECT_FALSE(gm->BtmMenus[1]->activeSelf());
    GmMng::FindCnt = 3;
    GmMng::ScrTime = 12.0F;
    startMatch(2);
    EXPECT_EQ(GmMng::TaviCnt, 0);
    EXPECT_EQ(GmMng::TomuCnt, 0);
    EXPECT_EQ(gm->TurnCnt, 0);
    EXPECT_EQ(GmMng::FindCnt, 3);
    EXPECT_GE(GmMng::ScrTime, 12.0F); // the clock runs on in every mode, from where it was
    EXPECT_FLOAT_EQ(gm->CardObj->localScale.x, 0.9F);
    EXPECT_TRUE(gm->BtmMenus[1]->activeSelf());
}

} // namespace
} // namespace qb::test
