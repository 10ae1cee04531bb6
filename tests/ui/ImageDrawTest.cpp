/*
 * Draws a single red image on a small headless device and reads back the centre pixel after each
 * change to the image. This shows that colour, state tint, material and alpha reach the frame.
 */
#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

class ImageDrawTest : public test::WorldFixture {
  protected:
    void SetUp() override {
        // The 50 x 50 image sits in the middle of the 100 x 100 frame, so the pixel at (50, 50)
        // lies well inside it.
        device = RenderDevice::CreateHeadless(100, 100);
        ASSERT_TRUE(device);
        renderSys = std::make_unique<RenderSystem>(*device);
        auto* root = GameObject::CreateWith<RectTransform>("Canvas");
        root->AddComponent<Canvas>();
        auto* g = GameObject::CreateWith<RectTransform>("img", root->transform());
        static_cast<RectTransform*>(g->transform())->SetSizeDelta({50, 50});
        img = g->AddComponent<Image>();
        img->color = Color(1, 0, 0, 1);
    }
    void TearDown() override {
        renderSys.reset();
        device.reset();
        WorldFixture::TearDown();
        Screen::SetSize(1080, 1920);
    }
    // The centre pixel of a fresh frame.
    SDL_Color Centre() {
        renderSys->RenderFrame();
        SDL_Surface* f = device->ReadPixels();
        // Row 50 is found with the pitch in bytes, column 50 with 4 bytes per pixel. The channels
        // are copied out before the surface is freed.
        auto* p = static_cast<Uint8*>(f->pixels) + 50 * f->pitch + 50 * 4;
        SDL_Color c{p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(f);
        return c;
    }
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<RenderSystem> renderSys;
    Image* img = nullptr;
};

TEST_F(ImageDrawTest, ColourStateTintAndMaterialAllReachThePixels) {
    SDL_Color c = Centre();
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    // The tint multiplies the colour: 0.5 * 255 is about 128.
    img->SetStateTint({0.5f, 0.5f, 0.5f, 1});  // a disabled button's look
    c = Centre();
    EXPECT_NEAR(c.r, 128, 2);
    // The tint goes back to white so that the next reading shows the material alone.
    img->SetStateTint(Color::White());
    img->material = Material::Create(MaterialKind::GreyScale);
    img->material->SetFloat("_Amount", 1);
    c = Centre();
    EXPECT_NEAR(c.r, c.g, 2);
    EXPECT_NEAR(c.g, c.b, 2);
    // Equal channels would also fit a black pixel, so the grey must have some brightness.
    EXPECT_GT(c.r, 20);
    // Invisible, but (as the mask) still there for raycasts.
    img->material = nullptr;
    img->color = Color(1, 0, 0, 0);
    c = Centre();
    EXPECT_EQ(c.r, 0);
}

}  // namespace
}  // namespace rm
