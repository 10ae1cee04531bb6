/*
 * Records allowed addresses and returns the preset result; a refused address is logged, left out
 * of the record and returns false.
 */
#include "engine/services/RecordingUrlOpener.h"

#include "engine/io/Log.h"

namespace rm {

bool RecordingUrlOpener::Open(std::string_view url) {
    if (!IsAllowedUrl(url)) {
        Log::Error("UrlOpener: refusing to open '" + std::string(url.substr(0, 120)) +
                   "': only http and https addresses are opened");
        return false;
    }
    opened_.emplace_back(url);
    return result_;
}

}  // namespace rm
