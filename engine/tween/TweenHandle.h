#pragma once

#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenId.h"

namespace rm {

class Object;

// What Tween and Sequence handles share: a lightweight name of a tween in the world's
// tween manager, with chaining setters. Every call on a tween that has ended (completed,
// killed, its target gone) does nothing, so a kept handle is always safe to use.
// Self is the handle type the setters return, so chains keep their type.
template <class Self>
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : id_(id) {}
    TweenId id() const { return id_; }

    // Defaults: OutQuad for tweens, Linear for sequences.
    Self SetEase(Ease ease) const;
    // Waits this long before starting (once, not before every loop). Only before it starts.
    Self SetDelay(float seconds) const;
    // loops: total plays, -1 forever. Only before it starts.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // true: advances with real time, ignoring the time scale.
    Self SetUpdate(bool unscaledTime) const;
    // What Kill(target) and IsTweening match; the tween also ends when it dies.
    Self SetTarget(const Object* target) const;

    // Runs when it starts (after its delay), after each update, after each loop, and once
    // at the end of all loops (never for endless loops, unless completed).
    Self OnStart(std::function<void()> fn) const;
    Self OnUpdate(std::function<void()> fn) const;
    Self OnStepComplete(std::function<void()> fn) const;
    Self OnComplete(std::function<void()> fn) const;

    Self Pause() const;
    Self Play() const;
    // Stops it; with `complete` it first jumps to its end and runs OnComplete.
    void Kill(bool complete = false) const;
    // Jumps to the end (of the current loop when endless), runs OnComplete, and ends.
    void Complete() const;

    bool IsActive() const;
    // Active, not paused and not finished (a delayed tween is playing).
    bool IsPlaying() const;
    // One loop, or every loop (infinity when endless); the delay is not included.
    float Duration(bool includeLoops = true) const;
    // Time played, delay excluded; within the current loop when !includeLoops.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;

  protected:
    Self self() const { return static_cast<const Self&>(*this); }
    TweenId id_;
};

}  // namespace rm
