#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/time/OwnerId.h"
#include "engine/time/Routine.h"

namespace rm {

// Keeps the started routines and resumes them when their wait is over. Starting and
// stopping a routine, or all of an owner's, costs no scan of the others.
class RoutineRunner {
  public:
    ~RoutineRunner();

    // How owners are; without it every owner counts as live. A paused owner's routines
    // wait; a gone owner's end without running on.
    void SetOwnerState(OwnerStateFn fn) { ownerState_ = fn; }

    // Runs the routine up to its first wait and keeps it. Returns 0 when it already ended.
    uint64_t Start(OwnerId owner, Routine routine);
    void Stop(uint64_t id);
    void StopOwner(OwnerId owner);
    size_t CountOwner(OwnerId owner) const;
    size_t Count() const;

    // Resumes routines waiting for the next frame, for seconds or for a condition.
    void ResumeFrame(double now, double unscaledNow, uint64_t frame);
    // Resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame(uint64_t frame);
    void Clear();

  private:
    struct Entry {
        uint64_t id;
        OwnerId owner;
        Routine::Handle h;
        bool running = false;
        bool stopped = false;
    };
    void Resume(Entry& e);  // entries are heap-held so starts during a resume are safe
    void StopEntry(Entry& e);
    void Compact();
    // A routine whose owner is gone ends here; one whose owner is paused waits.
    bool Skip(Entry& e);
    OwnerState StateOf(OwnerId owner) const;

    std::vector<std::unique_ptr<Entry>> entries_;  // in start order
    std::unordered_map<uint64_t, Entry*> byId_;
    std::unordered_map<uint64_t, std::vector<Entry*>> byOwner_;
    OwnerStateFn ownerState_ = nullptr;
    uint64_t nextId_ = 1;
    int depth_ = 0;  // > 0 while iterating; removal waits
    bool anyStopped_ = false;
};

}  // namespace rm
