#pragma once

namespace rm {

// Fast turns each Euler angle the short way round (at most 180 degrees); FastBeyond360
// goes exactly from the start angles to the given ones, so 720 spins twice.
enum class RotateMode { Fast, FastBeyond360 };

}  // namespace rm
