// A stored record the game could never have written is put back as if it were absent, and said in the log:
// a best time no clear leaves would block every new record, and counters at the ends of the integers
// would overflow.
#include "ScreensFixture.h"

#include "platform/standins/DesktopReviewService.h"
#include "platform/standins/DesktopTrackingService.h"
#include "publisher/Mibrac.h"
#include "screens/ResultMng.h"

#include <functional>
#include <limits>

namespace qb::test {
namespace {

using StoredValues = ScreensFixture;

constexpr int intMin = std::numeric_limits<int>::min();
constexpr int intMax = std::numeric_limits<int>::max();

TEST_F(StoredValues, BestTimeNoClearLeavesIsRepairedAndRecordsGoOn) {
    struct Case {
        const char* name;
        std::function<void(SettingsStore&)> put;
    };
    const std::string key = "recBestScr0";
    const Case cases[] = {
        {"text", [&](SettingsStore& s) { s.setString(key, "9.13"); }},
        {"integer", [&](SettingsStore& s) { s.setInt(key, 12); }},
        {"not a number", [&](SettingsStore& s) { s.setFloat(key, std::numeric_limits<float>::quiet_NaN()); }},
        {"negative", [&](SettingsStore& s) { s.setFloat(key, -5.0F); }},
        {"infinite", [&](SettingsStore& s) { s.setFloat(key, std::numeric_limits<float>::infinity()); }},
    };
    for (const auto& c : cases) {
        // Found by the start-up, or written behind the running game's back and found by the result screen.
        for (const bool atStart : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (atStart ? " at the start" : " during the run"));
            TearDown();
            SetUp();
            settings.clear();
            log.clear();
            if (atStart) {
                c.put(settings);
            }
            toStartMenu();
            if (atStart) {
                EXPECT_EQ(settings.getFloat(key), 9999.0F);
            } else {
                c.put(settings);
            }
            EXPECT_EQ(log.count("The stored best time \"recBestScr0\""), atStart ? 1 : 0);
            GmMng::StgNo = 0;
            GmMng::ScrTime = 12.5F;
            GmMng::CardBox = {3, 3};
            const auto* mng = engine->instantiate("ResultScene")->getComponent<ResultMng>();
            EXPECT_TRUE(mng->NewRec->enabled);
            EXPECT_EQ(settings.getFloat(key), 12.5F);
            EXPECT_EQ(log.count("The stored best time \"recBestScr0\""), 1);
        }
    }
}

TEST_F(StoredValues, ReviewCountersNeverOverflow) {
    struct Case {
        const char* key;
        int stored;
        int reviews;   // "setReviewCnt" after the completed flow
        int nextCount; // "recReviewPlayCnt" after it
        bool repaired;
    };
    const Case cases[] = {
        {"setReviewCnt", intMax, 1, 5, true},
        {"setReviewCnt", -7, 1, 5, true},
        // 30001 squared times 5 is past the integers: the interval stops at their end.
        {"setReviewCnt", 30000, 30001, intMax, false},
    };
    info.kind = PlatformKind::Android;
    startApp();
    step(1.0);
    auto review = std::make_shared<DesktopReviewService>();
    engine->provide<ReviewService>(review);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.stored);
        log.clear();
        settings.setInt(c.key, c.stored);
        settings.setInt("recReviewPlayCnt", 1);
        Mibrac::mng->RequestReview();
        step(0.1);
        ASSERT_TRUE(active("Star4"));
        tap("Star4");
        step(1.0);
        EXPECT_EQ(settings.getInt("setReviewCnt"), c.reviews);
        EXPECT_EQ(settings.getInt("recReviewPlayCnt"), c.nextCount);
        EXPECT_EQ(log.contains("The stored \"setReviewCnt\""), c.repaired);
    }

    // Counting down from the lowest integer would leave the integers too.
    log.clear();
    settings.setInt("recReviewPlayCnt", intMin);
    Mibrac::mng->RequestReview();
    EXPECT_EQ(settings.getInt("recReviewPlayCnt"), 4);
    EXPECT_TRUE(log.contains("The stored \"recReviewPlayCnt\" held " + std::to_string(intMin)));
    settings.setInt("recReviewPlayCnt", intMin + 1);
    Mibrac::mng->RequestReview();
    EXPECT_EQ(settings.getInt("recReviewPlayCnt"), intMin);
}

TEST_F(StoredValues, NegativeTrackingCounterCountsFromZero) {
    info.kind = PlatformKind::IPhone;
    settings.setString("recAttExtend", "False");
    settings.setInt("recAttCnt", -2'000'000'000);
    startApp();
    step(1.0);
    auto tracking = std::make_shared<DesktopTrackingService>();
    tracking->current = TrackingStatus::Denied;
    engine->provide<TrackingService>(tracking);
    Mibrac::mng->CheckATT();
    EXPECT_EQ(settings.getInt("recAttCnt"), 1);
    EXPECT_TRUE(logged("The stored \"recAttCnt\""));
}

} // namespace
} // namespace qb::test
