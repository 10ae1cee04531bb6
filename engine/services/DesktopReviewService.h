#pragma once

#include <memory>
#include <vector>

#include "engine/services/ReviewService.h"

namespace rm {

// The desktop has no app store: every request ends with StoreNotFound (so
// the game falls back to opening the store page), and a launch, which no
// request can have made possible, ends with InvalidReviewInfo. Operations
// end at the next Update, which the app calls once per frame.
class DesktopReviewService : public ReviewService {
  public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

    void Update();

  private:
    struct Pending {
        std::shared_ptr<ReviewOperation> operation;
        ReviewErrorCode error;
    };
    std::vector<Pending> pending_;
};

}  // namespace rm
