/*
 * Resolves the run's end: explicit seconds first, then window mode, screenshot time, and default.
 */
#include "app/AppOptions.h"

namespace rm {

std::optional<double> AppOptions::endTime() const {
    if (seconds) return seconds;
    if (!headless) return std::nullopt;
    if (screenshot) return screenshotAt();
    return kDefaultHeadlessSeconds;
}

}  // namespace rm
