/*
 * Keeps one shared set of clocks, advanced once per frame and read by routines and timers.
 */
#include "engine/time/Time.h"

#include <algorithm>

#include "engine/time/Routine.h"

namespace rm {

Time::State Time::s_;

void Time::BeginFrame(double realDelta) {
    // The cap applies to both clocks: with a maximum of 0.1 and a scale of 0.5, a 0.5 s stall adds
    // 0.1 unscaled and 0.05 scaled seconds.
    double dt = std::clamp(realDelta, 0.0, s_.maximumDeltaTime);
    s_.unscaledDeltaTime = dt;
    s_.deltaTime = dt * s_.timeScale;
    s_.time += s_.deltaTime;
    s_.unscaledTime += dt;
    ++s_.frameCount;
}

namespace detail {
// These let the awaiters in Routine.h read the clocks without including Time.h.
double RoutineNow() {
    return Time::time();
}
double RoutineUnscaledNow() {
    return Time::unscaledTime();
}
uint64_t RoutineFrame() {
    return Time::frameCount();
}
}  // namespace detail

void Time::Reset() {
    // The frame rate target outlives a reset; time scale and maximum delta return to their
    // defaults.
    int fps = s_.targetFrameRate;
    s_ = State{};
    s_.targetFrameRate = fps;
}

}  // namespace rm
