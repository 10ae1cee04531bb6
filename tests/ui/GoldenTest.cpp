/*
 * Draws small canvas scenes without a window and compares the pixels with stored pictures. A test
 * calls Open first, which makes the device and the render system, then builds its objects, and
 * last calls Render, whose empty result means a match. The anchoring scene is drawn at two screen
 * shapes from the same layout numbers, while the text scene does without a scaler.
 */
#include <SDL.h>

#include <memory>

#include "GoldenImage.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GlyphRunCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

// Frames drawn headless on the software renderer, compared with PNGs in tests/ui/golden.
class GoldenTest : public test::WorldFixture {
  protected:
    // The render system was built on *device, so it goes first. The glyph cache is shared by the
    // whole process and would carry this test's runs past the end of the device if it were not
    // cleared in between. The screen size is static too, so it is put back for later tests.
    void TearDown() override {
        renderSys.reset();
        GlyphRunCache::Get().Clear();
        device.reset();
        WorldFixture::TearDown();
        Screen::SetSize(1080, 1920);
    }
    void Open(int w, int h) {
        device = RenderDevice::CreateHeadless(w, h);
        ASSERT_TRUE(device);
        renderSys = std::make_unique<RenderSystem>(*device);
        renderSys->clearColor = Color::Hex(0x202830);
        Screen::SetSize(w, h);
    }
    // The surface from ReadPixels belongs to the caller, so it is freed here once the comparison
    // is done with it.
    std::string Render(const std::string& golden) {
        renderSys->RenderFrame();
        SDL_Surface* frame = device->ReadPixels();
        std::string result = test::MatchGolden(frame, golden);
        SDL_FreeSurface(frame);
        return result;
    }
    static RectTransform* RT(GameObject* g) { return static_cast<RectTransform*>(g->transform()); }
    // Where aMin and aMax agree on an axis, size is the element's own size there. Where they
    // differ it is added to the span between the anchors, so -40 on a full stretch with a centred
    // pivot leaves 20 free on each side.
    static GameObject* Rect(const char* name, GameObject* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot,
                            Vec2 pos, Vec2 size, uint32_t rgb) {
        auto* g = GameObject::CreateWith<RectTransform>(name, parent->transform());
        RT(g)->SetAnchors(aMin, aMax);
        RT(g)->SetPivot(pivot);
        RT(g)->SetSizeDelta(size);
        RT(g)->SetAnchoredPosition(pos);
        g->AddComponent<Image>()->color = Color::Hex(rgb);
        return g;
    }
    // A 4 x 4 checker of two colours, shown 240 design px wide.
    SpritePtr Checker() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                Uint32 c = (x + y) % 2 ? SDL_MapRGBA(s->format, 250, 250, 250, 255)
                                       : SDL_MapRGBA(s->format, 200, 60, 160, 255);
                // pitch counts bytes and a pixel takes 4, so pitch / 4 is the step from row to row
                // in Uint32 units.
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = c;
            }
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = device->CreateTexture(s, false);
        SDL_FreeSurface(s);
        sprite->rw = sprite->rh = 4;
        sprite->size = {240, 240};
        return sprite;
    }

    // The anchoring scene: a canvas matching the reference width, elements pinned to each
    // corner and edge, a stretched bar with buttons, overlapping siblings and a sprite.
    void BuildAnchors() {
        auto* root = GameObject::CreateWith<RectTransform>("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();  // match width: 1080 units across
        Rect("bg", root, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, 0x3a4a5a);
        Rect("top", root, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 160}, 0x2a9d8f);
        const struct {
            Vec2 corner;
            uint32_t rgb;
        } corners[] = {
            {{0, 1}, 0xe63946}, {{1, 1}, 0x52b788}, {{0, 0}, 0x4361ee}, {{1, 0}, 0xffd166}};
        for (auto& c : corners) {
            // The pivot equals the corner, so the inset moves the element's own corner. At the top
            // it is 220 down, which leaves 60 units below the 160 high top strip.
            Vec2 inset{c.corner.x == 0 ? 60.f : -60.f, c.corner.y == 0 ? 60.f : -220.f};
            Rect("corner", root, c.corner, c.corner, c.corner, inset, {140, 140}, c.rgb);
        }
        // 1080 - 120 makes the bar 960 units wide. Its bottom edge at 260 clears the lower corner
        // squares, which end at 60 + 140 = 200.
        auto* bar = Rect("bar", root, {0, 0}, {1, 0}, {.5f, 0}, {0, 260}, {-120, 180}, 0xf4a261);
        auto* ok =
            Rect("ok", bar, {.25f, .5f}, {.25f, .5f}, {.5f, .5f}, {0, 0}, {300, 120}, 0xffffff);
        ok->AddComponent<Button>();
        auto* off =
            Rect("off", bar, {.75f, .5f}, {.75f, .5f}, {.5f, .5f}, {0, 0}, {300, 120}, 0xffffff);
        off->AddComponent<Button>()->SetInteractable(false);  // the grey, darkened look
        // Siblings in the middle: the later one on top, then the first moved to the front.
        Rect("under", root, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-220, 100}, {260, 260}, 0x9b5de5);
        Rect("over", root, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-120, 0}, {260, 260}, 0x00bbf9);
        auto* front = Rect("front", root, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-320, -100},
                           {200, 200}, 0xfee440);
        // Both moves are exercised, and the last one decides. The element overlaps "over" at x
        // -250..-220, y -130..0 from the centre, so a wrong sibling order changes the colour
        // there.
        front->transform()->SetAsFirstSibling();
        front->transform()->SetAsLastSibling();
        auto* pic =
            Rect("pic", root, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {250, 0}, {240, 400}, 0xffffff);
        auto* img = pic->GetComponent<Image>();
        // Checker makes its texture on the device, so Open has to run before this scene is built.
        img->sprite = Checker();
        img->preserveAspect = true;  // a square inside a tall rect
    }

    // Declared before renderSys, so that it is destroyed after it even without the resets in
    // TearDown.
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<RenderSystem> renderSys;
};

// 270 px for 1080 units is a quarter pixel per unit, so the canvas is 1920 units high.
TEST_F(GoldenTest, AnchoringOnA9By16Screen) {
    Open(270, 480);
    BuildAnchors();
    EXPECT_EQ(Render("anchors_9x16"), "");
}

// 216 px for 1080 units is 0.2 px per unit, so the canvas is 2400 units high. The elements pinned
// to the top and the bottom move 480 units further apart than on the 9 by 16 screen.
TEST_F(GoldenTest, AnchoringOnA9By20Screen) {
    Open(216, 480);
    BuildAnchors();
    EXPECT_EQ(Render("anchors_9x20"), "");
}

TEST_F(GoldenTest, TextAlignmentWrappingAndColour) {
    Open(320, 240);
    // No scaler: one canvas unit is one pixel.
    auto* root = GameObject::CreateWith<RectTransform>("Canvas");
    root->AddComponent<Canvas>();
    auto* box = Rect("box", root, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, 0xf1faee);
    const struct {
        TextAnchor a;
        const char* s;
    } labels[] = {{TextAnchor::UpperLeft, "Wave 3"},      {TextAnchor::UpperCenter, "Level"},
                  {TextAnchor::UpperRight, "57%"},        {TextAnchor::MiddleLeft, "Undo"},
                  {TextAnchor::MiddleRight, "x2"},        {TextAnchor::LowerLeft, "Skip"},
                  {TextAnchor::LowerCenter, "tap to go"}, {TextAnchor::LowerRight, "40"}};
    // The labels share one rect of 284 x 208 px, so nothing but the alignment keeps them apart.
    // The middle is left free for the block below.
    for (auto& l : labels) {
        auto* g = GameObject::CreateWith<RectTransform>("label", box->transform());
        RT(g)->SetAnchors({0, 0}, {1, 1});
        RT(g)->SetSizeDelta({-16, -12});
        auto* t = g->AddComponent<Text>();
        t->text = l.s;
        t->fontSize = 20;
        t->alignment = l.a;
        t->color = Color::Hex(0x1d3557);
    }
    // A wrapped, centred paragraph in a coloured block.
    auto* block =
        Rect("block", box, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {150, 90}, 0xe63946);
    auto* pg = GameObject::CreateWith<RectTransform>("para", block->transform());
    RT(pg)->SetAnchors({0, 0}, {1, 1});
    RT(pg)->SetSizeDelta({-10, -6});
    auto* t = pg->AddComponent<Text>();
    t->text = "Tap a tree to pick up its top bird";
    t->fontSize = 16;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::White();
    EXPECT_EQ(Render("text"), "");
}

}  // namespace
}  // namespace rm
