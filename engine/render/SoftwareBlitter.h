#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace rm {

// Draws a tinted, alpha-blended texture rectangle straight into a 32-bit ARGB surface.
//
// SDL's software renderer blends a tinted sprite through its generic per-pixel blitters and
// rotates by making a rotated copy of the texture every draw; a frame of a few hundred sprites
// then costs 15 ms. This does the same in one pass over the covered pixels, sampling the
// source at each target pixel's centre through the rectangle's affine map. Sources are in the
// target's own format (ARGB8888: software textures are kept so), so texels are never
// reordered on the way.
//
// Results match SDL's to within a unit or two per channel: the same blend arithmetic and,
// for upright rectangles, the same texels on the same pixels. Turned rectangles come out
// sharper than SDL's, whose rotated copy is resampled twice.
class SoftwareBlitter {
  public:
    // The rectangle seen from its top-left corner: `origin` in target pixels (y down),
    // `right` and `down` its edges. Texture coordinates (texels of `source`, y down) at the
    // origin and one step along each edge.
    struct Quad {
        Vec2 origin, right, down;
        Vec2 uvOrigin, uvRight, uvDown;
        SDL_Color tint{255, 255, 255, 255};
    };

    // Where a source (ARGB8888) is fully opaque: per row, runs of columns [first, end) long
    // enough to be worth copying. Found once per texture; an opaque run drawn 1:1 is a copy
    // (with the colour applied) and only the pixels around it are blended.
    struct OpaqueRuns {
        std::vector<uint32_t> rowStart;  // row y's runs are runs[rowStart[y] .. rowStart[y + 1])
        std::vector<uint16_t> runs;      // first, end pairs, left to right
    };
    static OpaqueRuns FindOpaqueRuns(const SDL_Surface& source);
    static constexpr int kMinOpaqueRun = 8;

    // Fills `rect` (cut to the target) with one colour, no blending. SDL's own fill
    // writes past the caches, so the sprites drawn next would find none of the frame there.
    static bool Fill(SDL_Surface* target, const SDL_Rect& rect, SDL_Color c);
    // An upright copy of the texels `src` onto the pixels `dst`, scaled to fit and mirrored
    // after scaling, with the texel picks of SDL's nearest-neighbour blits (the i-th pixel
    // from the rectangle's own edge reads at (i + 1/2) steps of a 16.16 step truncated as
    // SDL truncates it, however the rectangle is clipped). False when the surfaces are of a kind
    // this does not handle.
    static bool DrawUpright(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* source,
                            const SDL_Rect& dst, const SDL_Rect& src, bool flipX, bool flipY,
                            SDL_Color tint, const uint16_t* rowSpans = nullptr,
                            const OpaqueRuns* opaque = nullptr);
    // False (and nothing drawn) when the surfaces are of a kind this does not handle.
    // `rowSpans` (may be null): per source row, the columns [first, end) that hold any
    // colour (see Texture::rowSpans).
    static bool Draw(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* source,
                     const Quad& q, const uint16_t* rowSpans = nullptr,
                     const OpaqueRuns* opaque = nullptr);
};

}  // namespace rm
