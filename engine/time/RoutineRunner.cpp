#include "engine/time/RoutineRunner.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace rm {
namespace {
constexpr double kEpsilon = 1e-6;
}

RoutineRunner::~RoutineRunner() {
    Clear();
}

uint64_t RoutineRunner::Start(Handle owner, Routine routine) {
    if (routine.done()) return 0;
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->owner = owner;
    e->h = routine.Release();
    entries_.push_back(std::move(e));
    return entries_.back()->id;
}

void RoutineRunner::Stop(uint64_t id) {
    for (auto& e : entries_)
        if (e && e->id == id && !e->stopped) {
            e->stopped = true;
            if (!e->running && e->h) {
                e->h.destroy();
                e->h = {};
            }
        }
}

void RoutineRunner::StopOwner(Handle owner) {
    for (auto& e : entries_)
        if (e && e->owner == owner && !e->stopped) {
            e->stopped = true;
            if (!e->running && e->h) {
                e->h.destroy();
                e->h = {};
            }
        }
}

size_t RoutineRunner::CountOwner(Handle owner) const {
    size_t n = 0;
    for (auto& e : entries_)
        n += (e && e->owner == owner && !e->stopped) ? 1 : 0;
    return n;
}

size_t RoutineRunner::Count() const {
    size_t n = 0;
    for (auto& e : entries_)
        n += (e && !e->stopped) ? 1 : 0;
    return n;
}

void RoutineRunner::Resume(Entry& e) {
    e.running = true;
    e.h.promise().wait = WaitKind::None;
    e.h.promise().until = nullptr;
    e.h.resume();
    e.running = false;
    // Finished, or stopped while it ran (it deactivated or destroyed its own object).
    if (e.h.done() || e.stopped) {
        e.h.destroy();
        e.h = {};
        e.stopped = true;
    }
}

bool RoutineRunner::EndIfOwnerDied(Entry& e) {
    if (ObjectRegistry::Resolve(e.owner)) return false;
    e.stopped = true;
    e.h.destroy();
    e.h = {};
    return true;
}

void RoutineRunner::ResumeFrame(double now, double unscaledNow, uint64_t frame) {
    ++depth_;
    const size_t n = entries_.size();  // routines started now wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (!e || e->stopped || !e->h || EndIfOwnerDied(*e)) continue;
        auto& p = e->h.promise();
        if (p.waitFrame >= frame) continue;
        bool ready = false;
        switch (p.wait) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Seconds:
                ready = now + kEpsilon >= p.wakeTime;
                break;
            case WaitKind::SecondsRealtime:
                ready = unscaledNow + kEpsilon >= p.wakeTime;
                break;
            case WaitKind::Until:
                ready = !p.until || p.until();
                break;
            case WaitKind::EndOfFrame:
            case WaitKind::None:
                break;
        }
        if (ready && !e->stopped && e->h) Resume(*e);
    }
    --depth_;
    Compact();
}

void RoutineRunner::ResumeEndOfFrame(uint64_t frame) {
    ++depth_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (!e || e->stopped || !e->h || EndIfOwnerDied(*e)) continue;
        auto& p = e->h.promise();
        // A routine that began waiting during this very pass waits for the next frame.
        if (p.wait != WaitKind::EndOfFrame || p.waitFrame > frame) continue;
        Resume(*e);
    }
    --depth_;
    Compact();
}

void RoutineRunner::Compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e || e->stopped; });
}

void RoutineRunner::Clear() {
    for (auto& e : entries_)
        if (e && e->h && !e->running) {
            e->h.destroy();
            e->h = {};
        }
    entries_.clear();
}

}  // namespace rm
