#include <SDL.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/io/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/GlyphRunCache.h"
#include "engine/ui/Text.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

class TextTest : public test::WorldFixture {
  protected:
    void SetUp() override {
        // The cache outlives a single test, and leftover runs would spoil the counts below.
        GlyphRunCache::Get().Clear();
        device = RenderDevice::CreateHeadless(540, 960);
        ASSERT_TRUE(device);
        renderSys = std::make_unique<RenderSystem>(*device);
        // Needed for Frames to draw, since no test here calls RenderFrame itself.
        renderSys->Install();
        canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();  // 540 px wide: half a pixel per unit
    }
    void TearDown() override {
        renderSys.reset();
        GlyphRunCache::Get().Clear();
        FontLibrary::Shutdown();
        device.reset();
        WorldFixture::TearDown();
        Screen::SetSize(1080, 1920);
    }
    Text* Label(const char* s, float size) {
        auto* g = GameObject::CreateWith<RectTransform>("label", canvas->transform());
        static_cast<RectTransform*>(g->transform())->SetSizeDelta({1000, 200});
        auto* t = g->AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        return t;
    }
    // Height in device pixels of the lit rows of the frame.
    int InkHeight() {
        SDL_Surface* f = device->ReadPixels();
        // -1 means that no lit row has been found yet. The first lit row sets both ends and later
        // ones move the bottom: rows 430 to 501 give 72, and a dark frame gives 0.
        int top = -1, bottom = -1;
        for (int y = 0; y < f->h; ++y)
            for (int x = 0; x < f->w; ++x) {
                auto* p = static_cast<Uint8*>(f->pixels) + y * f->pitch + x * 4;
                if (p[0] > 128) {
                    if (top < 0) top = y;
                    bottom = y;
                    break;
                }
            }
        SDL_FreeSurface(f);
        return top < 0 ? 0 : bottom - top + 1;
    }
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<RenderSystem> renderSys;
    GameObject* canvas = nullptr;
};

TEST_F(TextTest, StaticLabelsRenderOnceAndChangedTextRendersAgain) {
    Text* t = Label("Wave 1", 60);
    auto& cache = GlyphRunCache::Get();
    // The counter is compared with its value at the start, so clearing the cache need not reset
    // it.
    const uint64_t base = cache.renderCount();
    Frames(5);
    EXPECT_EQ(cache.renderCount(), base + 1);
    t->text = "Wave 2";
    Frames(3);
    EXPECT_EQ(cache.renderCount(), base + 2);
    t->text = "Wave 1";  // still cached
    Frames();
    EXPECT_EQ(cache.renderCount(), base + 2);
    // Runs nobody draws any more are dropped after a while.
    t->gameObject()->SetActive(false);
    Frames(static_cast<int>(GlyphRunCache::kIdleFrames) + 2);
    Label("x", 60);
    Frames();
    // The one run left is the new "x"; both "Wave" runs are gone.
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(TextTest, TextIsRasterisedAtTheDevicesResolution) {
    // A 200-unit font on a canvas at half a pixel per unit is a 100 px font on the device;
    // doubling the screen doubles it instead of stretching a small bitmap.
    Text* t = Label("HHHH", 200);
    t->color = Color::White();
    Frames();
    int small = InkHeight();
    // Without this, two empty frames would pass the comparison of heights below.
    EXPECT_GT(small, 50);

    // The render system was built on the old device, so it must go before that device is replaced.
    renderSys.reset();
    device = RenderDevice::CreateHeadless(1080, 1920);
    renderSys = std::make_unique<RenderSystem>(*device);
    renderSys->Install();
    Frames();
    int big = InkHeight();
    EXPECT_NEAR(big, 2 * small, 3);
    // A face of 100 px has capitals about 70 px tall.
    EXPECT_NEAR(small, 72, 10);
}

TEST_F(TextTest, PreferredSizeGrowsWithWrappedLinesAndMissingFontsAreLogged) {
    Text* t = Label("one two three four five six seven", 60);
    Vec2 wide = t->PreferredSize();
    static_cast<RectTransform*>(t->transform())->SetSizeDelta({300, 200});
    Vec2 narrow = t->PreferredSize();
    EXPECT_LE(narrow.x, 300);
    // The same text in 300 units instead of 1000 has to wrap to at least three times the height.
    EXPECT_GE(narrow.y, 3 * wide.y);

    LogCapture log;
    t->font = "/nonexistent/font.ttf";
    EXPECT_EQ(t->PreferredSize(), (Vec2{0, 0}));
    Frames();
    // Both PreferredSize and the drawn frame need the font, yet the failure is logged once.
    EXPECT_EQ(log.Count("cannot open font"), 1);
}

// A label that changes often keeps only the picture of what it shows, and one another
// label shows too stays for that one.
TEST_F(TextTest, ACountingLabelKeepsOnlyThePictureOfItsValue) {
    Text* count = Label("0%", 84);
    count->changesOften = true;
    Label("100%", 84);
    auto& cache = GlyphRunCache::Get();
    for (int n = 0; n <= 100; ++n) {
        count->text = std::to_string(n) + "%";
        Frames();
        EXPECT_EQ(cache.size(), n == 100 ? 1u : 2u) << n;
    }
    count->text = "Done";
    Frames(2);
    EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
}  // namespace rm
