#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace rm {

// SVG to pixels through SDL_image (nanosvg), at any scale of the drawing's own size.
class SvgRasterizer {
  public:
    // The drawing's size in its own pixels: the width and height attributes of the <svg>
    // element (plain numbers or "px"), else the viewBox's. Nullopt when neither is usable.
    static std::optional<Vec2> NaturalSize(std::string_view svg);
    // An RGBA32 surface of round(size * scale) pixels (at least 1 x 1); the caller frees
    // it. Null (with a log line naming `what`) when the text does not parse.
    static SDL_Surface* Rasterize(std::string_view svg, Vec2 naturalSize, float scale,
                                  std::string_view what);
    // The same without a log line (safe on any thread); the reason is in SDL_GetError().
    static SDL_Surface* RasterizeQuietly(std::string_view svg, Vec2 naturalSize, float scale);
};

}  // namespace rm
