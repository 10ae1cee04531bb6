#pragma once

#include "engine/tween/TweenHandle.h"

namespace rm {

// Handle of one tween (or of a sequence, seen as a tween). See TweenHandle for the calls.
class Tween : public TweenHandle<Tween> {
  public:
    using TweenHandle::TweenHandle;
};

}  // namespace rm
