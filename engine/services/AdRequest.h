#pragma once

namespace rm {

// What LoadAd is asked to load. The game only ever uses the default request
// (no keywords, no extras), so it carries nothing yet.
struct AdRequest {
    static AdRequest Default() { return {}; }
};

}  // namespace rm
