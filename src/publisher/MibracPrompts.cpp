// The store-review and tracking prompts.
#include "publisher/Mibrac.h"

#include "platform/DesktopReviewService.h"
#include "platform/DesktopTrackingService.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/SettingsStore.h"
#include "publisher/MbProtocol.h"
#include "shell/CmnMng.h"

namespace qb {

void Mibrac::RequestReview() {
    SettingsStore& store = engine().settings();
    const int v = store.getInt("recReviewPlayCnt");
    if (v != 1) {
        store.setInt("recReviewPlayCnt", v - 1);
        return;
    }
    if (engine().platform().kind() == PlatformKind::Android) {
        startRoutine(RequestReviewAndroid(0));
    }
}

Routine Mibrac::RequestReviewAndroid(int cnt) {
    ReviewService& review = engine().serviceOr<ReviewService, DesktopReviewService>();
    std::shared_ptr<ReviewOperation> request = review.requestReviewFlow(engine());
    co_await WaitUntil{&request->done};
    if (request->errorCode != ReviewService::NoError) {
        Log::error(ReviewService::errorName(request->errorCode));
        co_return;
    }
    const ReviewInfo info = request->info;
    request.reset();
    std::shared_ptr<ReviewOperation> launch = review.launchReviewFlow(engine(), info);
    co_await WaitUntil{&launch->done};
    if (launch->errorCode != ReviewService::NoError) {
        Log::error(ReviewService::errorName(launch->errorCode));
        co_return;
    }
    SettingsStore& store = engine().settings();
    const int n = store.getInt("setReviewCnt") + 1;
    cnt = n * n * RequirePlayCount;
    store.setInt("setReviewCnt", n);
    store.setInt("recReviewPlayCnt", cnt);
}

void Mibrac::RequestATT() {
    TrackingService& tracking = engine().serviceOr<TrackingService, DesktopTrackingService>();
    if (!tracking.available(engine())) {
        return;
    }
    tracking.requestAuthorization(engine(), [](TrackingStatus status) {
        Log::info(std::string("status: ") + TrackingService::statusName(status));
        if (CmnMng::mng != nullptr) {
            CmnMng::mng->InitializedAds();
        }
    });
}

void Mibrac::CheckATT() {
    TrackingService& tracking = engine().serviceOr<TrackingService, DesktopTrackingService>();
    if (!tracking.available(engine()) || tracking.status(engine()) != TrackingStatus::Denied) {
        return;
    }
    SettingsStore& store = engine().settings();
    // Absent or unreadable reads as not extended.
    const bool ext = MbProtocol::truthValue(store.getString("recAttExtend")).value_or(false);
    const int c = store.getInt("recAttCnt");
    if ((!ext && c >= AttDefCheckCount) || (ext && c >= AttMaxCheckCount)) {
        store.setString("recAttExtend", "False");
        setCanvas(true);
        if (AlertObj != nullptr) {
            AlertObj->setActive(true);
        }
        if (AlertAtt != nullptr) {
            AlertAtt->setActive(true);
        }
        store.setInt("recAttCnt", 1);
    } else {
        store.setInt("recAttCnt", c + 1);
    }
}

} // namespace qb
