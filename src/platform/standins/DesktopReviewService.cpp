// How the review stand-in grants or refuses a flow and opens the rating dialog for a launched one.
#include "platform/standins/DesktopReviewService.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/standins/DesktopReviewDialog.h"

namespace qb {

namespace {

// Taking a code also removes it, so with one InternalError queued the first call fails and the
// second gets NoError.
int takeFront(std::deque<int>& codes) {
    if (codes.empty()) {
        return ReviewService::NoError;
    }
    const int c = codes.front();
    codes.pop_front();
    return c;
}

} // namespace

std::shared_ptr<ReviewOperation> DesktopReviewService::requestReviewFlow(Engine& /*engine*/) {
    ++requests;
    auto op = std::make_shared<ReviewOperation>();
    op->errorCode = takeFront(requestErrors);
    if (op->errorCode == NoError) {
        // Tokens start at 1 and count up, since launchReviewFlow refuses 0. A failed request uses
        // up no token.
        op->info.token = nextToken_++;
    }
    op->done = true;
    return op;
}

std::shared_ptr<ReviewOperation> DesktopReviewService::launchReviewFlow(Engine& engine,
                                                                        const ReviewInfo& info) {
    ++launches;
    auto op = std::make_shared<ReviewOperation>();
    op->info = info;
    // A zero token is refused before the queue is looked at, so a queued launch error stays there
    // for the next launch with a real token.
    op->errorCode = info.token == 0 ? InvalidRequest : takeFront(launchErrors);
    if (op->errorCode != NoError) {
        op->done = true;
        return op;
    }
    SceneObject* dialog = engine.instantiate(dialogTemplate);
    auto* d = dialog != nullptr ? dialog->getComponent<DesktopReviewDialog>() : nullptr;
    if (d == nullptr) {
        Log::error("Review dialog: no template \"" + std::string(dialogTemplate) + "\"");
        op->errorCode = InternalError;
        op->done = true;
        return op;
    }
    // The dialog shares the operation and sets its done flag when it closes or is destroyed, so
    // the caller gets it back still pending.
    d->operation = op;
    return op;
}

} // namespace qb
