#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/FrameSystem.h"

namespace rm {

class Object;

// Owns every running tween and sequence; the world advances it once per frame. Game code
// makes tweens with the DO* functions (engine/tween/Tweens.h) and steers them through the
// Tween and Sequence handles those return.
class TweenManager : public FrameSystem {
  public:
    // The running world's manager, installed in the world on first use.
    static TweenManager& Current();

    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances running tweens. Tweens made during `frame` start advancing the frame after.
    void Update(double deltaTime, double unscaledDeltaTime, uint64_t frame) override;
    // Kills everything without callbacks.
    void Clear() override;
    // Running tweens and sequences (nested ones are counted with their sequence).
    size_t ActiveCount() const;

    // Seeds the generator that shakes draw from, so a replay shakes the same way.
    void Seed(uint32_t seed);

    // Kills the tweens of a target (and the sequences given it with SetTarget); with
    // `complete` they first jump to their end and run their OnComplete. A game object as
    // target also stands for its components (its transform, its sprite). Returns how many.
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    // True while a tween or sequence of the target is alive (delayed or paused included).
    bool IsTweening(const Object* target) const;

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace rm
