#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace rm::test {

// Compares a rendered image with tests/media/golden/<name>.png: a pixel differs when a
// channel is off by more than `tolerance`; at most `maxFraction` of the pixels may differ.
// ROOSTMERE_UPDATE_GOLDEN=1 writes the image as the new golden instead. A failing image is
// kept as golden-out/<name>.png in the working folder for a look.
inline void ExpectGolden(SDL_Surface* actual, const std::string& name, int tolerance = 4,
                         double maxFraction = 0.005) {
    ASSERT_NE(actual, nullptr);
    namespace fs = std::filesystem;
    fs::path golden = fs::path(ROOSTMERE_SOURCE_DIR) / "tests/media/golden" / (name + ".png");
    const char* update = std::getenv("ROOSTMERE_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        fs::create_directories(golden.parent_path());
        ASSERT_EQ(IMG_SavePNG(actual, golden.string().c_str()), 0) << IMG_GetError();
        return;
    }
    SDL_Surface* raw = IMG_Load(golden.string().c_str());
    ASSERT_NE(raw, nullptr) << "no golden " << golden
                            << " (run with ROOSTMERE_UPDATE_GOLDEN=1 to make it)";
    SDL_Surface* want = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    SDL_Surface* got = SDL_ConvertSurfaceFormat(actual, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_TRUE(want && got);
    EXPECT_EQ(want->w, got->w);
    EXPECT_EQ(want->h, got->h);
    long differing = 0, worst = 0;
    if (want->w == got->w && want->h == got->h) {
        for (int y = 0; y < got->h; ++y) {
            auto* a = static_cast<const uint8_t*>(got->pixels) + y * got->pitch;
            auto* b = static_cast<const uint8_t*>(want->pixels) + y * want->pitch;
            for (int x = 0; x < got->w * 4; x += 4) {
                int d = 0;
                for (int c = 0; c < 4; ++c)
                    d = std::max(d, std::abs(int(a[x + c]) - int(b[x + c])));
                worst = std::max<long>(worst, d);
                if (d > tolerance) ++differing;
            }
        }
        double fraction = double(differing) / double(got->w * got->h);
        EXPECT_LE(fraction, maxFraction)
            << name << ": " << differing << " pixels differ (worst channel difference " << worst
            << "); see golden-out/" << name << ".png";
        if (fraction > maxFraction) {
            fs::create_directories("golden-out");
            IMG_SavePNG(got, ("golden-out/" + name + ".png").c_str());
        }
    }
    SDL_FreeSurface(want);
    SDL_FreeSurface(got);
}

}  // namespace rm::test
