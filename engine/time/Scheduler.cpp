#include "engine/time/Scheduler.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace rm {
namespace {
// Frame times are sums of 1/60; a due time equal on paper must count as reached.
constexpr double kEpsilon = 1e-6;
}  // namespace

uint64_t Scheduler::Add(std::function<void()> fn, double delay, double period, Options o) {
    Entry e;
    e.id = nextId_++;
    e.frameAdded = Time::frameCount();
    e.unscaled = o.unscaled;
    e.due = (o.unscaled ? Time::unscaledTime() : Time::time()) + std::max(0.0, delay);
    e.period = period;
    e.owner = o.owner;
    e.hasOwner = o.owner.index != 0;
    e.cancelled = false;
    e.name = std::move(o.name);
    e.fn = std::move(fn);
    entries_.push_back(std::move(e));
    return entries_.back().id;
}

void Scheduler::Cancel(uint64_t id) {
    for (auto& e : entries_)
        if (e.id == id) e.cancelled = true;
}

void Scheduler::CancelOwner(Handle owner) {
    for (auto& e : entries_)
        if (e.hasOwner && e.owner == owner) e.cancelled = true;
}

void Scheduler::CancelOwner(Handle owner, std::string_view name) {
    for (auto& e : entries_)
        if (e.hasOwner && e.owner == owner && e.name == name) e.cancelled = true;
}

static bool Live(bool cancelled, bool hasOwner, Handle owner) {
    return !cancelled && (!hasOwner || ObjectRegistry::Resolve(owner) != nullptr);
}

bool Scheduler::IsPending(uint64_t id) const {
    for (auto& e : entries_)
        if (e.id == id) return Live(e.cancelled, e.hasOwner, e.owner);
    return false;
}

bool Scheduler::HasOwner(Handle owner) const {
    for (auto& e : entries_)
        if (e.hasOwner && e.owner == owner && !e.cancelled) return true;
    return false;
}

bool Scheduler::HasOwner(Handle owner, std::string_view name) const {
    for (auto& e : entries_)
        if (e.hasOwner && e.owner == owner && !e.cancelled && e.name == name) return true;
    return false;
}

size_t Scheduler::PendingCount() const {
    size_t n = 0;
    for (auto& e : entries_)
        n += Live(e.cancelled, e.hasOwner, e.owner) ? 1 : 0;
    return n;
}

void Scheduler::RunDue(double now, double unscaledNow, uint64_t frame) {
    // Each call fires at most once per frame, in due order; a call added or rescheduled
    // by another one waits for the next frame.
    for (int guard = 0; guard < 100000; ++guard) {
        size_t best = entries_.size();
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (!Live(e.cancelled, e.hasOwner, e.owner) || e.frameAdded >= frame) continue;
            double clock = e.unscaled ? unscaledNow : now;
            if (e.due > clock + kEpsilon) continue;
            if (best == entries_.size() || e.due < entries_[best].due - kEpsilon ||
                (std::abs(e.due - entries_[best].due) <= kEpsilon && e.id < entries_[best].id))
                best = i;
        }
        if (best == entries_.size()) break;
        Entry& e = entries_[best];
        std::function<void()> fn;
        if (e.period < 0) {
            e.cancelled = true;
            fn = std::move(e.fn);
        } else {
            fn = e.fn;
            // Stay on the period's grid; periods missed in a long frame are skipped, not
            // replayed in a burst. A period of 0 means every frame.
            double clock = e.unscaled ? unscaledNow : now;
            if (e.period <= 0) {
                e.due = clock;
            } else {
                while (e.due <= clock + kEpsilon)
                    e.due += e.period;
            }
            e.frameAdded = frame;
        }
        fn();  // may add or cancel entries; `e` is not used after this
    }
    std::erase_if(entries_, [](const Entry& e) { return !Live(e.cancelled, e.hasOwner, e.owner); });
}

void Scheduler::AtEndOfFrame(std::function<void()> fn, Handle owner) {
    endSteps_.push_back(
        {inEndOfFrame_ ? Time::frameCount() : 0, owner, owner.index != 0, std::move(fn)});
}

void Scheduler::RunEndOfFrame(uint64_t frame) {
    inEndOfFrame_ = true;
    std::vector<EndStep> later;
    // Index loop: steps may add steps (those wait for the next frame's end).
    for (size_t i = 0; i < endSteps_.size(); ++i) {
        if (endSteps_[i].frameAdded == frame) {
            later.push_back(std::move(endSteps_[i]));
            continue;
        }
        EndStep s = std::move(endSteps_[i]);
        if (s.hasOwner && !ObjectRegistry::Resolve(s.owner)) continue;
        s.fn();
    }
    endSteps_ = std::move(later);
    inEndOfFrame_ = false;
}

void Scheduler::Clear() {
    entries_.clear();
    endSteps_.clear();
}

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
