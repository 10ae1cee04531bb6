/*
 * Makes altered copies of a surface's pixels on the CPU and supplies the noise that a dissolve
 * follows. Each effect is a small function run by ForEachPixel, which hides the surfaces' byte
 * order, so effects see only r, g, b, a. The noise is a layered value noise, evened out through a
 * table of quantiles that is built on first use. It depends only on the position, so every
 * threshold of a dissolve sees the same pattern and the holes only grow.
 */
#include "engine/render/PixelEffects.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rm {

namespace {

// A repeatable value in [0, 1) for a lattice point. The arithmetic is unsigned so that overflow
// wraps, and negative coordinates work too.
float Hash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

// Its slope is zero at 0 and 1, so neighbouring noise cells join without a crease.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

// Blends the hashes of the cell's four corners; adjacent cells share corners, which makes the
// noise continuous.
float ValueNoise(float x, float y) {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = Smooth(x - static_cast<float>(xi)), fy = Smooth(y - static_cast<float>(yi));
    float a = Hash(xi, yi), b = Hash(xi + 1, yi), c = Hash(xi, yi + 1), d = Hash(xi + 1, yi + 1);
    return Lerp(Lerp(a, b, fx), Lerp(c, d, fx), fy);
}

// Clamps before rounding, so callers may pass values out of range, such as a grey that went below
// zero. 0.5 becomes 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Where red, green, blue and alpha are in the four bytes of a 32-bit pixel of `format`.
struct Channels {
    int r, g, b, a;
    explicit Channels(const SDL_PixelFormat& format)
        : r(At(format.Rshift)), g(At(format.Gshift)), b(At(format.Bshift)), a(At(format.Ashift)) {}
    // ARGB8888 has red at shift 16: byte 2 on a little-endian machine, byte 1 on a big-endian one.
    static int At(int shift) { return SDL_BYTEORDER == SDL_LIL_ENDIAN ? shift / 8 : 3 - shift / 8; }
};

// Runs f(srcPixel, dstPixel, x, y) over 32-bit pixels row by row, each as the bytes
// (r, g, b, a) whatever the surfaces' order (RGBA32, or ARGB8888 as software textures are).
template <class F>
void ForEachPixel(const SDL_Surface& src, SDL_Surface& dst, F&& f) {
    // Only the area common to both surfaces is visited.
    int w = std::min(src.w, dst.w), h = std::min(src.h, dst.h);
    const Channels in(*src.format), out(*dst.format);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by the pitch, since a surface may pad them beyond four bytes a pixel.
        const uint8_t* s = static_cast<const uint8_t*>(src.pixels) + y * src.pitch;
        uint8_t* d = static_cast<uint8_t*>(dst.pixels) + y * dst.pitch;
        for (int x = 0; x < w; ++x, s += 4, d += 4) {
            const uint8_t rgba[4] = {s[in.r], s[in.g], s[in.b], s[in.a]};
            // Not initialised, so f must set all four channels.
            uint8_t made[4];
            f(rgba, made, x, y);
            d[out.r] = made[0];
            d[out.g] = made[1];
            d[out.b] = made[2];
            d[out.a] = made[3];
        }
    }
}

// The weights add up to 1, so the sum keeps the range of a single layer. The offsets keep the
// layers' lattices from lining up at the origin.
float RawNoise(float u, float v) {
    return ValueNoise(u * 6, v * 6) * 0.57f + ValueNoise(u * 13 + 17, v * 13 + 5) * 0.29f +
           ValueNoise(u * 29 + 3, v * 29 + 11) * 0.14f;
}

// Quantiles of the raw noise over the unit square: mapping a value to its rank makes the
// result uniform, so a dissolve threshold of 0.3 removes about 30% of the pixels.
const std::vector<float>& Quantiles() {
    // A function-local static, sorted once and shared by all later calls.
    static const std::vector<float> q = [] {
        constexpr int kGrid = 128, kSteps = 256;
        std::vector<float> all;
        all.reserve(kGrid * kGrid);
        for (int y = 0; y < kGrid; ++y)
            for (int x = 0; x < kGrid; ++x)
                all.push_back(RawNoise((x + 0.5f) / kGrid, (y + 0.5f) / kGrid));
        std::sort(all.begin(), all.end());
        std::vector<float> out(kSteps + 1);
        // Takes every 64th of the 16384 sorted samples, 257 in all; the last index is held to the
        // end of the array.
        for (int i = 0; i <= kSteps; ++i)
            out[i] = all[std::min<size_t>(all.size() - 1, i * all.size() / kSteps)];
        return out;
    }();
    return q;
}

}  // namespace

float PixelEffects::Noise(float u, float v) {
    const auto& q = Quantiles();
    float n = RawNoise(u, v);
    auto it = std::upper_bound(q.begin(), q.end(), n);
    if (it == q.begin()) return 0;
    if (it == q.end()) return 0.9999f;
    // q[i] <= n < q[i + 1] holds here, so both neighbours exist. A value midway between entries 64
    // and 65 gives 64.5 / 256, about 0.252.
    size_t i = static_cast<size_t>(it - q.begin()) - 1;
    float lo = q[i], hi = q[i + 1];
    float f = hi > lo ? (n - lo) / (hi - lo) : 0;
    float steps = static_cast<float>(q.size() - 1);
    // Staying below 1 lets a threshold of 1 remove every pixel.
    return std::clamp((static_cast<float>(i) + f) / steps, 0.0f, 0.9999f);
}

void PixelEffects::Grey(const SDL_Surface& src, SDL_Surface& dst, float amount, float subtract) {
    amount = Clamp01(amount);
    subtract = Clamp01(subtract);
    ForEachPixel(src, dst, [&](const uint8_t* s, uint8_t* d, int, int) {
        float r = s[0] / 255.0f, g = s[1] / 255.0f, b = s[2] / 255.0f;
        float l = 0.299f * r + 0.587f * g + 0.114f * b;
        // The subtraction comes after the mix: pure red at amount 1 and subtract 0.1 gives 0.299 -
        // 0.1, stored as 51.
        d[0] = Byte(Lerp(r, l, amount) - subtract);
        d[1] = Byte(Lerp(g, l, amount) - subtract);
        d[2] = Byte(Lerp(b, l, amount) - subtract);
        d[3] = s[3];
    });
}

// Row by row, w * h values sampled at pixel centres, so the pattern stretches with the image. A
// size of zero or less gives an empty field.
std::vector<float> PixelEffects::NoiseField(int w, int h) {
    std::vector<float> field(static_cast<size_t>(std::max(0, w)) *
                             static_cast<size_t>(std::max(0, h)));
    float fw = w > 0 ? 1.0f / static_cast<float>(w) : 0;
    float fh = h > 0 ? 1.0f / static_cast<float>(h) : 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            field[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                Noise((static_cast<float>(x) + 0.5f) * fw, (static_cast<float>(y) + 0.5f) * fh);
    return field;
}

void PixelEffects::Dissolve(const SDL_Surface& src, SDL_Surface& dst, float threshold,
                            float edgeWidth, Color edge, const std::vector<float>* noise) {
    std::vector<float> own;
    // A field of the wrong size would be indexed wrongly, so it is replaced by one made here;
    // `own` is declared outside the block to outlive it.
    if (!noise || noise->size() != static_cast<size_t>(src.w) * static_cast<size_t>(src.h)) {
        own = NoiseField(src.w, src.h);
        noise = &own;
    }
    const float* field = noise->data();
    ForEachPixel(src, dst, [&](const uint8_t* s, uint8_t* d, int x, int y) {
        float n =
            field[static_cast<size_t>(y) * static_cast<size_t>(src.w) + static_cast<size_t>(x)];
        if (n < threshold) {
            d[0] = d[1] = d[2] = d[3] = 0;
            return;
        }
        // The rim is 1 at the edge and falls to 0 at edgeWidth above the threshold. With threshold
        // 0.3, width 0.1 and noise 0.35 it is 0.5, and the factor below makes that 75% edge
        // colour. An untouched sprite (threshold 0) gets no rim.
        float rim = threshold > 0 && edgeWidth > 0 ? 1 - (n - threshold) / edgeWidth : 0;
        if (rim > 0) {
            float k = Clamp01(rim * 1.5f);
            d[0] = Byte(Lerp(s[0] / 255.0f, edge.r, k));
            d[1] = Byte(Lerp(s[1] / 255.0f, edge.g, k));
            d[2] = Byte(Lerp(s[2] / 255.0f, edge.b, k));
        } else {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
        // The rim keeps the source's alpha, so it never glows outside the sprite's shape.
        d[3] = s[3];
    });
}

void PixelEffects::AlphaMask(const SDL_Surface& src, SDL_Surface& dst) {
    ForEachPixel(src, dst, [](const uint8_t* s, uint8_t* d, int, int) {
        d[0] = d[1] = d[2] = 255;
        d[3] = s[3];
    });
}

}  // namespace rm
