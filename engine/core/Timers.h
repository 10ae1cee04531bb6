#pragma once

#include <cstdint>
#include <functional>

namespace rm {

// One-shot timers on the world's scheduler, for callers that are not components.
class Timers {
  public:
    // Calls fn after `delay` seconds of game time (or real time when unscaled).
    static uint64_t After(double delay, std::function<void()> fn, bool unscaled = false);
    static void Cancel(uint64_t id);
    // Runs fn at the end of the current frame.
    static void AtEndOfFrame(std::function<void()> fn);
};

}  // namespace rm
