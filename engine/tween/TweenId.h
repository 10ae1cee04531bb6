#pragma once

#include <cstdint>

namespace rm {

// Names one tween in the manager's pool: a slot and the serial of the tween in it. A tween
// that ended, or one from a world that was shut down, no longer matches its slot.
struct TweenId {
    uint32_t index = 0;
    uint32_t serial = 0;  // 0: no tween
    constexpr bool operator==(const TweenId&) const = default;
};

}  // namespace rm
