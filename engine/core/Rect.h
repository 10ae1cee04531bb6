/*
 * Stores one corner and a size, and derives the far edges, centre and containment from them, so
 * changing x or y moves the whole rectangle.
 */
#pragma once

#include "engine/core/Math.h"

namespace rm {

// An axis-aligned rectangle: x, y is the minimum corner (bottom-left, y up).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    // Edges count as inside: with x 0 and width 10, both 0 and 10 pass, so rectangles sharing a
    // border both contain its points.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // Compares the floats exactly, with no tolerance for rounding.
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace rm
