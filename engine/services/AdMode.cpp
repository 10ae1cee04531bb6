/*
 * Converts between the words of the --ads option and AdMode. The match is exact and
 * case-sensitive, so "Never" or an empty value is rejected.
 */
#include "engine/services/AdMode.h"

#include <string>

#include "engine/io/Log.h"

namespace rm {

std::optional<AdMode> ParseAdMode(std::string_view text) {
    if (text == "simulated") return AdMode::Simulated;
    if (text == "never") return AdMode::Never;
    if (text == "instant") return AdMode::Instant;
    // Outside input: show it, but bounded.
    std::string shown(text.substr(0, 40));
    Log::Error("--ads: unknown mode '" + shown + "'; use simulated, never or instant");
    return std::nullopt;
}

const char* AdModeName(AdMode mode) {
    switch (mode) {
        case AdMode::Simulated:
            return "simulated";
        case AdMode::Never:
            return "never";
        case AdMode::Instant:
            return "instant";
    }
    // Reached only by a value outside the enum, so callers get printable text and not null.
    return "?";
}

}  // namespace rm
