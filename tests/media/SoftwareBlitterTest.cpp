#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/SoftwareBlitter.h"
#include "engine/render/Texture.h"

namespace rm {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Pixels = std::unique_ptr<SDL_Surface, SurfaceFree>;

// An 8 x 6 texture of distinct colours whose alpha runs 0, 80, 160, 255 along diagonals, so
// rows start and end on transparent texels at different columns.
std::shared_ptr<Texture> Pattern(RenderDevice& device) {
    Pixels s(SDL_CreateRGBSurfaceWithFormat(0, 8, 6, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
            const uint8_t alpha[4] = {0, 80, 160, 255};
            p[0] = static_cast<uint8_t>(30 * x);
            p[1] = static_cast<uint8_t>(40 * y);
            p[2] = static_cast<uint8_t>(200 - 20 * x);
            p[3] = alpha[(x + y) % 4];
        }
    return device.CreateTexture(s.get(), true);
}

// 12 x 6 with what sprites are mostly made of: opaque runs (copied rather than blended)
// that meet soft and clear texels on either side or end at the texture's edge, a soft row
// and a clear one. The cases read its left eight columns, or its right ones.
std::shared_ptr<Texture> Blocky(RenderDevice& device) {
    Pixels s(SDL_CreateRGBSurfaceWithFormat(0, 12, 6, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) {
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
            p[0] = static_cast<uint8_t>(20 * x + 10);
            p[1] = static_cast<uint8_t>(200 - 30 * y);
            p[2] = static_cast<uint8_t>(60 + 15 * x);
            const int alpha[6] = {
                20 * x, x < 2 ? 128 : 255, 255, x >= 3 && x < 11 ? 255 : 0, x < 10 ? 255 : 0, 0};
            p[3] = static_cast<uint8_t>(alpha[y]);
        }
    return device.CreateTexture(s.get(), true);
}

struct BlitCase {
    const char* name;
    float x, y, w, h;      // target pixels, y down
    float sx, sy, sw, sh;  // source texels; negative sizes mirror
    Color tint;
    SDL_Rect clip;  // w 0: none
};

// The headless screen is drawn by our own blitter, a render target by SDL's software
// renderer: the same upright rectangles must come out the same on both. A clip keeps the
// pixels inside it as they are unclipped (SDL's own clipped stretch rescales what is left,
// so the reference is drawn unclipped).
TEST(SoftwareBlitterTest, UprightRectanglesMatchSdlsSoftwareRenderer) {
    const BlitCase cases[] = {
        {"native at a fraction", 10.6f, 7.3f, 8, 6, 0, 0, 8, 6, Color::White(), {}},
        {"scaled up", 3.2f, 4.9f, 20, 15, 0, 0, 8, 6, Color::White(), {}},
        {"scaled up a little, tinted", 6.7f, 3.4f, 9, 7, 0, 0, 8, 6, Color(1, 1, 1, 0.6f), {}},
        {"scaled down", 4.4f, 3.1f, 5, 4, 0, 0, 8, 6, Color::White(), {}},
        {"tinted and faded", 5, 5, 8, 6, 0, 0, 8, 6, Color(1, 0.4f, 0.7f, 0.5f), {}},
        {"mirrored across", 12.5f, 2, 24, 18, 8, 0, -8, 6, Color::White(), {}},
        {"part, upside down", 1, 1, 12, 9, 2, 4, 4, -3, Color(0.5f, 1, 1, 1), {}},
        {"over the top-left edge", -3.5f, -2.2f, 8, 6, 0, 0, 8, 6, Color::White(), {}},
        {"clipped", 2, 2, 24, 18, 0, 0, 8, 6, Color::White(), {6, 5, 10, 9}},
        {"native, mirrored", 9, 8, 8, 6, 8, 0, -8, 6, Color::White(), {}},
        {"native, tinted opaque", 9, 8, 8, 6, 0, 0, 8, 6, Color(0.5f, 0.8f, 0.3f, 1), {}},
        {"native, mirrored and tinted", 9, 8, 8, 6, 8, 0, -8, 6, Color(0.9f, 0.2f, 1, 1), {}},
        {"native, cut by a clip", 9, 8, 8, 6, 0, 0, 8, 6, Color::White(), {12, 0, 3, 30}},
        {"native, the right part", 9, 8, 8, 6, 4, 0, 8, 6, Color::White(), {}},
        {"native, the right part mirrored", 9, 8, 8, 6, 12, 0, -8, 6, Color::White(), {}},
        {"native, the right part tinted", 9, 8, 8, 6, 4, 0, 8, 6, Color(0.3f, 1, 0.6f, 1), {}},
    };
    constexpr int W = 40, H = 30;
    auto device = RenderDevice::CreateHeadless(W, H);
    ASSERT_TRUE(device);
    auto target = device->CreateRenderTarget(W, H);
    ASSERT_TRUE(target);
    const Color back(0.2f, 0.3f, 0.4f, 1);
    for (const auto& texture : {Pattern(*device), Blocky(*device)})
        for (const BlitCase& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(texture);
            const Vec2 corners[4] = {
                {c.x, c.y + c.h}, {c.x + c.w, c.y + c.h}, {c.x + c.w, c.y}, {c.x, c.y}};
            Pixels drawn[2];
            for (int i = 0; i < 2; ++i) {
                device->SetTarget(i == 0 ? nullptr : target.get());
                device->SetClip(0, 0, 0, 0);
                device->FillRect(0, 0, W, H, back);
                if (i == 0) device->SetClip(c.clip.x, c.clip.y, c.clip.w, c.clip.h);
                device->DrawQuad(texture.get(), corners, c.sx, c.sy, c.sw, c.sh, c.tint);
                drawn[i].reset(device->ReadPixels());
                ASSERT_TRUE(drawn[i]);
            }
            device->SetClip(0, 0, 0, 0);
            device->SetTarget(nullptr);
            int differing = 0, changed = 0;
            std::string first;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    auto* a = static_cast<uint8_t*>(drawn[0]->pixels) + y * drawn[0]->pitch + 4 * x;
                    const uint8_t* b =
                        static_cast<uint8_t*>(drawn[1]->pixels) + y * drawn[1]->pitch + 4 * x;
                    SDL_Point p{x, y};
                    const uint8_t backBytes[3] = {51, 77, 102};
                    if (c.clip.w > 0 && !SDL_PointInRect(&p, &c.clip)) b = backBytes;
                    int d = 0;
                    for (int k = 0; k < 3; ++k)
                        d = std::max(d, std::abs(a[k] - b[k]));
                    if (a[0] != 51 || a[1] != 77 || a[2] != 102) ++changed;
                    if (d > 2 && differing++ == 0)
                        first = std::to_string(x) + "," + std::to_string(y);
                }
            EXPECT_EQ(differing, 0) << "first at " << first;
            EXPECT_GT(changed, 0) << "nothing was drawn";
        }
}

// SDL's software blend of one pixel over another (BlitRGBtoRGBPixelAlpha), with its colour
// and alpha modulation first: what a turned sprite's pixels must come to.
uint32_t SdlOver(uint32_t s, uint32_t d, SDL_Color tint) {
    if ((s >> 24) == 0) return d;
    auto mod = [](uint32_t c, uint32_t t) { return c * t / 255; };
    uint32_t a = mod(s >> 24, tint.a), r = mod((s >> 16) & 0xff, tint.r),
             g = mod((s >> 8) & 0xff, tint.g), b = mod(s & 0xff, tint.b);
    if (a == 255) return (a << 24) | (r << 16) | (g << 8) | b;
    auto mix = [a](int sc, int dc) {
        return static_cast<uint32_t>(dc + (((sc - dc) * int(a)) >> 8));
    };
    uint32_t da = a + (((d >> 24) * (255 - a)) >> 8);
    return (da << 24) | (mix(int(r), int((d >> 16) & 0xff)) << 16) |
           (mix(int(g), int((d >> 8) & 0xff)) << 8) | mix(int(b), int(d & 0xff));
}

// A quarter turn reads each texel on exactly one pixel, so every pixel can be checked
// against SDL's blend: texels of every alpha (clear, soft, opaque) over pixels of every
// alpha, four at a time and the odd ones at a row's end, plain and under colours. Given the
// rows' coloured spans, the blitter skips what reads only clear texels: a texture coloured all
// over, and one clear but for a small patch (a bird's eye on its own layer), come out the same.
TEST(SoftwareBlitterTest, TurnedRectanglesBlendAsSdlDoes) {
    constexpr int TW = 40, TH = 23, W = 64, H = 48;
    Pixels target(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(target);
    uint32_t seed = 7;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (bool patch : {false, true}) {
        SCOPED_TRACE(patch ? "a small patch" : "coloured all over");
        Pixels source(SDL_CreateRGBSurfaceWithFormat(0, TW, TH, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(source);
        auto texel = [&](int x, int y) -> uint32_t& {
            return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(source->pixels) +
                                               y * source->pitch)[x];
        };
        std::vector<uint16_t> spans(2 * TH);
        for (int y = 0; y < TH; ++y) {
            int first = TW, end = 0;
            for (int x = 0; x < TW; ++x) {
                const uint32_t pick = next() >> 8, kinds[4] = {0, 255, (pick >> 8) & 0xff, 255};
                const bool inside = !patch || (x >= 21 && x < 27 && y >= 8 && y < 13);
                texel(x, y) = inside ? (kinds[pick % 4] << 24) | (next() >> 8) : 0;
                if (texel(x, y) >> 24) {
                    first = std::min(first, x);
                    end = x + 1;
                }
            }
            spans[2 * y] = static_cast<uint16_t>(end > first ? first : 0);
            spans[2 * y + 1] = static_cast<uint16_t>(end > first ? end : 0);
        }
        const SDL_Color tints[] = {
            {255, 255, 255, 255}, {200, 90, 30, 255}, {255, 255, 255, 140}, {120, 250, 60, 0}};
        for (const SDL_Color& tint : tints) {
            SCOPED_TRACE(std::to_string(tint.r) + "," + std::to_string(tint.g) + "," +
                         std::to_string(tint.b) + "," + std::to_string(tint.a));
            std::vector<uint32_t> before(W * H);
            for (uint32_t& p : before)
                p = next();
            std::memcpy(target->pixels, before.data(), before.size() * 4);
            // Texel (tx, ty) lands on pixel (50 - ty - 1, 4 + tx): the texture's rows run down.
            SoftwareBlitter::Quad q;
            q.origin = {50, 4};
            q.right = {0, TW};
            q.down = {-TH, 0};
            q.uvOrigin = {0, 0};
            q.uvRight = {TW, 0};
            q.uvDown = {0, TH};
            q.tint = tint;
            ASSERT_TRUE(
                SoftwareBlitter::Draw(target.get(), {0, 0, W, H}, source.get(), q, spans.data()));
            int wrong = 0;
            std::string first;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const int tx = y - 4, ty = 49 - x;
                    const uint32_t d = before[y * W + x];
                    const bool covered = tx >= 0 && tx < TW && ty >= 0 && ty < TH;
                    const uint32_t want = covered ? SdlOver(texel(tx, ty), d, tint) : d;
                    const uint32_t got = static_cast<uint32_t*>(target->pixels)[y * W + x];
                    if (got != want && wrong++ == 0)
                        first = std::to_string(x) + "," + std::to_string(y);
                }
            EXPECT_EQ(wrong, 0) << "first at " << first;
        }
    }
}

}  // namespace
}  // namespace rm
