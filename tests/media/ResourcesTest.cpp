/*
 * Checks that drawings are rasterised once, at screen size, and then served from a cache. The
 * cache and its counters are static, so each test starts by clearing both, and a log sink collects
 * message text so that reports can be counted. The second test loads some drawings singly, empties
 * the cache, preloads them as a batch and compares the two results pixel by pixel.
 */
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

}  // namespace
}  // namespace rm
