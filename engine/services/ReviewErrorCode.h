#pragma once

namespace rm {

// How a review flow step ended.
enum class ReviewErrorCode {
    NoError = 0,
    StoreNotFound,      // no app store on this platform (the desktop build)
    RequestFailed,      // the store refused to start a review
    LaunchFailed,       // the review dialog could not be shown
    InvalidReviewInfo,  // launch was given info that no request returned
};

// "NoError", "StoreNotFound", ...; what the game writes in its log lines.
const char* ReviewErrorName(ReviewErrorCode code);

}  // namespace rm
