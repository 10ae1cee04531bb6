#include <gtest/gtest.h>

#include <algorithm>

#include "content/BoardTemplates.h"
#include "engine/assets/Resources.h"
#include "engine/render/RenderDevice.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

class BoardLayoutTest : public test::WorldFixture {};

// Portrait shapes from 3:4 to 9:21, with and without a notch and a home bar (in pixels of a
// 1080-wide screen; 100 px are one unit there).
struct Shape {
    int w, h, topPx, bottomPx;
};
const Shape kShapes[] = {{1440, 1920, 0, 0},  {1080, 1920, 0, 0},    {1080, 2400, 0, 0},
                         {1080, 2520, 0, 0},  {1080, 2400, 130, 60}, {1080, 2520, 150, 90},
                         {1440, 1920, 60, 40}};

// The view keeps the design width (10.8) on narrow screens and the design height on wide ones.
float HalfHeight(const Shape& s) {
    return std::max(9.6f, 5.4f * static_cast<float>(s.h) / static_cast<float>(s.w));
}
float Units(const Shape& s, int px) {
    return 2 * HalfHeight(s) * static_cast<float>(px) / static_cast<float>(s.h);
}

TEST_F(BoardLayoutTest, BothRowsStayInsideTheSafeAreaAndStartOffScreen) {
    const float half = BoardLayout::kTreeHalfHeight;
    // Perch 1 and the crown's end, seen from the tree's centre along its own up axis.
    const float perch1 = BoardLayout::kPerch1Y, birdHalf = 0.55f, crownEnd = half;
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " notch " +
                     std::to_string(s.topPx) + " bar " + std::to_string(s.bottomPx));
        float H = HalfHeight(s), top = Units(s, s.topPx), bottom = Units(s, s.bottomPx);
        BoardLayout::Rows r = BoardLayout::RowsFor(H, top, bottom);
        // Lower row, upright: its lowest bird above the safe bottom edge.
        EXPECT_GE(r.downShow + perch1 - birdHalf, -H + bottom);
        // Upper row, turned half a turn: perch 1 lies above the tree's centre and its bird
        // stays clear of the notch and the HUD bar.
        EXPECT_LE(r.upShow - perch1 + birdHalf, H - top - BoardLayout::kHudBar + 0.01f);
        // The two rows' crowns do not meet.
        EXPECT_GT(r.upShow - crownEnd, r.downShow + crownEnd + 1.0f);
        // Born heights: the whole tree (crown included) beyond the screen's edge.
        EXPECT_GT(r.upBorn - crownEnd, H);
        EXPECT_LT(r.downBorn + crownEnd, -H);
    }
}

TEST_F(BoardLayoutTest, EveryBackgroundCoversEveryPortraitShape) {
    auto device = RenderDevice::CreateHeadless(64, 64);
    for (const char* bg : {"bg/bg_green", "bg/bg_yellow", "bg/bg_purple", "bg/bg_black"}) {
        SpritePtr sprite = Resources::LoadSprite(bg);
        ASSERT_TRUE(sprite) << bg;
        Vec2 size = sprite->worldSize();
        for (const Shape& s : kShapes) {
            float H = HalfHeight(s), W = H * static_cast<float>(s.w) / static_cast<float>(s.h);
            EXPECT_GE(size.x + 1e-3f, 2 * W) << bg << " " << s.w << "x" << s.h;
            EXPECT_GE(size.y + 1e-3f, 2 * H) << bg << " " << s.w << "x" << s.h;
        }
    }
}

}  // namespace
}  // namespace rm
