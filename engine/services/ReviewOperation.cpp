/*
 * Stores callbacks until the first Complete, then runs them in the order added.
 */
#include "engine/services/ReviewOperation.h"

namespace rm {

void ReviewOperation::OnDone(std::function<void(const ReviewOperation&)> callback) {
    if (!callback) return;
    if (done_) {
        callback(*this);
        return;
    }
    callbacks_.push_back(std::move(callback));
}

void ReviewOperation::Complete(ReviewErrorCode error, std::optional<ReviewInfo> info) {
    if (done_) return;
    done_ = true;
    error_ = error;
    if (error == ReviewErrorCode::NoError) info_ = info;
    // Moved out first, so a callback may call OnDone again: done_ is already set and it runs at
    // once.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : callbacks)
        cb(*this);
}

}  // namespace rm
