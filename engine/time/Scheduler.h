#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace rm {

// Timed calls in game time. Calls owned by a component end when it is freed; calls without
// an owner (commands, the UI manager) are one-shot timers. A call never runs in the frame
// it was scheduled in, so a delay of 0 means "next frame".
class Scheduler {
  public:
    struct Options {
        Handle owner{};         // null: no owner
        std::string name;       // for cancel-by-name
        bool unscaled = false;  // real time instead of game time
    };

    // period < 0: once.
    uint64_t Add(std::function<void()> fn, double delay, double period, Options options);
    void Cancel(uint64_t id);
    // Every call of an owner, or only those with the given name.
    void CancelOwner(Handle owner);
    void CancelOwner(Handle owner, std::string_view name);
    bool IsPending(uint64_t id) const;
    bool HasOwner(Handle owner) const;
    bool HasOwner(Handle owner, std::string_view name) const;
    size_t PendingCount() const;

    // Runs every call that is due at the given clocks, in due order.
    void RunDue(double now, double unscaledNow, uint64_t frame);

    // Steps for the end of this frame (after rendering). Added during the end-of-frame
    // pass itself, they run at the end of the next frame.
    void AtEndOfFrame(std::function<void()> fn, Handle owner = {});
    void RunEndOfFrame(uint64_t frame);

    void Clear();

  private:
    struct Entry {
        uint64_t id;
        uint64_t frameAdded;
        double due;
        double period;
        Handle owner;
        bool hasOwner;
        bool unscaled;
        bool cancelled;
        std::string name;
        std::function<void()> fn;
    };
    struct EndStep {
        uint64_t frameAdded;
        Handle owner;
        bool hasOwner;
        std::function<void()> fn;
    };
    std::vector<Entry> entries_;
    std::vector<EndStep> endSteps_;
    uint64_t nextId_ = 1;
    bool inEndOfFrame_ = false;
};

// One-shot timers for callers that are not components.
class Timers {
  public:
    // Calls fn after `delay` seconds of game time (or real time when unscaled).
    static uint64_t After(double delay, std::function<void()> fn, bool unscaled = false);
    static void Cancel(uint64_t id);
    // Runs fn at the end of the current frame.
    static void AtEndOfFrame(std::function<void()> fn);
};

}  // namespace rm
