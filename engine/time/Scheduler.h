#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/time/OwnerId.h"

namespace rm {

// Timed calls in game time. Calls owned by a component end when it is freed and wait while
// it is being destroyed; calls without an owner (commands, the UI manager) are one-shot
// timers. A call never runs in the frame it was scheduled in, so a delay of 0 means "next
// frame". Adding, cancelling and running a call cost O(log n), so a frame with thousands
// of due calls stays cheap. Code that is not a component uses the one-shot timers of
// engine/core/Timers.h, which run on the world's scheduler.
class Scheduler {
  public:
    struct Options {
        OwnerId owner{};        // none: no owner
        std::string name;       // for cancel-by-name
        bool unscaled = false;  // real time instead of game time
    };

    // How owners are; without it every owner counts as live.
    void SetOwnerState(OwnerStateFn fn) { ownerState_ = fn; }

    // period < 0: once.
    uint64_t Add(std::function<void()> fn, double delay, double period, Options options);
    void Cancel(uint64_t id);
    // Every call of an owner, or only those with the given name.
    void CancelOwner(OwnerId owner);
    void CancelOwner(OwnerId owner, std::string_view name);
    bool IsPending(uint64_t id) const;
    bool HasOwner(OwnerId owner) const;
    bool HasOwner(OwnerId owner, std::string_view name) const;
    size_t PendingCount() const;

    // Runs every call that is due at the given clocks, in due order (calls due at the same
    // time in the order they were added).
    void RunDue(double now, double unscaledNow, uint64_t frame);

    // Steps for the end of this frame (after rendering). Added during the end-of-frame
    // pass itself, they run at the end of the next frame.
    void AtEndOfFrame(std::function<void()> fn, OwnerId owner = {});
    void RunEndOfFrame(uint64_t frame);

    void Clear();

  private:
    struct Entry {
        uint64_t frameAdded;
        double due;
        double period;
        OwnerId owner;
        bool unscaled;
        std::string name;
        std::function<void()> fn;
    };
    // A heap item; stale once its call is cancelled (then it is skipped when it comes up).
    struct Due {
        double due;
        uint64_t id;
    };
    struct EndStep {
        uint64_t frameAdded;
        OwnerId owner;
        std::function<void()> fn;
    };
    OwnerState StateOf(OwnerId owner) const;
    void Push(uint64_t id, const Entry& e);
    // Removes a call from the table and from its owner's list.
    void Forget(uint64_t id);

    std::unordered_map<uint64_t, Entry> entries_;
    std::vector<Due> heaps_[2];  // [0] game time, [1] real time; min-heaps by due time
    std::unordered_map<uint64_t, std::vector<uint64_t>> byOwner_;
    std::vector<EndStep> endSteps_;
    OwnerStateFn ownerState_ = nullptr;
    uint64_t nextId_ = 1;
    bool inEndOfFrame_ = false;
};

}  // namespace rm
