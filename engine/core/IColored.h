#pragma once

#include "engine/core/Math.h"

namespace rm {

// Anything with a tint colour (sprites, images, texts); colour tweens work on it.
class IColored {
  public:
    virtual ~IColored() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color c) = 0;
};

}  // namespace rm
