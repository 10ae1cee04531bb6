#pragma once

#include <cstdint>

namespace rm {

// A part of every frame that lives in a layer above the world (the tweens). The world owns
// it, advances it at its place in the frame and clears it at shutdown, without knowing
// what it is.
class FrameSystem {
  public:
    virtual ~FrameSystem() = default;
    virtual void Update(double deltaTime, double unscaledDeltaTime, uint64_t frame) = 0;
    // Ends everything it runs, without callbacks.
    virtual void Clear() = 0;
};

}  // namespace rm
