#pragma once

#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace rm {

// Where a sprite lands on the target: its four corners in target pixels (x right, y down)
// in the order bottom-left, bottom-right, top-right, top-left of the sprite, and the part
// of the sprite they show (fractions from its bottom-left; a filled UI image shows less).
struct SpriteQuad {
    Vec2 corners[4];
    Rect uv{0, 0, 1, 1};
    bool flipX = false;
    bool flipY = false;
};

}  // namespace rm
