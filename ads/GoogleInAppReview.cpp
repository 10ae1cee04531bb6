/*
 * Runs a two-step store review as a routine that polls once per frame, so the game keeps running
 * while the store answers. The launch needs the review info that the request delivered, so the
 * steps cannot be swapped. Failure in either step falls back to the store page and ends the
 * routine.
 */
#include "ads/GoogleInAppReview.h"

#include <memory>
#include <string>

#include "core/ProjectConfig.h"
#include "engine/io/Log.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/ReviewOperation.h"

namespace rm {

void GoogleInAppReview::Start() {
    StartRoutine(ReviewFlow());
}

void GoogleInAppReview::OpenStorePage() {
    // The player agreed to rate this game: its own page, not the more-games one.
    PlatformServices::Urls().Open(ProjectConfig::StorePageUrl);
}

Routine GoogleInAppReview::ReviewFlow() {
    ReviewService& manager = PlatformServices::Review();
    std::shared_ptr<ReviewOperation> request = manager.RequestReviewFlow();
    while (request && !request->IsDone())
        co_await NextFrame{};
    if (!request || request->GetError() != ReviewErrorCode::NoError || !request->GetReviewInfo()) {
        // Picks the code to log: a null operation counts as RequestFailed, a reported error is
        // kept, and NoError without review info becomes InvalidReviewInfo.
        ReviewErrorCode code = !request ? ReviewErrorCode::RequestFailed
                               : request->GetError() != ReviewErrorCode::NoError
                                   ? request->GetError()
                                   : ReviewErrorCode::InvalidReviewInfo;
        Log::Info(std::string("requestFlowOperation:") + ReviewErrorName(code));
        OpenStorePage();
        co_return;
    }
    std::shared_ptr<ReviewOperation> launch = manager.LaunchReviewFlow(*request->GetReviewInfo());
    while (launch && !launch->IsDone())
        co_await NextFrame{};
    if (!launch || launch->GetError() != ReviewErrorCode::NoError) {
        OpenStorePage();
        co_return;
    }
    Log::Info("open review over !");
}

}  // namespace rm
