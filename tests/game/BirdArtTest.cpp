#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/AssetPaths.h"

namespace rm {
namespace {

// A bird kind as a colour-blind player or a grey-scale screen sees it: its mean
// luminance and its silhouette.
struct BirdLook {
    double luminance = 0;
    std::vector<uint8_t> mask;  // alpha > 50% per pixel
};

SDL_Surface* LoadRgba(const std::string& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return rgba;
}

BirdLook Look(int kind) {
    std::string base =
        (AssetPaths::Root() / "sprites/birds").string() + "/bird" + std::to_string(kind);
    SDL_Surface* body = LoadRgba(base + "_body.svg");
    SDL_Surface* eyes = LoadRgba(base + "_awake.svg");
    BirdLook look;
    if (!body || !eyes) return look;
    // The open eyes over the body, as a resting bird shows when its tree is complete.
    SDL_BlitSurface(eyes, nullptr, body, nullptr);
    double sum = 0;
    int count = 0;
    auto* px = static_cast<uint8_t*>(body->pixels);
    look.mask.resize(static_cast<size_t>(body->w * body->h));
    for (int y = 0; y < body->h; ++y)
        for (int x = 0; x < body->w; ++x) {
            uint8_t* p = px + y * body->pitch + x * 4;
            bool opaque = p[3] > 127;
            look.mask[static_cast<size_t>(y * body->w + x)] = opaque;
            if (!opaque) continue;
            sum += (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
            ++count;
        }
    look.luminance = count ? sum / count : 0;
    SDL_FreeSurface(body);
    SDL_FreeSurface(eyes);
    return look;
}

TEST(BirdArt, EveryTwoKindsDifferInGreyAndInShape) {
    std::array<BirdLook, 11> looks;
    for (int k = 1; k <= 10; ++k) {
        looks[k] = Look(k);
        ASSERT_FALSE(looks[k].mask.empty()) << "bird" << k;
    }
    for (int a = 1; a <= 10; ++a)
        for (int b = a + 1; b <= 10; ++b) {
            // Grey levels a phone screen shows clearly apart.
            EXPECT_GE(std::fabs(looks[a].luminance - looks[b].luminance), 0.05)
                << "bird" << a << " and bird" << b << " look alike in grey";
            // And a marking or outline of its own: the silhouettes differ by a few percent.
            ASSERT_EQ(looks[a].mask.size(), looks[b].mask.size());
            int both = 0, either = 0;
            for (size_t i = 0; i < looks[a].mask.size(); ++i) {
                both += looks[a].mask[i] && looks[b].mask[i];
                either += looks[a].mask[i] || looks[b].mask[i];
            }
            EXPECT_LT(static_cast<double>(both) / either, 0.97)
                << "bird" << a << " and bird" << b << " share one silhouette";
        }
}

}  // namespace
}  // namespace rm
