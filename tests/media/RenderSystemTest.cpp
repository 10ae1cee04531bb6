#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "media/MediaFixture.h"

namespace rm {
namespace {

using test::Rgba;

class RenderSystemTest : public test::MediaFixture {};

TEST_F(RenderSystemTest, SortsBySortingLayerThenOrderThenCreation) {
    // 108 x 192 pixels show 1.08 x 1.92 units: 100 pixels a unit.
    MakeCamera(0.96f);
    auto red = SolidSprite({1, 0, 0, 1}, 40, 40);
    auto green = SolidSprite({0, 1, 0, 1}, 40, 40);
    auto blue = SolidSprite({0, 0, 1, 1}, 40, 40);
    // Three overlapping squares; the drawing order must not follow creation order alone.
    auto* a = MakeSprite("a", red, {-0.2f, 0, 0});
    auto* b = MakeSprite("b", green, {0, 0, 0});
    MakeSprite("c", blue, {0.2f, 0, 0});
    a->sortingLayer = 1;
    b->sortingOrder = 5;
    Render();
    // a is on top everywhere it lies (higher layer); b over c where they overlap.
    EXPECT_TRUE(test::Near(At(44, 96), {255, 0, 0, 255})) << At(44, 96);
    EXPECT_TRUE(test::Near(At(64, 96), {0, 255, 0, 255})) << At(64, 96);
    EXPECT_TRUE(test::Near(At(84, 96), {0, 0, 255, 255})) << At(84, 96);
    // Same layer and order: creation order decides.
    b->sortingOrder = 0;
    Render();
    EXPECT_TRUE(test::Near(At(64, 96), {0, 0, 255, 255})) << At(64, 96);
}

}  // namespace
}  // namespace rm

namespace rm {
namespace {

// A positive z angle turns counter-clockwise on screen (y up), whichever way the device
// draws the quad (copy of a rectangle or triangles).
TEST_F(RenderSystemTest, PositiveAngleTurnsCounterClockwise) {
    MakeCamera(0.96f);
    for (Color tint : {Color::White(), Color(1, 1, 1, 0.999f)}) {
        auto bar = MakeSprite("bar", SolidSprite({1, 1, 1, 1}, 80, 8), {0, 0, 0});
        bar->color = tint;
        bar->transform()->SetLocalEulerAngles({0, 0, 30});
        Render();
        // 34 pixels along the bar from the centre (54, 96): up and to the right.
        EXPECT_TRUE(test::Near(At(54 + 29, 96 - 17), {255, 255, 255, 255})) << At(83, 79);
        EXPECT_TRUE(test::Near(At(54 + 29, 96 + 17), {0, 0, 0, 255})) << At(83, 113);
        Destroy(bar->gameObject());
    }
}

}  // namespace
}  // namespace rm
