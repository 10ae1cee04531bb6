#include "engine/services/DesktopReviewService.h"

namespace rm {

std::shared_ptr<ReviewOperation> DesktopReviewService::RequestReviewFlow() {
    auto op = std::make_shared<ReviewOperation>();
    pending_.push_back({op, ReviewErrorCode::StoreNotFound});
    return op;
}

std::shared_ptr<ReviewOperation> DesktopReviewService::LaunchReviewFlow(const ReviewInfo&) {
    auto op = std::make_shared<ReviewOperation>();
    pending_.push_back({op, ReviewErrorCode::InvalidReviewInfo});
    return op;
}

void DesktopReviewService::Update() {
    // A callback may start another step; it ends at the next Update.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending)
        p.operation->Complete(p.error);
}

}  // namespace rm
