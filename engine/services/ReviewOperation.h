#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/services/ReviewErrorCode.h"
#include "engine/services/ReviewInfo.h"

namespace rm {

// One asynchronous step of the review flow. It ends once, on the main loop,
// with an error code, and for a successful request with the review info.
// Poll IsDone() from a routine, or pass a callback to OnDone().
class ReviewOperation {
  public:
    bool IsDone() const { return done_; }
    ReviewErrorCode GetError() const { return error_; }
    // Set only for a request that ended without error.
    const std::optional<ReviewInfo>& GetReviewInfo() const { return info_; }

    // Runs `callback` when the operation ends, or now if it already has.
    void OnDone(std::function<void(const ReviewOperation&)> callback);

    // For services: ends the operation. Later calls are ignored.
    void Complete(ReviewErrorCode error, std::optional<ReviewInfo> info = std::nullopt);

  private:
    bool done_ = false;
    ReviewErrorCode error_ = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> info_;
    std::vector<std::function<void(const ReviewOperation&)>> callbacks_;
};

}  // namespace rm
