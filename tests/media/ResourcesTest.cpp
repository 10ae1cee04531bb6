#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/io/Log.h"
#include "media/MediaFixture.h"

namespace rm {
namespace {

// A 540 x 960 screen: half the design size, so art is rasterised at half its own size.
class ResourcesTest : public test::MediaFixture {
  protected:
    void SetUp() override {
        MakeDevice(540, 960);
        Resources::ClearCache();
        Resources::ResetStats();
        // The lambda holds this, so TearDown has to remove the sink before the fixture is
        // destroyed.
        sink_ = Log::AddSink([this](const LogRecord& r) { log_.push_back(r.text); });
    }
    void TearDown() override {
        Log::RemoveSink(sink_);
        Resources::ClearCache();
        MediaFixture::TearDown();
    }
    std::vector<std::string> log_;
    int sink_ = 0;
};

TEST_F(ResourcesTest, SvgIsRasterisedAtDisplaySizeOnceAndMissingArtIsAPlaceholder) {
    auto bird = Resources::LoadSprite("birds/bird1_body");
    ASSERT_TRUE(bird && bird->texture);
    EXPECT_EQ(bird->size.x, 150);  // design pixels
    EXPECT_EQ(bird->texture->width(), 75);
    EXPECT_EQ(Resources::LoadSprite("birds\\bird1_body"), bird);  // cached, either slash
    EXPECT_EQ(Resources::stats().rasterised, 1u);

    auto digits = Resources::LoadSprites("icons/nums");
    ASSERT_EQ(digits.size(), 10u);
    EXPECT_EQ(digits[2]->name, "2");

    EXPECT_EQ(Resources::TryLoadSprite("birds/no_such_bird"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("birds/no_such_bird"), Resources::Placeholder());
    // Each matching line adds 1, so the sum covers both calls above: TryLoadSprite and LoadSprite
    // together may log this path once.
    int lines = 0;
    for (const auto& l : log_)
        lines += l.find("birds/no_such_bird") != std::string::npos;
    EXPECT_EQ(lines, 1) << "a missing sprite is reported once";
}

TEST_F(ResourcesTest, PreloadRasterisesSideBySideWhatTheOrdinaryLoadWouldMake) {
    // Six entries but three drawings: one path is repeated, one has no art and one climbs out with
    // "..".
    const std::vector<std::string> paths = {"birds/bird2_body", "icons/ui_panel",
                                            "birds/bird2_body", "board/tree",
                                            "birds/nothing",    "../escape"};
    std::vector<SpritePtr> alone;
    for (const char* p : {"birds/bird2_body", "icons/ui_panel", "board/tree"})
        alone.push_back(Resources::TryLoadSprite(p));
    // The sprites in alone stay alive through their shared pointers, while Preload now has to
    // rasterise again.
    Resources::ClearCache();
    Resources::ResetStats();

    Resources::Preload(paths);
    EXPECT_EQ(Resources::stats().rasterised, 3u);  // each drawing once; the rest skipped
    const char* again[] = {"birds/bird2_body", "icons/ui_panel", "board/tree"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(again[i]);
        auto s = Resources::TryLoadSprite(again[i]);
        ASSERT_TRUE(s && alone[i]);
        const SDL_Surface* a = s->texture->pixels();
        const SDL_Surface* b = alone[i]->texture->pixels();
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->w, b->w);
        ASSERT_EQ(a->h, b->h);
        bool same = true;
        // Rows are compared separately because pitch may exceed the 4 * w bytes of real pixels.
        for (int y = 0; y < a->h && same; ++y)
            same = std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                               static_cast<const uint8_t*>(b->pixels) + y * b->pitch,
                               4 * static_cast<size_t>(a->w)) == 0;
        EXPECT_TRUE(same);
        EXPECT_EQ(s->size, alone[i]->size);
        EXPECT_EQ(s->name, alone[i]->name);
    }
    EXPECT_EQ(Resources::stats().rasterised, 3u);
    // One hit per load in the loop, so nothing was drawn again.
    EXPECT_EQ(Resources::stats().hits, 3u);
}

// A GPU renderer keeps no copy of a sprite's pixels; an effect makes them again from the
// sprite's file instead of reading the texture back. They must be the very pixels the texture
// was made from, whichever way the sprite was loaded.
TEST_F(ResourcesTest, ASpritesPixelSourceGivesThePixelsItsTextureWasMadeFrom) {
    auto same = [](const SDL_Surface& a, const SDL_Surface& b) {
        if (a.w != b.w || a.h != b.h) return false;
        for (int y = 0; y < a.h; ++y)
            if (std::memcmp(static_cast<const uint8_t*>(a.pixels) + y * a.pitch,
                            static_cast<const uint8_t*>(b.pixels) + y * b.pitch,
                            4 * static_cast<size_t>(a.w)) != 0)
                return false;
        return true;
    };
    const std::vector<std::string> paths = {"map/leaf_closed", "icons/ui_buttonWide",
                                            "birds/bigbird_body"};
    for (bool preloaded : {false, true}) {
        Resources::ClearCache();
        if (preloaded) Resources::Preload(paths);
        for (const std::string& path : paths) {
            SCOPED_TRACE(path + (preloaded ? ", preloaded" : ""));
            SpritePtr s = Resources::TryLoadSprite(path);
            ASSERT_TRUE(s && s->texture && s->texture->pixels());
            ASSERT_TRUE(s->texture->hasPixelSource());
            SDL_Surface* made = s->texture->MakePixels();
            ASSERT_NE(made, nullptr);
            // In the texture's own order for the comparison (the blitter's textures keep the
            // screen's).
            SDL_Surface* again =
                SDL_ConvertSurfaceFormat(made, s->texture->pixels()->format->format, 0);
            SDL_FreeSurface(made);
            ASSERT_NE(again, nullptr);
            EXPECT_TRUE(same(*again, *s->texture->pixels()));
            SDL_FreeSurface(again);
        }
    }
}

// A background load draws a full-screen picture in bands on its workers; one wanted at once
// while the load runs is drawn by this thread too (the bands no worker has begun), and both
// give the picture the ordinary load makes.
TEST_F(ResourcesTest, BackgroundLoadsDrawBigPicturesInBandsAndHandThemOverMidway) {
    MakeDevice(1080, 1920);
    SpritePtr alone = Resources::TryLoadSprite("icons/ui_loadingBg");
    ASSERT_TRUE(alone);
    for (bool wantedAtOnce : {false, true}) {
        SCOPED_TRACE(wantedAtOnce ? "wanted while the load runs" : "waited for");
        Resources::ClearCache();
        auto load = Resources::LoadInBackground({"icons/ui_loadingBg", "birds/bird1_body"});
        SpritePtr s;
        if (wantedAtOnce) s = Resources::TryLoadSprite("icons/ui_loadingBg");
        load->Wait();
        EXPECT_FLOAT_EQ(load->progress(), 1.0f);
        if (!wantedAtOnce) s = Resources::TryLoadSprite("icons/ui_loadingBg");
        ASSERT_TRUE(s && s->texture && s->texture->pixels());
        const SDL_Surface* a = s->texture->pixels();
        const SDL_Surface* b = alone->texture->pixels();
        ASSERT_EQ(a->w, b->w);
        ASSERT_EQ(a->h, b->h);
        long differ = 0;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < 4 * a->w; ++x)
                differ += static_cast<const uint8_t*>(a->pixels)[y * a->pitch + x] !=
                          static_cast<const uint8_t*>(b->pixels)[y * b->pitch + x];
        EXPECT_LE(differ, 4L * a->w * a->h / 500);
        EXPECT_TRUE(Resources::IsCached("birds/bird1_body"));
    }
}

// The scene's list decides what stays: a load begun before it adds nothing outside it, one
// begun after it (the rest of a scene, a picture wanted soon) keeps what it draws.
TEST_F(ResourcesTest, LoadsBegunAfterTheScenesListKeepWhatTheyDraw) {
    auto early = Resources::LoadInBackground({"birds/bird1_body", "birds/bird2_body"});
    const std::vector<std::string> scene = {"birds/bird1_body"};
    Resources::KeepOnly(scene);
    early->Wait();
    EXPECT_TRUE(Resources::IsCached("birds/bird1_body"));
    EXPECT_FALSE(Resources::IsCached("birds/bird2_body")) << "its scene is no longer coming";

    Resources::LoadInBackground({"birds/bird3_body", "icons/ui_star"})->Wait();
    EXPECT_TRUE(Resources::IsCached("birds/bird3_body"));
    EXPECT_TRUE(Resources::IsCached("icons/ui_star"));
    EXPECT_FALSE(Resources::IsCached("birds/no_such_bird"));
    EXPECT_FALSE(Resources::IsCached("../escape"));
}

}  // namespace
}  // namespace rm
