#pragma once

#include <optional>
#include <string_view>

namespace rm {

// How the simulated ad SDK behaves (--ads MODE):
//   simulated  an ad loads after a delay; showing it runs a countdown with a close button
//   never      every load fails
//   instant    loads at once; showing earns the reward at once, without a countdown
enum class AdMode { Simulated, Never, Instant };

// Nullopt, with a logged line naming the valid modes, for anything else.
std::optional<AdMode> ParseAdMode(std::string_view text);
const char* AdModeName(AdMode mode);

}  // namespace rm
