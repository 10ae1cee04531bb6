#pragma once

#include "engine/core/Math.h"

namespace rm {

// The primary pointer as game code polls it during a frame (a map camera dragging the
// map): the event system updates it when it delivers the frame's pointer events.
class Input {
  public:
    // Held down now.
    static bool GetPointer();
    // Went down / up during this frame's input step.
    static bool GetPointerDown();
    static bool GetPointerUp();
    // Screen pixels, origin bottom-left, y up.
    static Vec2 pointerPosition();
};

}  // namespace rm
