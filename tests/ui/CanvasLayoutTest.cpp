/*
 * Checks how a canvas scales to the screen, places its children, finds the element under a point
 * and sizes images. The tests set a screen size or an element's anchors, pivot and size, and
 * compare the resulting rectangles with numbers worked out by hand. Layout tests call UpdateLayout
 * themselves after a change instead of running frames.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

class CanvasLayoutTest : public test::WorldFixture {
  protected:
    void TearDown() override {
        // The screen size is global, so it is put back to the reference size for later tests.
        Screen::SetSize(1080, 1920);
        WorldFixture::TearDown();
    }
    static RectTransform* RT(GameObject* g) { return static_cast<RectTransform*>(g->transform()); }
};

TEST_F(CanvasLayoutTest, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    struct Case {
        Vec2 screen;
        float match, want;
    };
    // The width and height ratios are blended as logarithms. For 1080 x 2400 they are 1 and 1.25,
    // and a match of 0.5 gives sqrt(1.25) = 1.118, where a plain average would give 1.125. A match
    // of 0 uses the width alone and 1 the height alone.
    const Case cases[] = {
        {{1080, 1920}, 0, 1},
        {{540, 960}, 0, 0.5f},
        {{540, 960}, 1, 0.5f},
        {{1080, 2400}, 0, 1},
        {{1080, 2400}, 1, 1.25f},
        {{1080, 2400}, 0.5f, std::sqrt(1.25f)},
        {{2160, 1920}, 0.5f, std::sqrt(2.0f)},
        {{0, 1920}, 0, 1},  // a minimised window keeps the canvas usable
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaler::ScaleFactor(c.screen, {1080, 1920}, c.match), c.want, 1e-4)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST_F(CanvasLayoutTest, OverlayCanvasFillsTheScreenBelowTheSafeInset) {
    Screen::SetSize(540, 1200);  // 9:20
    auto* root = GameObject::CreateWith<RectTransform>("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    // Given in screen pixels, not canvas units: at scale 0.5 these 40 pixels take 80 units off the
    // height.
    scaler->safeTopPixels = 40;
    auto* top = GameObject::CreateWith<RectTransform>("top", root->transform());
    // Anchored along the whole top edge, so a width delta of 0 means full width. With the pivot at
    // the top, the 100 units of height hang down from that edge.
    RT(top)->SetAnchors({0, 1}, {1, 1});
    RT(top)->SetPivot({0.5f, 1});
    RT(top)->SetSizeDelta({0, 100});
    canvas->UpdateLayout();

    // Width matched: 0.5 px per unit, so the canvas is 1080 wide and (1200 - 40) / 0.5 tall.
    EXPECT_NEAR(canvas->scaleFactor(), 0.5f, 1e-5);
    EXPECT_NEAR(RT(root)->rect().width, 1080, 1e-3);
    EXPECT_NEAR(RT(root)->rect().height, 2320, 1e-3);
    Vec3 c[4];
    RT(top)->GetWorldCorners(c);
    // World space of an overlay is screen pixels, y up: the bar ends at the inset.
    EXPECT_NEAR(c[1].y, 1160, 1e-3);
    // 100 units are 50 pixels at this scale, so the lower edge is 1160 - 50.
    EXPECT_NEAR(c[0].y, 1110, 1e-3);
    EXPECT_NEAR(c[2].x, 540, 1e-3);

    // A resize re-lays the tree out.
    Screen::SetSize(540, 960);
    scaler->safeTopPixels = 0;
    canvas->UpdateLayout();
    RT(top)->GetWorldCorners(c);
    EXPECT_NEAR(c[1].y, 960, 1e-3);
}

TEST_F(CanvasLayoutTest, RaycastFindsTheTopMostTargetInHierarchyOrder) {
    Screen::SetSize(1080, 1920);
    auto* root = GameObject::CreateWith<RectTransform>("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    // Only the size is set, so all the elements share the centre of the screen and just the
    // drawing order decides which one is hit.
    auto make = [&](const char* name, Transform* parent, Vec2 size) {
        auto* g = GameObject::CreateWith<RectTransform>(name, parent);
        RT(g)->SetSizeDelta(size);
        g->AddComponent<Image>();
        return g;
    };
    auto* back = make("back", root->transform(), {400, 400});
    auto* front = make("front", root->transform(), {200, 200});
    auto* child = make("child", back->transform(), {100, 100});
    const Vec2 centre{540, 960};

    // Drawing goes back, child, front, and the last one drawn wins.
    EXPECT_EQ(canvas->Raycast(centre)->gameObject(), front);
    back->transform()->SetAsLastSibling();  // back and its child now draw over front
    EXPECT_EQ(canvas->Raycast(centre)->gameObject(), child);
    // An element that is no raycast target is looked through, so the hit falls to its parent
    // behind it.
    child->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(canvas->Raycast(centre)->gameObject(), back);
    back->SetActive(false);
    EXPECT_EQ(canvas->Raycast(centre)->gameObject(), front);
    // 150 is outside front, which reaches 100 from the centre. It would be inside back, which
    // reaches 200, but back is inactive.
    EXPECT_EQ(canvas->Raycast({540 + 150, 960}), nullptr);
    EXPECT_EQ(canvas->Raycast({-5, 960}), nullptr);  // off screen
}

TEST_F(CanvasLayoutTest, ImageNativeSizeAspectAndFill) {
    auto* root = GameObject::CreateWith<RectTransform>("Canvas");
    root->AddComponent<Canvas>();
    auto* g = GameObject::CreateWith<RectTransform>("img", root->transform());
    auto* img = g->AddComponent<Image>();
    auto sprite = std::make_shared<Sprite>();
    sprite->size = {200, 100};
    img->sprite = sprite;
    // With stretched anchors the width delta is added to the anchor span, so simply storing 200
    // there would give a wider rectangle.
    RT(g)->SetAnchors({0, 0}, {1, 0});  // native size holds whatever the anchors
    img->SetNativeSize();
    EXPECT_NEAR(RT(g)->rect().width, 200, 1e-3);
    EXPECT_NEAR(RT(g)->rect().height, 100, 1e-3);

    RT(g)->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    RT(g)->SetSizeDelta({100, 100});
    // A pivot in the lower left corner makes the local rectangle start at 0, 0, which keeps the
    // expected numbers plain.
    RT(g)->SetPivot({0, 0});
    img->preserveAspect = true;
    Rect r = img->DrawRect();
    // The 200 x 100 sprite is scaled by 0.5 to fit the width, leaving a height of 50.
    EXPECT_EQ(r, (Rect{0, 0, 100, 50}));

    img->preserveAspect = false;
    img->type = Image::Type::Filled;
    img->fillAmount = 0.25f;
    img->fillOrigin = 1;
    Rect uv;
    r = img->DrawRect(&uv);
    // Origin 1 fills from the right: a quarter of 100 is 25 wide and starts at 75. The texture
    // rectangle is cut in the same proportion, so the picture is cropped, not squeezed.
    EXPECT_EQ(r, (Rect{75, 0, 25, 100}));
    EXPECT_EQ(uv, (Rect{0.75f, 0, 0.25f, 1}));
}

}  // namespace
}  // namespace rm
