// Tutorial hints and tip cards keep to the free band between the board's rows.
#include "content/GuideBand.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "play/BoardLayout.h"
#include "play/LevelControl.h"
#include "play/TreeData.h"
#include "support/GameHarness.h"

namespace rm {
namespace {

TEST(GuideBand, SitsOnTheFloorOrInTheMiddleAndNeverOverTheTop) {
    struct Case {
        const char* what;
        GuideBand::Band band;
        float half, extra, bias, y;
    };
    const Case cases[] = {
        {"on the floor", {-2, 6}, 1, 0, 0, -1},
        {"in the middle", {-2, 6}, 1, 0, 0.5f, 2},
        {"a ribbon over the top takes room", {-2, 6}, 1, 1, 0.5f, 1.5f},
        {"fits exactly", {0, 2}, 1, 0, 0.5f, 1},
        {"too small: under the top, below the floor", {0, 1}, 1, 0.5f, 0.5f, -0.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GuideBand::Place(c.band, c.half, c.extra, c.bias), c.y) << c.what;
}

// On both phone shapes level 4's tip card (over one row of tall trees) stays above every
// standing crown and, with its ribbon, below the HUD bar.
TEST(GuideBand, TipCardsClearTheCrownsAndTheHud) {
    for (int height : {960, 1200}) {
        SCOPED_TRACE(height);
        test::GameHarness game;
        game.frameHeight = height;
        game.Start();
        game.Frames(2);
        game.OpenLevel(4);
        game.Seconds(3.5);
        LevelControl* board = game.Board();
        ASSERT_NE(board, nullptr);
        Transform* slot = board->transform()->Find("guideRoot");
        ASSERT_TRUE(slot && slot->childCount() > 0);
        Transform* plate = slot->GetChild(0)->Find("plate");
        Transform* ribbon = plate ? plate->Find("img_title") : nullptr;
        ASSERT_TRUE(plate && ribbon);
        Vec3 p[4], r[4];  // bottom-left, top-left, top-right, bottom-right
        static_cast<RectTransform*>(plate)->GetWorldCorners(p);
        static_cast<RectTransform*>(ribbon)->GetWorldCorners(r);
        Camera* cam = Camera::main();
        float hudBottom =
            cam->transform()->position().y + cam->viewHalfHeight() - BoardLayout::kHudBar;
        EXPECT_LE(r[1].y, hudBottom + 0.01f);
        int standing = 0;
        for (size_t i = 0; i < board->TreeObjects().size(); ++i) {
            GameObject* tree = board->TreeObjects()[i].get();
            const TreeParts& d = board->TreePoints()[i];
            if (!tree || !tree->activeSelf() || !d.leafPoint || d.TreeDataScript->IsUp) continue;
            ++standing;
            float crownTop = board->RowShowPos(false)->position().y +
                             (d.leafPoint->localPosition().y + 0.95f) * board->BoardScale();
            EXPECT_LT(crownTop, p[0].y) << "tree " << i;
        }
        EXPECT_GT(standing, 0);
    }
}

}  // namespace
}  // namespace rm
