#pragma once

#include "engine/core/Math.h"

struct SDL_Surface;

namespace rm {

// The per-pixel passes behind the material effects that SDL_Renderer cannot do by itself.
// Each reads a 32-bit surface with alpha (RGBA32, or ARGB8888 as software textures are) and
// writes another of the same size.
class PixelEffects {
  public:
    // Colours moved `amount` of the way to their luminance, then `subtract` taken off every
    // channel (clamped at 0). Alpha is kept.
    static void Grey(const SDL_Surface& src, SDL_Surface& dst, float amount, float subtract);
    // Pixels whose noise value is below `threshold` become transparent; those within
    // `edgeWidth` above it are coloured `edge` (a glowing rim). Alpha elsewhere is kept.
    static void Dissolve(const SDL_Surface& src, SDL_Surface& dst, float threshold, float edgeWidth,
                         Color edge);
    // White, with the source's alpha: additive effects drawn through it stay inside the
    // sprite's shape.
    static void AlphaMask(const SDL_Surface& src, SDL_Surface& dst);

    // Smooth value noise in [0, 1) over the unit square (several octaves; the same for the
    // same point on every run).
    static float Noise(float u, float v);
};

}  // namespace rm
