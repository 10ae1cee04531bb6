#include "engine/time/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"

namespace rm {
namespace {

bool Later(const auto& a, const auto& b) {
    return a.due > b.due || (a.due == b.due && a.id > b.id);
}

// Due times on the tolerance grid, so calls due at the same time on paper run in the
// order they were added.
int64_t Tick(double due) {
    return std::llround(due / kTimeTolerance);
}

}  // namespace

OwnerState Scheduler::StateOf(OwnerId owner) const {
    if (!owner || !ownerState_) return OwnerState::Live;
    return ownerState_(owner);
}

void Scheduler::Push(uint64_t id, const Entry& e) {
    auto& heap = heaps_[e.unscaled ? 1 : 0];
    heap.push_back({e.due, id});
    std::push_heap(heap.begin(), heap.end(),
                   [](const Due& a, const Due& b) { return Later(a, b); });
}

uint64_t Scheduler::Add(std::function<void()> fn, double delay, double period, Options o) {
    const uint64_t id = nextId_++;
    Entry e;
    e.frameAdded = Time::frameCount();
    e.unscaled = o.unscaled;
    e.due = (o.unscaled ? Time::unscaledTime() : Time::time()) + std::max(0.0, delay);
    e.period = period;
    e.owner = o.owner;
    e.name = std::move(o.name);
    e.fn = std::move(fn);
    Push(id, e);
    if (e.owner) byOwner_[e.owner.key].push_back(id);
    entries_.emplace(id, std::move(e));
    return id;
}

void Scheduler::Forget(uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    if (OwnerId owner = it->second.owner) {
        auto list = byOwner_.find(owner.key);
        if (list != byOwner_.end()) {
            std::erase(list->second, id);
            if (list->second.empty()) byOwner_.erase(list);
        }
    }
    entries_.erase(it);
}

void Scheduler::Cancel(uint64_t id) {
    Forget(id);
}

void Scheduler::CancelOwner(OwnerId owner) {
    auto list = byOwner_.find(owner.key);
    if (list == byOwner_.end()) return;
    for (uint64_t id : list->second)
        entries_.erase(id);
    byOwner_.erase(list);
}

void Scheduler::CancelOwner(OwnerId owner, std::string_view name) {
    auto list = byOwner_.find(owner.key);
    if (list == byOwner_.end()) return;
    std::vector<uint64_t> named;
    for (uint64_t id : list->second)
        if (auto it = entries_.find(id); it != entries_.end() && it->second.name == name)
            named.push_back(id);
    for (uint64_t id : named)
        Forget(id);
}

bool Scheduler::IsPending(uint64_t id) const {
    auto it = entries_.find(id);
    return it != entries_.end() && StateOf(it->second.owner) == OwnerState::Live;
}

bool Scheduler::HasOwner(OwnerId owner) const {
    return byOwner_.count(owner.key) > 0 && StateOf(owner) == OwnerState::Live;
}

bool Scheduler::HasOwner(OwnerId owner, std::string_view name) const {
    auto list = byOwner_.find(owner.key);
    if (list == byOwner_.end() || StateOf(owner) != OwnerState::Live) return false;
    return std::any_of(list->second.begin(), list->second.end(), [&](uint64_t id) {
        auto it = entries_.find(id);
        return it != entries_.end() && it->second.name == name;
    });
}

size_t Scheduler::PendingCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [this](auto& kv) {
        return StateOf(kv.second.owner) == OwnerState::Live;
    }));
}

void Scheduler::RunDue(double now, double unscaledNow, uint64_t frame) {
    // Take every call due now off the heaps first: each fires at most once per frame, and a
    // call added or rescheduled by another one waits for the next frame.
    struct Ready {
        int64_t tick;
        uint64_t id;
    };
    std::vector<Ready> ready;
    std::vector<Due> notYet;
    auto later = [](const Due& a, const Due& b) { return Later(a, b); };
    for (int clock = 0; clock < 2; ++clock) {
        auto& heap = heaps_[clock];
        const double at = clock ? unscaledNow : now;
        while (!heap.empty() && heap.front().due <= at + kTimeTolerance) {
            std::pop_heap(heap.begin(), heap.end(), later);
            Due d = heap.back();
            heap.pop_back();
            auto it = entries_.find(d.id);
            if (it == entries_.end() || it->second.due != d.due) continue;  // cancelled
            if (it->second.frameAdded >= frame) {
                notYet.push_back(d);
                continue;
            }
            ready.push_back({Tick(d.due), d.id});
        }
        for (const Due& d : notYet) {
            heap.push_back(d);
            std::push_heap(heap.begin(), heap.end(), later);
        }
        notYet.clear();
    }
    std::sort(ready.begin(), ready.end(), [](const Ready& a, const Ready& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.id < b.id;
    });

    for (const Ready& r : ready) {
        auto it = entries_.find(r.id);
        if (it == entries_.end()) continue;  // cancelled by an earlier call
        Entry& e = it->second;
        switch (StateOf(e.owner)) {
            case OwnerState::Gone:
                Forget(r.id);
                continue;
            case OwnerState::Paused:
                Push(r.id, e);  // its owner is being destroyed: run only if it is rescued
                continue;
            case OwnerState::Live:
                break;
        }
        std::function<void()> fn;
        if (e.period < 0) {
            fn = std::move(e.fn);
            Forget(r.id);
        } else {
            fn = e.fn;
            // Stay on the period's grid; periods missed in a long frame are skipped, not
            // replayed in a burst. A period of 0 means every frame.
            const double at = e.unscaled ? unscaledNow : now;
            if (e.period <= 0) {
                e.due = at;
            } else {
                while (e.due <= at + kTimeTolerance)
                    e.due += e.period;
            }
            e.frameAdded = frame;
            Push(r.id, e);
        }
        fn();  // may add or cancel calls; `e` is not used after this
    }
    // Cancelled calls leave stale heap items behind; rebuild once they outnumber the rest.
    for (int clock = 0; clock < 2; ++clock) {
        auto& heap = heaps_[clock];
        if (heap.size() <= 2 * entries_.size() + 1024) continue;
        std::erase_if(heap, [this](const Due& d) {
            auto it = entries_.find(d.id);
            return it == entries_.end() || it->second.due != d.due;
        });
        std::make_heap(heap.begin(), heap.end(), later);
    }
}

void Scheduler::AtEndOfFrame(std::function<void()> fn, OwnerId owner) {
    endSteps_.push_back({inEndOfFrame_ ? Time::frameCount() : 0, owner, std::move(fn)});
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
        if (StateOf(s.owner) != OwnerState::Live) continue;
        s.fn();
    }
    endSteps_ = std::move(later);
    inEndOfFrame_ = false;
}

void Scheduler::Clear() {
    entries_.clear();
    heaps_[0].clear();
    heaps_[1].clear();
    byOwner_.clear();
    endSteps_.clear();
}

}  // namespace rm
