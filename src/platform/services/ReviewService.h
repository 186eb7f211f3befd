// The store's in-app review service interface: a review flow requested, then launched.
#pragma once

#include <memory>

namespace qb {

class Engine;

// What a granted review flow hands to its launch.
struct ReviewInfo {
    int token = 0;
};

// One operation of the review service; `done` turns true on the main thread.
struct ReviewOperation {
    bool done = false;
    int errorCode = 0; // ReviewService::NoError or one of the codes below
    ReviewInfo info;
};

// The store's in-app review service: ask for a review flow, then launch it with what the request gave.
class ReviewService {
  public:
    static constexpr int NoError = 0;
    static constexpr int ServiceUnavailable = 1;
    static constexpr int StoreMissing = 2;
    static constexpr int NetworkUnavailable = 3;
    static constexpr int InvalidRequest = 4;
    static constexpr int InternalError = 5;

    ReviewService() = default;
    virtual ~ReviewService() = default;
    ReviewService(const ReviewService&) = delete;
    ReviewService& operator=(const ReviewService&) = delete;
    ReviewService(ReviewService&&) = delete;
    ReviewService& operator=(ReviewService&&) = delete;

    virtual std::shared_ptr<ReviewOperation> requestReviewFlow(Engine& engine) = 0;
    virtual std::shared_ptr<ReviewOperation> launchReviewFlow(Engine& engine, const ReviewInfo& info) = 0;

    // Every error code has a name; unknown codes read "UnknownError".
    static const char* errorName(int code);
};

} // namespace qb
