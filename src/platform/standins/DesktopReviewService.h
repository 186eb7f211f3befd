// The desktop stand-in of the store's review service, whose launched flow shows a rating dialog.
#pragma once

#include "platform/services/ReviewService.h"

#include <deque>

namespace qb {

// Desktop stand-in: the launched flow shows a small rating dialog over the game, and the operation
// completes when the player closes it. Tests queue error codes for the next calls.
class DesktopReviewService final : public ReviewService {
  public:
    static constexpr const char* dialogTemplate = "MibracReviewDialog";

    std::shared_ptr<ReviewOperation> requestReviewFlow(Engine& engine) override;
    std::shared_ptr<ReviewOperation> launchReviewFlow(Engine& engine, const ReviewInfo& info) override;

    // Codes for the next calls, first in first out; an empty queue answers NoError.
    std::deque<int> requestErrors;
    std::deque<int> launchErrors;
    int requests = 0;
    int launches = 0;

  private:
    int nextToken_ = 1;
};

} // namespace qb
