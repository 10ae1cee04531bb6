#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/BoardTemplates.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/input/TapArea.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/PlatformServices.h"
#include "play/BirdState.h"
#include "play/LevelControl.h"
#include "play/TreeData.h"
#include "support/GameHarness.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

class BoardLayoutTest : public test::WorldFixture {};

// Portrait shapes from 3:4 to 9:21 (9:16, 9:19.5, 9:20 between), with and without a notch and a
// home bar (in pixels of a 1080-wide screen; 100 px are one unit there).
struct Shape {
    int w, h, topPx, bottomPx;
};
const Shape kShapes[] = {{1440, 1920, 0, 0},    {1080, 1920, 0, 0},    {1080, 2340, 0, 0},
                         {1080, 2400, 0, 0},    {1080, 2520, 0, 0},    {1080, 2340, 120, 60},
                         {1080, 2400, 130, 60}, {1080, 2520, 150, 90}, {1440, 1920, 60, 40}};

// The view keeps the design width (10.8) on narrow screens and the design height on wide ones.
float HalfHeight(const Shape& s) {
    return std::max(9.6f, 5.4f * static_cast<float>(s.h) / static_cast<float>(s.w));
}
float Units(const Shape& s, int px) {
    return 2 * HalfHeight(s) * static_cast<float>(px) / static_cast<float>(s.h);
}

// A shown tree of a row from RowsFor: its tap area, round its centre, in world units.
struct Placed {
    float x, y;  // centre
    bool up;
};
Rect TapAreaOf(const Placed& t, float s) {
    const float w = BoardLayout::kTapHalfWidth * s, base = BoardLayout::kTreeHalfHeight * s,
                top = BoardLayout::kTapTop * s;
    return t.up ? Rect{t.x - w, t.y - top, 2 * w, top + base}
                : Rect{t.x - w, t.y - base, 2 * w, top + base};
}
bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() - 1e-4f && b.xMin() < a.xMax() - 1e-4f &&
           a.yMin() < b.yMax() - 1e-4f && b.yMin() < a.yMax() - 1e-4f;
}
bool Inside(const Rect& inner, const Rect& outer) {
    const float e = 1e-4f;
    return inner.xMin() >= outer.xMin() - e && inner.xMax() <= outer.xMax() + e &&
           inner.yMin() >= outer.yMin() - e && inner.yMax() <= outer.yMax() + e;
}

// Rows of the levels' waves: (hanging, standing) trees.
const std::pair<int, int> kRowSizes[] = {{0, 3}, {0, 5}, {2, 0}, {2, 2}, {2, 3},
                                         {3, 3}, {3, 4}, {4, 4}, {4, 5}, {5, 5}};

BoardLayout::View ViewOf(const Shape& s) {
    BoardLayout::View v;
    v.halfHeight = HalfHeight(s);
    v.halfWidth = v.halfHeight * static_cast<float>(s.w) / static_cast<float>(s.h);
    v.topInset = Units(s, s.topPx);
    v.bottomInset = Units(s, s.bottomPx);
    return v;
}

TEST_F(BoardLayoutTest, EveryRowFitsTheSafeAreaBelowTheHudWithoutOverlaps) {
    for (const Shape& shape : kShapes)
        for (auto [up, down] : kRowSizes) {
            SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h) + " notch " +
                         std::to_string(shape.topPx) + " bar " + std::to_string(shape.bottomPx) +
                         " rows " + std::to_string(up) + "/" + std::to_string(down));
            BoardLayout::View v = ViewOf(shape);
            BoardLayout::Rows r = BoardLayout::RowsFor(v, up, down);
            const float s = r.scale, H = v.halfHeight, W = v.halfWidth;
            ASSERT_EQ(r.upX.size(), static_cast<size_t>(up));
            ASSERT_EQ(r.downX.size(), static_cast<size_t>(down));
            EXPECT_GE(s, 0.9f);
            EXPECT_LE(s, BoardLayout::kMaxScale);
            // Between the safe bottom edge and the HUD bar under the safe top edge.
            const Rect safe{-W, -H + v.bottomInset, 2 * W,
                            2 * H - v.bottomInset - v.topInset - BoardLayout::kHudBar};
            std::vector<Rect> upAreas, downAreas;
            for (float x : r.upX)
                upAreas.push_back(TapAreaOf({x, r.upShow, true}, s));
            for (float x : r.downX)
                downAreas.push_back(TapAreaOf({x, r.downShow, false}, s));
            for (const auto* row : {&upAreas, &downAreas})
                for (size_t k = 0; k < row->size(); ++k) {
                    EXPECT_TRUE(Inside((*row)[k], safe)) << "tree " << k;
                    if (k > 0) {
                        EXPECT_FALSE(Overlap((*row)[k - 1], (*row)[k])) << "tree " << k;
                    }
                }
            // A lifted bird stays on screen below the HUD bar and clear of the other row.
            const float lift = (BoardLayout::kSelectedY + BoardLayout::kBirdHalf) * s;
            if (down > 0) {
                EXPECT_LE(r.downShow + lift, safe.yMax());
                for (const Rect& a : upAreas)
                    EXPECT_LT(r.downShow + lift, a.yMin());
            }
            if (up > 0) {
                EXPECT_GE(r.upShow - lift, safe.yMin());
                for (const Rect& a : downAreas)
                    EXPECT_GT(r.upShow - lift, a.yMax());
            }
            // Trunks run on to the screen's edge; trees are born wholly beyond it.
            const float trunk = (BoardLayout::kRootLength - 0.1f) * s;
            const float tip = BoardLayout::kTapTop * s;
            if (down > 0) {
                EXPECT_LE(r.downShow - BoardLayout::kTreeHalfHeight * s - trunk, -H);
            }
            if (up > 0) {
                EXPECT_GE(r.upShow + BoardLayout::kTreeHalfHeight * s + trunk, H);
            }
            EXPECT_GT(r.upBorn - tip, H);
            EXPECT_LT(r.downBorn + tip, -H);
        }
}

TEST_F(BoardLayoutTest, BoardsAreBalancedOnEveryShape) {
    const float treeHeight = 2 * BoardLayout::kTreeHalfHeight;
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h) + " notch " +
                     std::to_string(shape.topPx));
        BoardLayout::View v = ViewOf(shape);
        const float floor = -v.halfHeight + v.bottomInset;
        const float ceiling = v.halfHeight - v.topInset - BoardLayout::kHudBar;
        // Two rows: the band between the crowns stays well under a tree's height.
        for (auto [up, down] : {std::pair{2, 2}, {3, 4}, {4, 5}}) {
            BoardLayout::Rows r = BoardLayout::RowsFor(v, up, down);
            float band = (r.upShow - BoardLayout::kTapTop * r.scale) -
                         (r.downShow + BoardLayout::kTapTop * r.scale);
            EXPECT_LT(band, 0.45f * treeHeight * r.scale) << up << "/" << down;
            EXPECT_LT(band, 3.6f) << up << "/" << down;
        }
        // One row: bigger than the same trees in two rows (unless those are at the largest
        // scale already), and neither low nor high in the free height.
        BoardLayout::Rows one = BoardLayout::RowsFor(v, 0, 3), two = BoardLayout::RowsFor(v, 3, 3);
        EXPECT_TRUE(one.scale > two.scale || two.scale == BoardLayout::kMaxScale)
            << one.scale << " vs " << two.scale;
        EXPECT_GE(one.scale, 1.3f);
        float below = one.downShow - BoardLayout::kTreeHalfHeight * one.scale - floor;
        float above = ceiling - (one.downShow +
                                 (BoardLayout::kSelectedY + BoardLayout::kBirdHalf) * one.scale);
        EXPECT_GT(below, 0.5f * above) << "low";
        EXPECT_LT(below, 1.2f * above) << "high";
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

// The real board on screen: every shown tree's tap area covers what is drawn of it (its
// trunk, its crown, its birds) and lies on screen below the HUD bar; the birds' own tap areas
// (the swap item's) lie inside it; neighbours do not overlap; a lifted bird stays in view.
Rect WorldArea(const TapArea& a) {
    Rect l = a.LocalArea();
    Vec3 p = a.transform()->TransformPoint({l.xMin(), l.yMin(), 0});
    Vec3 q = a.transform()->TransformPoint({l.xMax(), l.yMax(), 0});
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::abs(q.x - p.x), std::abs(q.y - p.y)};
}

// The drawing of a bird (its body child).
SpriteRenderer* BodyOf(Transform* bird) {
    Transform* body = bird->Find(BirdState::kBody);
    return body ? body->GetComponent<SpriteRenderer>() : nullptr;
}
std::string Text(const Rect& r) {
    return "(" + std::to_string(r.xMin()) + ", " + std::to_string(r.yMin()) + ")-(" +
           std::to_string(r.xMax()) + ", " + std::to_string(r.yMax()) + ")";
}

// The platform's screen with a notch, for as long as it lives.
struct SafeAreaFor {
    SafeAreaFor(int w, int h, int topPx) {
        ScreenInfo& info = PlatformServices::Screen();
        info.SetSize(w, h);
        info.SetPlatformSafeArea({0, topPx, w, h - topPx});
    }
    ~SafeAreaFor() { PlatformServices::Screen().ClearPlatformSafeArea(); }
};

TEST(BoardOnScreenTest, TapAreasCoverTheDrawnTreesAndStayOnScreen) {
    struct Screen {
        int w, h, topPx;
    };
    // Half-size frames of 9:16, 9:19.5, 9:21 with a notch, and 3:4.
    const Screen screens[] = {{540, 960, 0}, {540, 1170, 0}, {540, 1260, 75}, {720, 960, 0}};
    for (const Screen& sc : screens) {
        test::GameHarness game;
        game.frameWidth = sc.w;
        game.frameHeight = sc.h;
        game.Start();
        SafeAreaFor notch(sc.w, sc.h, sc.topPx);
        game.Frames(2);
        std::map<int, float> scaleOf;
        for (int level : {2, 5, 40}) {
            SCOPED_TRACE(std::to_string(sc.w) + "x" + std::to_string(sc.h) + " notch " +
                         std::to_string(sc.topPx) + " level " + std::to_string(level));
            game.OpenLevel(level);
            game.Seconds(3.5);
            LevelControl* board = game.Board();
            ASSERT_NE(board, nullptr);
            scaleOf[level] = board->BoardScale();
            Camera* cam = Camera::main();
            ASSERT_NE(cam, nullptr);
            Rect view = cam->worldRect();
            float top = view.yMax() - 2 * cam->viewHalfHeight() * static_cast<float>(sc.topPx) /
                                          static_cast<float>(sc.h);
            const Rect usable{view.xMin(), view.yMin(), view.width,
                              top - BoardLayout::kHudBar - view.yMin()};
            std::vector<Rect> areas;
            for (size_t t = 0; t < board->TreeObjects().size(); ++t) {
                GameObject* tree = board->TreeObjects()[t].get();
                if (!tree || !tree->activeInHierarchy()) continue;
                SCOPED_TRACE("tree " + std::to_string(t));
                auto* tap = tree->GetComponent<TapArea>();
                ASSERT_NE(tap, nullptr);
                Rect area = WorldArea(*tap);
                EXPECT_TRUE(Inside(area, usable));
                std::vector<std::pair<std::string, Rect>> drawn{
                    {"tree", tree->GetComponent<SpriteRenderer>()->bounds()}};
                const TreeParts& d = board->TreePoints()[t];
                for (int i = 0; d.leafPoint && i < d.leafPoint->childCount(); ++i)
                    if (auto* r = d.leafPoint->GetChild(i)->GetComponent<SpriteRenderer>();
                        r && r->sprite) {
                        // At rest (the crown rocks a few degrees about its base): centred on
                        // the leaf point.
                        Vec3 c = d.leafPoint->position(), s = d.leafPoint->lossyScale();
                        Vec2 half{r->sprite->worldSize().x * std::abs(s.x) / 2,
                                  r->sprite->worldSize().y * std::abs(s.y) / 2};
                        drawn.push_back(
                            {"crown", {c.x - half.x, c.y - half.y, 2 * half.x, 2 * half.y}});
                    }
                for (int k = 1; k <= 4; ++k)
                    if (Transform* b = d.BirdPoint(k) ? d.BirdPoint(k)->Find("bird") : nullptr) {
                        if (auto* r = BodyOf(b)) drawn.push_back({"bird", r->bounds()});
                        if (auto* bt = b->GetComponent<TapArea>()) {
                            EXPECT_TRUE(Inside(WorldArea(*bt), area)) << "bird " << k;
                        }
                    }
                for (const auto& [what, r] : drawn)
                    EXPECT_TRUE(Inside(r, area)) << what << " " << Text(r) << " in " << Text(area);
                for (const Rect& other : areas)
                    EXPECT_FALSE(Overlap(other, area)) << "overlaps an earlier tree";
                areas.push_back(area);
            }
            // The first tree with a bird lifts it: in view and below the HUD bar.
            for (size_t t = 0; t < board->TreeObjects().size(); ++t) {
                Transform* perch = board->GetTopPoint(static_cast<int>(t), false);
                Transform* bird = perch ? perch->Find("bird") : nullptr;
                if (!bird || !board->TreeObjects()[t]->activeInHierarchy()) continue;
                game.TapTree(static_cast<int>(t));
                game.Seconds(0.3);
                SpriteRenderer* r = BodyOf(bird);
                ASSERT_NE(r, nullptr);
                EXPECT_TRUE(Inside(r->bounds(), usable)) << "lifted from tree " << t;
                break;
            }
        }
        // One row takes bigger birds than two rows.
        EXPECT_GT(scaleOf[2], scaleOf[5]);
        EXPECT_GT(scaleOf[2], scaleOf[40]);
        EXPECT_GT(scaleOf[2], 1.2f);
    }
}

}  // namespace
}  // namespace rm
