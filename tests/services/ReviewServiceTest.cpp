/*
 * Checks the desktop review service, whose requests end in an error, and the operation object
 * through which results are delivered. An operation started by the service stays pending until
 * Update is called, and its callbacks then receive the finished operation.
 */
#include "engine/services/DesktopReviewService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rm {
namespace {

// The game's flow: request; on error log the code and open the store page;
// otherwise launch.
TEST(DesktopReviewService, RequestFailsAsynchronouslySoTheGameFallsBack) {
    DesktopReviewService review;
    std::vector<std::string> trace;
    auto request = review.RequestReviewFlow();
    request->OnDone([&](const ReviewOperation& op) {
        trace.push_back(std::string("requestFlowOperation:") + ReviewErrorName(op.GetError()));
        // This return protects the dereference below, because a failed operation carries no review
        // info.
        if (op.GetError() != ReviewErrorCode::NoError) return;
        review.LaunchReviewFlow(*op.GetReviewInfo());
    });
    EXPECT_FALSE(request->IsDone()) << "asynchronous: not done when the call returns";
    EXPECT_TRUE(trace.empty());

    review.Update();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetError(), ReviewErrorCode::StoreNotFound);
    EXPECT_FALSE(request->GetReviewInfo().has_value());
    EXPECT_EQ(trace, std::vector<std::string>{"requestFlowOperation:StoreNotFound"});

    // No request has succeeded, so the id is made up; the launch is refused, and only after an
    // Update.
    auto launch = review.LaunchReviewFlow(ReviewInfo{42});
    review.Update();
    EXPECT_EQ(launch->GetError(), ReviewErrorCode::InvalidReviewInfo);
}

TEST(DesktopReviewService, StepsStartedFromACallbackEndAtTheNextUpdate) {
    DesktopReviewService review;
    std::shared_ptr<ReviewOperation> second;
    // The returned pointer is dropped at once, so the service has to keep the operation alive
    // until Update. The callback starts another operation while Update is still running.
    review.RequestReviewFlow()->OnDone(
        [&](const ReviewOperation&) { second = review.RequestReviewFlow(); });
    review.Update();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsDone());
    review.Update();
    EXPECT_TRUE(second->IsDone());
}

TEST(ReviewOperation, EndsOnceAndLateCallbacksRunAtOnce) {
    ReviewOperation op;
    int calls = 0;
    op.OnDone([&](const ReviewOperation&) { ++calls; });
    op.Complete(ReviewErrorCode::NoError, ReviewInfo{7});
    op.Complete(ReviewErrorCode::RequestFailed);  // ignored
    EXPECT_EQ(op.GetError(), ReviewErrorCode::NoError);
    EXPECT_EQ(op.GetReviewInfo()->id, 7u);
    op.OnDone([&](const ReviewOperation&) { ++calls; });
    // One call comes from the first Complete and one from registering on a finished operation; the
    // ignored Complete adds none.
    EXPECT_EQ(calls, 2);

    ReviewOperation failed;
    failed.Complete(ReviewErrorCode::LaunchFailed, ReviewInfo{7});
    EXPECT_FALSE(failed.GetReviewInfo().has_value()) << "no info with an error";
}

}  // namespace
}  // namespace rm
