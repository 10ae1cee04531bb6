#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace rm {

// A rectangle of a texture with a pivot, sized in design pixels (1 world unit = 100).
// The texture may be rasterised at a higher density than the design size (crisp on dense
// screens): `rect` is in texture pixels, `size` in design pixels.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    float rx = 0, ry = 0, rw = 0, rh = 0;  // source rectangle in texture pixels
    Vec2 size;                             // design pixels (native size)
    Vec2 pivot{0.5f, 0.5f};                // 0..1 from the bottom-left
    float pixelsPerUnit = 100;             // design pixels per world unit

    Vec2 worldSize() const { return size / pixelsPerUnit; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace rm
