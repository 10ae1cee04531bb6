/*
 * Works out a run's time limits from the options, the first rule that applies winning.
 */
#include "app/AppOptions.h"

namespace rm {

std::optional<double> AppOptions::endTime() const {
    // Wins over the screenshot time: headless, --seconds 2 with --at 3 ends before the picture is
    // due.
    if (seconds) return seconds;
    if (!headless) return std::nullopt;
    if (screenshot) return screenshotAt();
    return kDefaultHeadlessSeconds;
}

std::optional<double> AppOptions::playerSeconds() const {
    if (!monkey && !autoplay) return std::nullopt;
    if (seconds) return seconds;
    if (autoplay) return kAutoplaySeconds;
    // A monkey without --seconds has no time limit.
    return std::nullopt;
}

}  // namespace rm
