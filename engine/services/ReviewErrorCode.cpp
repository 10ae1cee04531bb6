/*
 * Maps review error codes to their enumerator names for log lines; a value outside the enum gives
 * "?", so the result is never null.
 */
#include "engine/services/ReviewErrorCode.h"

namespace rm {

const char* ReviewErrorName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::StoreNotFound:
            return "StoreNotFound";
        case ReviewErrorCode::RequestFailed:
            return "RequestFailed";
        case ReviewErrorCode::LaunchFailed:
            return "LaunchFailed";
        case ReviewErrorCode::InvalidReviewInfo:
            return "InvalidReviewInfo";
    }
    return "?";
}

}  // namespace rm
