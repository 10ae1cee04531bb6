#pragma once

#include "engine/core/Math.h"

namespace rm {

class RenderDevice;

// What a graphic needs to draw itself: the device and the map from the canvas's world
// space to the device's pixels (x right, y down). The map is affine: canvases are drawn
// flat, by an orthographic camera or straight onto the screen.
struct UIDrawContext {
    RenderDevice* device = nullptr;
    // device = (ax * x + bx * y + cx, ay * x + by * y + cy)
    float ax = 1, bx = 0, cx = 0;
    float ay = 0, by = -1, cy = 0;

    Vec2 ToDevice(Vec3 w) const { return {ax * w.x + bx * w.y + cx, ay * w.x + by * w.y + cy}; }
    // Device pixels per world unit along x (for crisp text).
    float PixelsPerUnit() const { return std::sqrt(ax * ax + ay * ay); }
};

}  // namespace rm
