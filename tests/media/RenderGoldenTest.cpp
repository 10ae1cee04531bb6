#include <cstring>
#include <string>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "media/GoldenImage.h"
#include "media/MediaFixture.h"

namespace rm {
namespace {

// Small scenes rendered headless at 100 pixels a world unit, compared with committed
// images. The test gem (tests/data/media/sprites/gem.svg) has a gradient body, a gold disc,
// a red bar and a translucent notch, so colour effects and alpha both show.
class RenderGoldenTest : public test::MediaFixture {
  protected:
    void SetUp() override {
        AssetPaths::SetRoot(ROOSTMERE_TEST_DATA "/media");
        Resources::SetRasterScale(1);
    }
    void TearDown() override {
        test::MediaFixture::TearDown();
        Resources::ClearCache();
        Resources::SetRasterScale(0);
        AssetPaths::SetRoot({});
    }
    void Scene(int w, int h, Color background = Color::Hex(0x4a5568)) {
        MakeDevice(w, h);
        MakeCamera(static_cast<float>(h) / 200.0f, background);
    }
    SpriteRenderer* Gem(Vec3 pos, MaterialPtr material = nullptr) {
        auto* r = MakeSprite("gem", Resources::LoadSprite("gem"), pos);
        r->material = std::move(material);
        return r;
    }
    void ExpectFrame(const std::string& name) {
        Render();
        test::ExpectGolden(pixels_.get(), name);
    }
};

TEST_F(RenderGoldenTest, Sorting) {
    Scene(216, 216);
    auto red = SolidSprite({0.9f, 0.2f, 0.2f, 1}, 80, 80);
    auto green = SolidSprite({0.2f, 0.8f, 0.3f, 1}, 80, 80);
    auto blue = SolidSprite({0.2f, 0.4f, 0.9f, 1}, 80, 80);
    auto glass = SolidSprite({1, 1, 1, 0.5f}, 150, 40);
    // Created in this order, drawn blue, green, red (layer 1), then the glass bar over all.
    auto* r = MakeSprite("red", red, {-0.3f, 0.3f, 0});
    auto* g = MakeSprite("green", green, {0, 0, 0});
    MakeSprite("blue", blue, {0.3f, -0.3f, 0});
    auto* bar = MakeSprite("glass", glass, {0, 0, 0});
    r->sortingLayer = 1;
    g->sortingOrder = 2;
    bar->sortingLayer = 2;
    bar->sortingOrder = -5;
    // Same layer and order as green: the later-made object draws on top.
    MakeSprite("green2", green, {0.45f, 0.45f, 0})->sortingOrder = 2;
    ExpectFrame("sorting");
}

TEST_F(RenderGoldenTest, RotationScaleFlipAndTint) {
    Scene(216, 216);
    Gem({-0.5f, 0.5f, 0});
    Gem({0.5f, 0.5f, 0})->transform()->SetLocalEulerAngles({0, 0, 30});
    auto* tinted = Gem({-0.5f, -0.5f, 0});
    tinted->color = Color(1, 0.4f, 0.4f, 1);
    tinted->flipY = true;
    auto* faded = Gem({0.5f, -0.5f, 0});
    faded->color = Color(1, 1, 1, 0.5f);
    faded->flipX = true;
    faded->transform()->SetLocalScale({0.7f, 0.7f, 1});
    faded->transform()->SetLocalEulerAngles({0, 0, -45});
    ExpectFrame("rotation_tint");
}

struct MaterialCase {
    const char* golden;
    MaterialKind kind;
    const char* param;
    float a, b;
};

class MaterialGoldenTest : public RenderGoldenTest,
                           public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(MaterialGoldenTest, TwoParameterValues) {
    const MaterialCase& c = GetParam();
    Scene(216, 120);
    auto left = Material::Create(c.kind), right = Material::Create(c.kind);
    if (c.kind == MaterialKind::Lightning) {
        for (auto& m : {left, right}) {
            m->SetFloat("_Speed", 0);
            m->SetFloat("_Seed", 3);
        }
    }
    if (c.kind == MaterialKind::GradientTint) {
        for (auto& m : {left, right}) {
            m->SetColor("_Color1", Color(1, 1, 1, 1));
            m->SetColor("_Color2", Color(0.2f, 0.3f, 1, 0.1f));
        }
        right->SetFloat("_Axis", 1);
    }
    if (*c.param) {
        left->SetFloat(c.param, c.a);
        right->SetFloat(c.param, c.b);
    }
    Gem({-0.54f, 0, 0}, left);
    Gem({0.54f, 0, 0}, right);
    ExpectFrame(std::string("material_") + c.golden);
}

INSTANTIATE_TEST_SUITE_P(
    Each, MaterialGoldenTest,
    ::testing::Values(MaterialCase{"default", MaterialKind::Default, "", 0, 0},
                      MaterialCase{"grey", MaterialKind::GreyScale, "_Amount", 0.5f, 1},
                      MaterialCase{"grey_subtract", MaterialKind::GreySubtract, "_Subtract", 0.15f,
                                   0.45f},
                      MaterialCase{"shine", MaterialKind::Shine, "_ShineLocation", 0.3f, 0.65f},
                      MaterialCase{"dissolve", MaterialKind::Dissolve, "_Distortion", 0.3f, 0.7f},
                      MaterialCase{"lightning", MaterialKind::Lightning, "_Intensity", 0.35f, 1},
                      MaterialCase{"gradient", MaterialKind::GradientTint, "_Offset", -0.4f, 0.1f}),
    [](const auto& info) { return std::string(info.param.golden); });

TEST_F(RenderGoldenTest, CaptureOfGivenCamerasOnly) {
    Scene(216, 216, Color::Hex(0x2d3748));
    Camera* main = Camera::main();
    main->cullingMask = 1u << 0;
    // A second camera above it draws layer 3 only, with no clear.
    auto* topObj = GameObject::Create("Top Camera");
    auto* top = topObj->AddComponent<Camera>();
    top->orthographicSize = 1.08f;
    top->depth = 1;
    top->clearFlags = Camera::ClearFlags::Nothing;
    top->cullingMask = 1u << 3;
    Gem({-0.4f, 0.4f, 0});
    auto* onTop = Gem({0.4f, 0.4f, 0});
    onTop->gameObject()->SetLayer(3);
    Render();

    // Capture only the main camera: the layer-3 gem is not in it.
    Camera* cams[] = {main};
    SpritePtr shot = system_->Capture(cams);
    ASSERT_TRUE(shot);
    EXPECT_NEAR(shot->size.x, 216, 0.01);
    EXPECT_NEAR(shot->size.y, 216, 0.01);
    // Show the capture at half size in the lower right, tinted, over a fresh scene.
    for (auto* obj : {onTop->gameObject()})
        Destroy(obj);
    auto* show = MakeSprite("shot", shot, {0.5f, -0.5f, 0});
    show->transform()->SetLocalScale({0.5f, 0.5f, 1});
    show->color = Color(1, 0.9f, 0.7f, 1);
    show->sortingOrder = 10;
    ExpectFrame("capture");
}

TEST_F(RenderGoldenTest, ScreenCaptureIsTheFrameDrawnUntilDrawnOver) {
    Scene(96, 64, Color(0.2f, 0.3f, 0.4f, 1));
    EXPECT_FALSE(system_->CaptureScreen());  // nothing drawn yet
    MakeSprite("glass", SolidSprite({1, 0.5f, 0, 0.5f}, 40, 30), {0, 0, 0});
    Render();
    auto shot = system_->CaptureScreen();
    ASSERT_TRUE(shot);
    ASSERT_TRUE(shot->pixels());
    ASSERT_EQ(shot->width(), pixels_->w);
    ASSERT_EQ(shot->height(), pixels_->h);
    // The screen as saved, opaque, byte for byte.
    std::unique_ptr<SDL_Surface, SurfaceFree> rgba(
        SDL_ConvertSurfaceFormat(shot->pixels(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_TRUE(rgba);
    for (int y = 0; y < pixels_->h; ++y)
        ASSERT_EQ(0, std::memcmp(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                                 static_cast<const uint8_t*>(pixels_->pixels) + y * pixels_->pitch,
                                 4 * static_cast<size_t>(pixels_->w)))
            << "row " << y;
    // A capture of chosen cameras draws over the screen: it no longer holds the frame.
    Camera* cams[] = {Camera::main()};
    ASSERT_TRUE(system_->CaptureTexture(cams));
    EXPECT_FALSE(system_->CaptureScreen());
}

}  // namespace
}  // namespace rm
