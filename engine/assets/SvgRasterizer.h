#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace rm {

// SVG to pixels through SDL_image (nanosvg), at any scale of the drawing's own size.
class SvgRasterizer {
  public:
    // Largest side, in pixels, of a drawing and of its raster: a 4096-pixel screen's full
    // height, far below what would overflow or exhaust memory (a 24000-pixel side needs
    // 2.3 GB). A drawing that declares more is refused before anything is parsed or
    // allocated; one that is smaller but would be rasterised larger on a big screen is drawn
    // at the largest scale that fits, shown at the same size, a little less sharp.
    static constexpr int kMaxSide = 4096;

    // The drawing's size in its own pixels: the width and height attributes of the <svg>
    // element (plain numbers or "px"), else the viewBox's. Nullopt when neither is usable.
    static std::optional<Vec2> NaturalSize(std::string_view svg);
    // Why a drawing of `naturalSize` is refused ("the drawing is 24000 x 24000 pixels, more
    // than 4096 a side"); nullopt when it can be drawn.
    static std::optional<std::string> SizeProblem(Vec2 naturalSize);
    // `scale`, lowered where needed so that the raster is at most kMaxSide on a side.
    static float FitScale(Vec2 naturalSize, float scale);
    // An RGBA32 surface of round(size * FitScale(size, scale)) pixels (at least 1 x 1); the
    // caller frees it. Null (with a log line naming `what`) when the text does not parse or
    // the drawing is refused (SizeProblem).
    static SDL_Surface* Rasterize(std::string_view svg, Vec2 naturalSize, float scale,
                                  std::string_view what);
    // The same without a log line (safe on any thread); the reason is in SDL_GetError().
    static SDL_Surface* RasterizeQuietly(std::string_view svg, Vec2 naturalSize, float scale);

    // The raster's size in pixels, as RasterizeQuietly makes it (0 x 0 when refused).
    static Vec2 RasterSize(Vec2 naturalSize, float scale);
    // True when RasterizeRows can draw this drawing in parts: its <svg> element holds
    // nothing but its size and namespaces, and its size is its viewBox's (all of our art).
    static bool CanSplit(std::string_view svg);
    // Rows [y0, y1) of the raster RasterizeQuietly makes, drawn on their own: a big picture
    // can be drawn in bands on several threads at once. `pixels` (the caller frees it) holds
    // them from its row `top` on, in its first RasterSize().x columns; the rows around are
    // drawn only so that the band's edges come out as in the whole. The pixels are the whole
    // drawing's, but for curves that nanosvg flattens a little differently away from the
    // top (within its own quarter-pixel tolerance). Null pixels when the drawing cannot be
    // split (CanSplit) or the rows are outside the raster, with the reason in
    // SDL_GetError(); safe on any thread.
    struct Band {
        SDL_Surface* pixels = nullptr;
        int top = 0;
    };
    static Band RasterizeRows(std::string_view svg, Vec2 naturalSize, float scale, int y0, int y1);
};

}  // namespace rm
