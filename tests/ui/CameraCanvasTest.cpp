#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

void ExpectVec(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// A screen-space camera canvas like the game's: 1080 x 1920 screen, a UI camera of
// half-height 9.6 (one world unit = 100 pixels).
class CameraCanvasTest : public test::WorldFixture {
  protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        canvasObj = GameObject::CreateWith<RectTransform>("Canvas(Clone)");
        canvasObj->SetTag("_TagCanvas");
        canvas = canvasObj->AddComponent<Canvas>();
        canvasObj->AddComponent<CanvasScaler>();
        canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    }
    void TearDown() override {
        WorldFixture::TearDown();
        Screen::SetSize(1080, 1920);
    }
    Camera* MakeCamera(const char* name, Transform* parent, Vec3 pos) {
        auto* g = GameObject::Create(name, parent);
        g->transform()->SetPosition(pos);
        auto* cam = g->AddComponent<Camera>();
        cam->orthographicSize = 9.6f;
        return cam;
    }
    GameObject* Button(Vec2 anchor, Vec2 pos) {
        auto* g = GameObject::CreateWith<RectTransform>("button", canvasObj->transform());
        auto* rt = static_cast<RectTransform*>(g->transform());
        rt->SetAnchors(anchor, anchor);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta({200, 100});
        g->AddComponent<Image>();
        return g;
    }
    GameObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(CameraCanvasTest, TheCanvasFillsItsCameraViewInWorldUnits) {
    Camera* cam = MakeCamera("UICamera", nullptr, {3, 20, -10});
    canvas->worldCamera = cam;
    GameObject* b = Button({1, 1}, {-100, -50});  // top-right corner, centre 100, 50 in
    canvas->UpdateLayout();
    ASSERT_EQ(canvas->drawCamera(), cam);

    // Top-right of the view is (3 + 5.4, 20 + 9.6); the button's centre is 1 and 0.5 in.
    ExpectVec(b->transform()->position().xy(), {3 + 5.4f - 1, 20 + 9.6f - 0.5f});
    ExpectVec(canvas->WorldToScreen(b->transform()->position()), {980, 1870}, 0.01f);
    EXPECT_EQ(canvas->Raycast({980, 1870})->gameObject(), b);
    EXPECT_EQ(canvas->Raycast({700, 1870}), nullptr);

    // The camera moves; the canvas follows it at the next layout.
    cam->transform()->SetPosition({0, 0, -10});
    canvas->LateUpdate();
    ExpectVec(b->transform()->position().xy(), {4.4f, 9.1f});
    // Only its own camera draws it; without a usable camera it is an overlay.
    Camera* other = MakeCamera("Main Camera", nullptr, {0, 0, -10});
    EXPECT_TRUE(canvas->IsDrawnBy(*cam));
    EXPECT_FALSE(canvas->IsDrawnBy(*other));
    EXPECT_FALSE(canvas->isOverlay());
    cam->SetEnabled(false);
    EXPECT_TRUE(canvas->isOverlay());
    canvas->UpdateLayout();
    ExpectVec(b->transform()->position().xy(), {980, 1870});
}

TEST_F(CameraCanvasTest, ACameraInsideTheCanvasIsFollowedNotChased) {
    // The template's "UICamera" is a child of the canvas root.
    Camera* cam = MakeCamera("UICamera", canvasObj->transform(), {0, 0, -10});
    canvas->worldCamera = cam;
    GameObject* b = Button({0.5f, 0.5f}, {0, 0});
    for (int i = 0; i < 5; ++i)
        Frames();
    Vec2 before = b->transform()->position().xy();
    ExpectVec(canvas->WorldToScreen(b->transform()->position()), {540, 960}, 0.01f);

    // The slide moves the whole canvas (and its camera) onto the map camera: the UI stays
    // where it is on screen, and nothing drifts from frame to frame.
    canvasObj->transform()->SetPosition({0, 12, 0});
    Frames(3);
    ExpectVec(cam->transform()->position().xy(), {0, 12});
    ExpectVec(b->transform()->position().xy(), before + Vec2{0, 12});
    ExpectVec(canvas->WorldToScreen(b->transform()->position()), {540, 960}, 0.01f);
    Frames(2000);
    EXPECT_EQ(cam->transform()->position().xy(), (Vec2{0, 12}));
}

}  // namespace
}  // namespace rm
