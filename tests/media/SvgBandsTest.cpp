#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/SvgRasterizer.h"
#include "engine/io/RegularFile.h"

namespace rm {
namespace {

std::string Art(const std::string& path) {
    auto r = ReadRegularFile(AssetPaths::Root() / "sprites" / (path + ".svg"), 1 << 22);
    EXPECT_TRUE(r.ok()) << path;
    return r.content;
}

// How far a banded raster is from the whole one: bytes that differ at all, and by more than a
// quarter of full scale (a visible change of an edge).
struct Difference {
    long any = 0, large = 0;
};

Difference Compare(const SDL_Surface& whole, const std::string& svg, Vec2 size, float scale,
                   int bands) {
    Difference d;
    const int h = whole.h;
    for (int b = 0; b < bands; ++b) {
        const int y0 = h * b / bands, y1 = h * (b + 1) / bands;
        SvgRasterizer::Band band = SvgRasterizer::RasterizeRows(svg, size, scale, y0, y1);
        EXPECT_TRUE(band.pixels) << SDL_GetError();
        if (!band.pixels) return {-1, -1};
        EXPECT_GE(band.pixels->w, whole.w);
        for (int y = y0; y < y1; ++y) {
            auto* a = static_cast<const uint8_t*>(whole.pixels) + y * whole.pitch;
            auto* c = static_cast<const uint8_t*>(band.pixels->pixels) +
                      (y - y0 + band.top) * band.pixels->pitch;
            for (int x = 0; x < whole.w * 4; ++x) {
                const int diff = std::abs(a[x] - c[x]);
                d.any += diff != 0;
                d.large += diff > 64;
            }
        }
        SDL_FreeSurface(band.pixels);
    }
    return d;
}

// Bands of the game's big pictures at the screen sizes of phones give the whole raster's
// pixels but for a few antialiased edge pixels of curves (nanosvg flattens them within its
// own tolerance, a little differently away from the top); nothing visible moves.
TEST(SvgBands, BandsOfBigArtMatchTheWholeRaster) {
    struct Case {
        const char* path;
        float scale;
        int bands;
    } cases[] = {
        {"icons/ui_startBg", 1.0f, 8},
        {"icons/ui_startBg", 0.5f, 3},
        {"icons/ui_startBg", 1170.0f / 1080, 9},
        {"icons/ui_loadingBg", 1.0f, 8},
        {"map/treetop", 1.0f, 5},
        {"map/roots", 0.75f, 4},
        {"bg/bg_black", 4.0f / 3, 7},
        {"birds/bird1_body", 1.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(c.scale));
        const std::string svg = Art(c.path);
        ASSERT_TRUE(SvgRasterizer::CanSplit(svg));
        const Vec2 size = *SvgRasterizer::NaturalSize(svg);
        SDL_Surface* whole = SvgRasterizer::RasterizeQuietly(svg, size, c.scale);
        ASSERT_TRUE(whole);
        const Vec2 raster = SvgRasterizer::RasterSize(size, c.scale);
        EXPECT_EQ(raster.x, whole->w);
        EXPECT_EQ(raster.y, whole->h);
        Difference d = Compare(*whole, svg, size, c.scale, c.bands);
        const long bytes = 4L * whole->w * whole->h;
        EXPECT_LE(d.any, bytes / 500) << d.any << " of " << bytes << " bytes differ";
        EXPECT_LE(d.large, bytes / 20000) << d.large << " bytes differ by more than 64";
        SDL_FreeSurface(whole);
    }
}

TEST(SvgBands, OnlyDrawingsPlacedByTheirSizeAloneAreSplit) {
    const char* rect = "<rect width='10' height='10' fill='red'/></svg>";
    struct Case {
        const char* root;
        bool splits;
    } cases[] = {
        {"<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50' viewBox='0 0 100 50'>",
         true},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"100\" height=\"50\" "
         "viewBox=\"-10,-5,100,50\">",
         true},
        // Scaled by the viewBox, placed by an aspect rule, or no viewBox at all.
        {"<svg width='200' height='100' viewBox='0 0 100 50'>", false},
        {"<svg width='100' height='50' viewBox='0 0 100 50' preserveAspectRatio='none'>", false},
        {"<svg width='100' height='50'>", false},
        {"<svg width='100' height='50' viewBox='0 0 100'>", false},
        {"no drawing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        EXPECT_EQ(SvgRasterizer::CanSplit(std::string(c.root) + rect), c.splits);
    }
    // Rows outside the raster, and drawings that cannot be split, give no band and say why.
    const std::string ok = std::string(cases[0].root) + rect;
    for (auto [y0, y1] : {std::pair{-1, 10}, {0, 51}, {20, 20}, {30, 10}}) {
        SvgRasterizer::Band b = SvgRasterizer::RasterizeRows(ok, {100, 50}, 1.0f, y0, y1);
        EXPECT_FALSE(b.pixels) << y0 << ".." << y1;
        EXPECT_NE(std::string(SDL_GetError()), "");
    }
    EXPECT_FALSE(
        SvgRasterizer::RasterizeRows(std::string(cases[2].root) + rect, {200, 100}, 1.0f, 0, 10)
            .pixels);
}

}  // namespace
}  // namespace rm
