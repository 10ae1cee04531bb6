#pragma once

#include <vector>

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
    // `noise` (may be null, or of another size: worked out here then) is NoiseField of the
    // source's size, which every step of a dissolve shares.
    static void Dissolve(const SDL_Surface& src, SDL_Surface& dst, float threshold, float edgeWidth,
                         Color edge, const std::vector<float>* noise = nullptr);
    // Noise at the centre of each pixel of a w x h picture, row by row: the values Dissolve
    // compares with its threshold.
    static std::vector<float> NoiseField(int w, int h);
    // White, with the source's alpha: additive effects drawn through it stay inside the
    // sprite's shape.
    static void AlphaMask(const SDL_Surface& src, SDL_Surface& dst);

    // Smooth value noise in [0, 1) over the unit square (several octaves; the same for the
    // same point on every run).
    static float Noise(float u, float v);
};

}  // namespace rm
