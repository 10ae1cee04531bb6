#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/time/Routine.h"

namespace rm {

// Keeps the started routines and resumes them when their wait is over.
class RoutineRunner {
  public:
    ~RoutineRunner();

    // Takes over a routine that has reached its first wait. Returns 0 when it already ended.
    uint64_t Start(Handle owner, Routine routine);
    void Stop(uint64_t id);
    void StopOwner(Handle owner);
    size_t CountOwner(Handle owner) const;
    size_t Count() const;

    // Resumes routines waiting for the next frame, for seconds or for a condition.
    void ResumeFrame(double now, double unscaledNow, uint64_t frame);
    // Resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame(uint64_t frame);
    void Clear();

  private:
    struct Entry {
        uint64_t id;
        Handle owner;
        Routine::Handle h;
        bool running = false;
        bool stopped = false;
    };
    void Resume(Entry& e);  // entries are heap-held so starts during a resume are safe
    void Compact();
    // A routine whose owner is gone ends here, without running on.
    bool EndIfOwnerDied(Entry& e);
    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    int depth_ = 0;  // > 0 while iterating; removal waits
};

}  // namespace rm
