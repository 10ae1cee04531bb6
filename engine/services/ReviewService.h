#pragma once

#include <memory>

#include "engine/services/ReviewInfo.h"
#include "engine/services/ReviewOperation.h"

namespace rm {

// The app store's in-app review: request a review flow, then launch it with
// the info the request returned. Both steps end later, on the main loop.
class ReviewService {
  public:
    virtual ~ReviewService() = default;

    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace rm
