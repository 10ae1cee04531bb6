#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SvgRasterizer.h"
#include "engine/io/Log.h"
#include "media/MediaFixture.h"
#include "support/TestDir.h"

namespace rm {
namespace {

namespace fs = std::filesystem;

// Art that declares more than 4096 pixels a side is refused; art within it is drawn, at a
// lower density where the screen would make its raster larger than that.
TEST(SvgRasterizerSize, RefusesHugeArtAndFitsTheRasterOfBigScreens) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vec2 size;
        float scale;
        int rasterW;  // 0: refused
    };
    const Case cases[] = {
        {{40, 20}, 0.5f, 20},       {{4096, 10}, 1, 4096},  // exactly at the cap
        {{4096, 10}, 4, 4096},                              // a dense screen: fitted, not refused
        {{2520, 10}, 2.133f, 4032},  // a background's height on a 4096-pixel screen
        {{4097, 10}, 0.5f, 0},       // declared over the cap, either side, at any scale
        {{10, 4097}, 1, 0},         {{24000, 24000}, 0.1f, 0},  // crashed the preload
        {{3e38f, 3e38f}, 1, 0},     {{nan, 10}, 1, 0},         {{inf, 10}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y << " at " << c.scale);
        auto problem = SvgRasterizer::SizeProblem(c.size);
        EXPECT_EQ(!problem, c.rasterW > 0) << problem.value_or("");
        if (problem) {
            EXPECT_NE(problem->find("more than 4096 a side"), std::string::npos);
        }
        char svg[256];
        std::snprintf(svg, sizeof svg,
                      "<svg xmlns='http://www.w3.org/2000/svg' width='%g' height='%g'>"
                      "<rect width='%g' height='%g' fill='#ff0000'/></svg>",
                      c.size.x, c.size.y, c.size.x, c.size.y);
        SDL_Surface* s = SvgRasterizer::RasterizeQuietly(svg, c.size, c.scale);
        if (c.rasterW == 0) {
            EXPECT_EQ(s, nullptr);
        } else {
            ASSERT_NE(s, nullptr) << SDL_GetError();
            EXPECT_EQ(s->w, c.rasterW);
            EXPECT_LE(s->h, SvgRasterizer::kMaxSide);
        }
        SDL_FreeSurface(s);
    }
}

// Art from a folder anyone can write to: each bad file becomes the placeholder with one line
// saying why, and nothing hangs, crashes or takes gigabytes.
class HostileArtTest : public test::MediaFixture {
  protected:
    void SetUp() override {
        MakeDevice(540, 960);  // art is drawn at half its own size
        fs::create_directories(dir_ / "sprites");
        saved_ = AssetPaths::Root();
        AssetPaths::SetRoot(dir_);
        Resources::ClearCache();
    }
    void TearDown() override {
        Resources::ClearCache();
        AssetPaths::SetRoot(saved_);
        MediaFixture::TearDown();
    }
    fs::path Sprite(const std::string& name) const { return dir_ / "sprites" / name; }
    void Put(const std::string& name, const std::string& text) const {
        std::ofstream(Sprite(name), std::ios::binary) << text;
    }
    // A PNG whose header claims w x h pixels (the rest is a real 2 x 2 image's).
    void PngClaiming(const std::string& name, uint32_t w, uint32_t h) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
        IMG_SavePNG(s, Sprite(name).c_str());
        SDL_FreeSurface(s);
        std::fstream f(Sprite(name), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(16);
        for (uint32_t v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8)
                f.put(static_cast<char>((v >> shift) & 0xff));
    }
    test::TestDir tmp_;
    fs::path dir_ = tmp_.Path(), saved_;
};

TEST_F(HostileArtTest, BadArtIsRefusedWithItsReason) {
    Put("fine.svg",
        "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
        "<rect width='40' height='20' fill='#ff0000'/></svg>");
    Put("huge.svg",
        "<svg xmlns='http://www.w3.org/2000/svg' width='24000' height='24000'>"
        "<rect width='24000' height='24000' fill='#ff0000'/></svg>");
    ASSERT_EQ(::mkfifo(Sprite("fifo.svg").c_str(), 0600), 0);
    fs::create_directory(Sprite("folder.svg"));
    Put("heavy.svg", "<svg width='10' height='10'/>");
    fs::resize_file(Sprite("heavy.svg"), 5u << 20);
    PngClaiming("small.png", 2, 2);
    PngClaiming("giant.png", 100000, 100000);
    Put("fake.png", "GIF89a and then some");

    const std::pair<const char*, const char*> cases[] = {
        {"huge", "the drawing is 24000 x 24000 pixels, more than 4096 a side"},
        {"fifo", "not a regular file (a FIFO)"},
        {"folder", "not a regular file (a directory)"},
        {"heavy", "too large (5242880 bytes; the limit is 4194304)"},
        {"giant", "is 100000 x 100000 pixels, more than 4096 a side"},
        {"fake", "is not a PNG"},
    };
    // Both bulk loads (the scenes' background load, the preload) meet the files first; each
    // bad one is then said once, whichever load finds it.
    LogCapture log;
    Resources::LoadInBackground(Resources::AllSpritePaths())->Wait();
    Resources::Preload(Resources::AllSpritePaths());
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Resources::TryLoadSprite(name), nullptr);
        EXPECT_EQ(Resources::LoadSprite(name), Resources::Placeholder());
        EXPECT_EQ(log.Count(std::string("\"") + name + "\""), 1)
            << testing::PrintToString(log.Lines());
        EXPECT_TRUE(log.Contains(reason)) << testing::PrintToString(log.Lines());
    }
    auto fine = Resources::TryLoadSprite("fine");
    ASSERT_TRUE(fine && fine->texture);
    EXPECT_EQ(fine->texture->width(), 20);
    auto small = Resources::TryLoadSprite("small");
    ASSERT_TRUE(small && small->texture);
    EXPECT_EQ(small->texture->width(), 2);
}

// Text resources (the forms' configuration among them) go through the same reader.
TEST_F(HostileArtTest, TextResourcesAreReadOnlyFromRegularFilesWithinTheirCap) {
    fs::create_directories(dir_ / "json");
    ASSERT_EQ(::mkfifo((dir_ / "json" / "fifo.json").c_str(), 0600), 0);
    std::ofstream(dir_ / "json" / "big.json") << "";
    fs::resize_file(dir_ / "json" / "big.json", 2u << 20);
    std::ofstream(dir_ / "json" / "fine.json") << "{\"ConfigInfo\": []}";
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("json/fifo"), std::nullopt);
    EXPECT_TRUE(log.Contains("not a regular file (a FIFO)")) << testing::PrintToString(log.Lines());
    EXPECT_EQ(Resources::LoadText("json\\big"), std::nullopt);
    EXPECT_TRUE(log.Contains("too large (2097152 bytes; the limit is 1048576)"));
    EXPECT_EQ(Resources::LoadText("json/fine"), "{\"ConfigInfo\": []}");
}

}  // namespace
}  // namespace rm
