// The store-review and tracking prompts.
#include "publisher/Mibrac.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/core/TextElement.h"
#include "platform/services/ReviewService.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/TrackingService.h"
#include "publisher/MbProtocol.h"
#include "shell/CmnMng.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qb {

namespace {

// Bounds for the stored counters, chosen at each call so that the arithmetic done on the value
// afterwards cannot overflow.
constexpr int intMin = std::numeric_limits<int>::min();
constexpr int intMax = std::numeric_limits<int>::max();

// A stored counter outside the values it can hold is read as if it were absent, and the log says so.
int storedCount(SettingsStore& store, const char* key, int lowest, int highest, int absent) {
    const int v = store.getInt(key);
    if (v >= lowest && v <= highest) {
        return v;
    }
    Log::error(std::string("The stored \"") + key + "\" held " + std::to_string(v) +
               ", out of its range; it counts as " + std::to_string(absent) + " again");
    store.setInt(key, absent);
    return absent;
}

} // namespace

void Mibrac::RequestReview() {
    SettingsStore& store = engine().settings();
    // It may count down below 0, but not below the lowest integer.
    const int v = storedCount(store, "recReviewPlayCnt", intMin + 1, intMax, RequirePlayCount);
    // Only exactly 1 asks. The counter is not lowered in that case, so it stays at 1 until
    // RequestReviewAndroid succeeds and sets the next interval; after a failure the next call
    // tries again.
    if (v != 1) {
        store.setInt("recReviewPlayCnt", v - 1);
        return;
    }
    if (engine().platform().kind() == PlatformKind::Android) {
        startRoutine(RequestReviewAndroid(0));
    }
}

// Two waits in a row: fetch the review information, then launch the dialog with it. The counters
// change only after both succeed. `cnt` serves as a local for the next interval; the value passed
// in is not read.
Routine Mibrac::RequestReviewAndroid(int cnt) {
    auto* review = engine().service<ReviewService>();
    if (review == nullptr) {
        Log::error("no review service on this platform");
        co_return;
    }
    std::shared_ptr<ReviewOperation> request = review->requestReviewFlow(engine());
    // The wait holds a pointer into the operation, so `request` must keep it alive until the wait
    // is over.
    co_await WaitUntil{&request->done};
    if (request->errorCode != ReviewService::NoError) {
        Log::error(ReviewService::errorName(request->errorCode));
        co_return;
    }
    // Copied out before the operation is let go on the next line.
    const ReviewInfo info = request->info;
    request.reset();
    std::shared_ptr<ReviewOperation> launch = review->launchReviewFlow(engine(), info);
    co_await WaitUntil{&launch->done};
    if (launch->errorCode != ReviewService::NoError) {
        Log::error(ReviewService::errorName(launch->errorCode));
        co_return;
    }
    SettingsStore& store = engine().settings();
    // The upper limit of intMax - 1 leaves room for the + 1.
    const int n = storedCount(store, "setReviewCnt", 0, intMax - 1, 0) + 1;
    // The interval grows up to the largest count the store holds, never wrapping round to a negative one.
    const std::int64_t square = static_cast<std::int64_t>(n) * n;
    const std::int64_t perReview = std::max(RequirePlayCount, 1);
    // The interval is the square of the review count times RequirePlayCount: with 5, the first
    // review is followed by 5, the second by 20, the third by 45. Dividing the limit tests for
    // overflow without multiplying first.
    cnt = square > intMax / perReview ? intMax : static_cast<int>(square * perReview);
    store.setInt("setReviewCnt", n);
    store.setInt("recReviewPlayCnt", cnt);
}

void Mibrac::RequestATT() {
    auto* tracking = engine().service<TrackingService>();
    if (tracking == nullptr || !tracking->available(engine())) {
        return;
    }
    // The callback captures nothing and looks up CmnMng when it runs, so it does not depend on
    // this object still existing. The ads are initialized whatever the status is.
    tracking->requestAuthorization(engine(), [](TrackingStatus status) {
        Log::info(std::string("status: ") + TrackingService::statusName(status));
        if (CmnMng::mng != nullptr) {
            CmnMng::mng->InitializedAds();
        }
    });
}

// Counts the checks made while tracking is denied, and shows the tracking alert when the count
// reaches its limit.
void Mibrac::CheckATT() {
    auto* tracking = engine().service<TrackingService>();
    if (tracking == nullptr || !tracking->available(engine()) ||
        tracking->status(engine()) != TrackingStatus::Denied) {
        return;
    }
    SettingsStore& store = engine().settings();
    // Absent or unreadable reads as not extended.
    const bool ext = MbProtocol::truthValue(store.getString("recAttExtend")).value_or(false);
    const int c = storedCount(store, "recAttCnt", 0, intMax, 0);
    // With the default limits, a count restarted at 1 shows the alert on the fifth check, or on
    // the tenth if the player chose "While". Showing it drops the extension, so that choice lasts
    // for one round only.
    if ((!ext && c >= AttDefCheckCount) || (ext && c >= AttMaxCheckCount)) {
        store.setString("recAttExtend", "False");
        setCanvas(true);
        if (AlertObj != nullptr) {
            AlertObj->setActive(true);
        }
        if (AlertAtt != nullptr) {
            AlertAtt->setActive(true);
        }
        if (AttIndex != nullptr) {
            engine().announcer().say(AttIndex->text);
        }
        store.setInt("recAttCnt", 1);
    } else {
        // Cannot overflow: in this branch `c` is below one of the two limits, which are ints
        // themselves.
        store.setInt("recAttCnt", c + 1);
    }
}

} // namespace qb
