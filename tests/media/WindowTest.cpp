#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "media/MediaFixture.h"

namespace rm {
namespace {

// On SDL's dummy video driver (no display needed) the window is what a player gets: portrait,
// resizable and asking for the display's full pixel density.
TEST(WindowTest, OpensPortraitResizableAndHighDpiAware) {
    auto device = RenderDevice::CreateWindowed(540, 960, "Roostmere");
    ASSERT_TRUE(device);
    ASSERT_NE(device->window(), nullptr);
    Uint32 flags = SDL_GetWindowFlags(device->window());
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(flags & SDL_WINDOW_ALLOW_HIGHDPI);
    int w = 0, h = 0;
    SDL_GetWindowSize(device->window(), &w, &h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_GT(device->height(), device->width());
    EXPECT_GE(device->pixelRatio(), 1.0f);
}

class CameraViewTest : public test::MediaFixture {};

// The game area keeps the design's 10.8 units of width on any portrait screen and shows more
// height on taller ones; on a screen wider than 9:16 it keeps the 19.2 units of height.
TEST_F(CameraViewTest, TheMainCameraKeepsTheDesignWidthAndFollowsTheAspect) {
    struct Case {
        int w, h;
        float viewW, viewH;
    } cases[] = {
        {1080, 1920, 10.8f, 19.2f},  // 9:16
        {1080, 2400, 10.8f, 24.0f},  // 9:20
        {540, 1170, 10.8f, 23.4f},   // a phone of 6:13
        {1200, 1600, 14.4f, 19.2f},  // 3:4, a tablet
    };
    Camera* cam = MakeCamera(Camera::kDesignOrthographicSize);
    cam->keepWidth = Camera::kDesignWidth;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetSize(c.w, c.h);
        Vec2 view = cam->viewSize();
        EXPECT_NEAR(view.x, c.viewW, 1e-3f);
        EXPECT_NEAR(view.y, c.viewH, 1e-3f);
        EXPECT_NEAR(cam->viewHalfHeight(), Camera::DesignOrthographicSize(Screen::aspect()), 1e-4f);
        // The left and right edges of the design width land on the screen's edges, or
        // inside them on a wide screen.
        Vec3 left = cam->WorldToScreenPoint({-5.4f, 0, 0});
        EXPECT_NEAR(left.x, (view.x - 10.8f) / view.x / 2 * static_cast<float>(c.w), 0.5f);
    }
}

}  // namespace
}  // namespace rm
