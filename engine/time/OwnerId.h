#pragma once

#include <cstdint>

namespace rm {

// Whom a timed call or a routine belongs to, as the layer above names it (the object layer
// packs its handles into it); 0 is nobody. The time layer only compares owners and asks
// the layer above how they are.
struct OwnerId {
    uint64_t key = 0;
    constexpr explicit operator bool() const { return key != 0; }
    constexpr bool operator==(const OwnerId&) const = default;
};

// Live: runs. Paused: being destroyed this frame (it may still be rescued), so it waits.
// Gone: freed; its calls and routines end.
enum class OwnerState { Live, Paused, Gone };
using OwnerStateFn = OwnerState (*)(OwnerId);

}  // namespace rm
