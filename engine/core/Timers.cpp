/*
 * Forwards to the scheduler of the current world, which World::Get creates on first use and
 * World::Shutdown clears along with its timers.
 */
#include "engine/core/Timers.h"

#include "engine/core/World.h"

namespace rm {

uint64_t Timers::After(double delay, std::function<void()> fn, bool unscaled) {
    return World::Get().scheduler().Add(std::move(fn), delay, -1, {{}, {}, unscaled});
}

void Timers::Cancel(uint64_t id) {
    World::Get().scheduler().Cancel(id);
}

void Timers::AtEndOfFrame(std::function<void()> fn) {
    World::Get().scheduler().AtEndOfFrame(std::move(fn));
}

}  // namespace rm
