// Tutorial hints and tip cards keep to the free band between the board's rows.
#include "content/GuideBand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "play/BoardLayout.h"
#include "play/LevelControl.h"
#include "play/TreeData.h"
#include "screens/LevelPanel.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"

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

// How high a rect and its shown children stand on the screen, as a share of its height.
std::pair<float, float> Span(Transform* rect) {
    float lo = 1, hi = 0;
    auto add = [&](Transform* t) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        auto* g = t->gameObject()->GetComponent<Graphic>();
        Camera* cam = g && g->canvas() ? g->canvas()->drawCamera() : nullptr;
        if (!rt || !cam || !t->gameObject()->activeInHierarchy() || g->color.a <= 0.01f) return;
        Vec3 c[4];
        rt->GetWorldCorners(c);
        for (const Vec3& p : c) {
            lo = std::min(lo, cam->WorldToViewportPoint(p).y);
            hi = std::max(hi, cam->WorldToViewportPoint(p).y);
        }
    };
    add(rect);
    for (int i = 0; i < rect->childCount(); ++i)
        add(rect->GetChild(i));
    return {lo, hi};
}

// The three levels with a tip card on both phone shapes: in no frame does the wave caption
// (nor, on level 11, whose card is about booms, the fail's lettering and its line) touch the
// card or its ribbon.
TEST(GuideBand, TheCaptionNeverTouchesATipCard) {
    for (int level : {4, 11, 22})
        for (int height : {960, 1200}) {
            SCOPED_TRACE("level " + std::to_string(level) + ", height " + std::to_string(height));
            test::GameHarness game;
            game.frameHeight = height;
            game.Start();
            game.Frames(2);
            game.OpenLevel(level);
            auto* hud = dynamic_cast<LevelPanel*>(UIManager::GetInstance()->FindForm("LevelPanel"));
            ASSERT_TRUE(hud && hud->text_wave);
            LevelControl* board = game.Board();
            ASSERT_NE(board, nullptr);
            auto watch = [&](float seconds) {
                int seen = 0;
                for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
                    game.Frames(1);
                    Transform* slot = board->transform()->Find("guideRoot");
                    if (!slot || slot->childCount() == 0) continue;
                    auto card = Span(slot->GetChild(0)->Find("plate"));
                    auto cap = Span(hud->text_wave->transform());
                    if (cap.first > cap.second || card.first > card.second) continue;
                    ++seen;
                    ASSERT_TRUE(cap.first > card.second || cap.second < card.first)
                        << "frame " << f << ": caption " << cap.first << ".." << cap.second
                        << ", card " << card.first << ".." << card.second;
                }
                EXPECT_GT(seen, 10);
            };
            watch(1.6f);
            if (level != 11) continue;
            game.Seconds(2);
            board->Failed();
            watch(1.6f);
        }
}

}  // namespace
}  // namespace rm
