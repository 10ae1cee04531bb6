#pragma once

#include "engine/tween/TweenData.h"

namespace rm {

// Reads and writes the values tweeners animate. Both check that the subject still lives
// before touching it and return false when it is gone.
class TweenValues {
  public:
    // Reads the start value (after the delay) and settles the end value (shortest turns).
    static bool ReadStart(TweenData& t);
    // Writes the value at progress `frac` (0..1 within the current loop, direction applied).
    static bool Apply(TweenData& t, float frac);
};

}  // namespace rm
