/*
 * Owns started coroutines and resumes them from two passes per frame, one for frame, time and
 * condition waits and one for end-of-frame waits. Each awaiter writes its wait into the promise,
 * and the passes read it there. Stopping destroys the coroutine frame at once unless it is
 * running, but the entry stays until no pass or start is active, so indexes and raw pointers hold
 * while routine bodies start or stop others.
 */
#include "engine/time/RoutineRunner.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace rm {

RoutineRunner::~RoutineRunner() {
    Clear();
}

OwnerState RoutineRunner::StateOf(OwnerId owner) const {
    // A routine without an owner always counts as live, so the callback never sees key 0.
    if (!owner || !ownerState_) return OwnerState::Live;
    return ownerState_(owner);
}

uint64_t RoutineRunner::Start(OwnerId owner, Routine routine) {
    // Also true for an empty Routine, so Resume never gets a null handle. Ids start at 1, which
    // leaves 0 free to mean ended.
    if (routine.done()) return 0;
    auto owned = std::make_unique<Entry>();
    Entry* e = owned.get();
    e->id = nextId_++;
    e->owner = owner;
    e->h = routine.Release();
    // Registered before the first resume, so the body can already be found by StopOwner while it
    // runs.
    entries_.push_back(std::move(owned));
    byId_[e->id] = e;
    byOwner_[owner.key].push_back(e);
    ++depth_;
    Resume(*e);  // the body runs now, up to its first wait
    --depth_;
    const uint64_t id = e->id;
    // A routine that ended inside a nested start or a pass keeps its entry until Compact.
    if (!e->stopped) return id;
    // Ended at once. It is most likely still the last entry: drop it without a scan.
    if (depth_ == 0 && entries_.back().get() == e) {
        byId_.erase(id);
        if (auto list = byOwner_.find(owner.key); list != byOwner_.end()) {
            std::erase(list->second, e);
            if (list->second.empty()) byOwner_.erase(list);
        }
        entries_.pop_back();
    }
    return 0;
}

void RoutineRunner::StopEntry(Entry& e) {
    if (e.stopped) return;
    e.stopped = true;
    anyStopped_ = true;
    // A coroutine may only be destroyed while suspended. A running one is just marked, and Resume
    // destroys it once control comes back.
    if (!e.running && e.h) {
        e.h.destroy();
        e.h = {};
    }
}

void RoutineRunner::Stop(uint64_t id) {
    if (auto it = byId_.find(id); it != byId_.end()) StopEntry(*it->second);
}

void RoutineRunner::StopOwner(OwnerId owner) {
    auto list = byOwner_.find(owner.key);
    if (list == byOwner_.end()) return;
    for (Entry* e : list->second)
        StopEntry(*e);
}

size_t RoutineRunner::CountOwner(OwnerId owner) const {
    auto list = byOwner_.find(owner.key);
    if (list == byOwner_.end()) return 0;
    // Stopped entries stay listed until Compact, so they must be filtered out here.
    return static_cast<size_t>(std::count_if(list->second.begin(), list->second.end(),
                                             [](Entry* e) { return !e->stopped; }));
}

size_t RoutineRunner::Count() const {
    size_t n = 0;
    for (auto& e : entries_)
        n += e->stopped ? 0 : 1;
    return n;
}

void RoutineRunner::Resume(Entry& e) {
    e.running = true;
    // The old wait is cleared first because the body writes its next one while it runs.
    e.h.promise().wait = WaitKind::None;
    e.h.promise().until = nullptr;
    e.h.resume();
    e.running = false;
    // Finished, or stopped while it ran (it deactivated or destroyed its own object).
    if (e.h.done() || e.stopped) {
        e.h.destroy();
        e.h = {};
        e.stopped = true;
        anyStopped_ = true;
    }
}

bool RoutineRunner::Skip(Entry& e) {
    if (e.stopped || !e.h) return true;
    switch (StateOf(e.owner)) {
        case OwnerState::Live:
            return false;
        case OwnerState::Paused:
            return true;
        case OwnerState::Gone:
            StopEntry(e);
            return true;
    }
    return true;
}

void RoutineRunner::ResumeFrame(double now, double unscaledNow, uint64_t frame) {
    ++depth_;
    // Entries are only appended during the pass, so indexes below n stay valid even if the vector
    // reallocates.
    const size_t n = entries_.size();  // routines started now wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (Skip(*e)) continue;
        auto& p = e->h.promise();
        // A wait begun in frame 10 is first considered in frame 11, even for zero seconds.
        if (p.waitFrame >= frame) continue;
        bool ready = false;
        switch (p.wait) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Seconds:
                ready = now + kTimeTolerance >= p.wakeTime;
                break;
            case WaitKind::SecondsRealtime:
                ready = unscaledNow + kTimeTolerance >= p.wakeTime;
                break;
            case WaitKind::Until:
                ready = !p.until || p.until();
                break;
            case WaitKind::EndOfFrame:
            case WaitKind::None:
                break;
        }
        // The predicate is outside code and may have stopped this routine, so its state is checked
        // again.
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
        if (Skip(*e)) continue;
        // Unlike in ResumeFrame, a wait begun earlier in this same frame is due now.
        auto& p = e->h.promise();
        // A routine that began waiting during this very pass waits for the next frame.
        if (p.wait != WaitKind::EndOfFrame || p.waitFrame > frame) continue;
        Resume(*e);
    }
    --depth_;
    Compact();
}

void RoutineRunner::Compact() {
    // Nested calls return here; the outermost pass does the removal.
    if (depth_ > 0 || !anyStopped_) return;
    anyStopped_ = false;
    for (auto& e : entries_) {
        if (!e->stopped) continue;
        // Both maps hold raw pointers, so they are unlinked before the entries are freed below.
        byId_.erase(e->id);
        if (auto list = byOwner_.find(e->owner.key); list != byOwner_.end()) {
            std::erase(list->second, e.get());
            if (list->second.empty()) byOwner_.erase(list);
        }
    }
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->stopped; });
}

void RoutineRunner::Clear() {
    for (auto& e : entries_)
        if (e->h && !e->running) {
            e->h.destroy();
            e->h = {};
        }
    entries_.clear();
    byId_.clear();
    byOwner_.clear();
}

}  // namespace rm
