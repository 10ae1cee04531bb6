/*
 * Checks how anchors, pivot, anchored position and size delta turn into a rect and a local
 * position, and how these follow later changes. The tests hang children under a 1000 x 2000 root
 * and compare with numbers worked out by hand. They cover the basic layout, a resized parent, the
 * offset setters, reparenting, moves through the plain transform setters, and world corners under
 * scale and rotation.
 */
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

void ExpectVec(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

class RectTransformTest : public test::WorldFixture {
  protected:
    // A 1000 x 2000 root rect with its pivot at the centre, at the origin.
    RectTransform* Root() {
        auto* g = GameObject::CreateWith<RectTransform>("root");
        auto* rt = static_cast<RectTransform*>(g->transform());
        rt->SetSizeDelta({1000, 2000});
        return rt;
    }
    // The new child has centre anchors, a centre pivot and a size of 100 x 100 until a test
    // changes them.
    RectTransform* Child(RectTransform* parent, const char* name = "c") {
        return static_cast<RectTransform*>(
            GameObject::CreateWith<RectTransform>(name, parent)->transform());
    }
};

// The size is the anchor span plus sizeDelta: a full stretch with -40 gives 1000 - 40 = 960. The
// local position is the point that the pivot picks between the anchors, plus the anchored
// position: the top-right corner is (500, 1000), and adding (-30, -40) gives (470, 960). In the
// last case the anchors span half the height, and the pivot picks y -1000, so 10 more gives -990.
TEST_F(RectTransformTest, AnchorsPivotAndOffsetsResolveIntoRectAndLocalPosition) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Vec2 wantSize, wantLocal;
    };
    // Parent rect: x -500..500, y -1000..1000.
    const Case cases[] = {
        {"centre point",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {10, 20},
         {100, 50},
         {100, 50},
         {10, 20}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-30, -40},
         {200, 100},
         {200, 100},
         {470, 960}},
        {"bottom-left corner, pivot bottom-left",
         {0, 0},
         {0, 0},
         {0, 0},
         {5, 5},
         {10, 10},
         {10, 10},
         {-495, -995}},
        {"full stretch, inset 20",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-40, -40},
         {960, 1960},
         {0, 0}},
        {"top strip 150 high", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 150}, {1000, 150}, {0, 1000}},
        {"stretch with pivot at bottom",
         {0, 0},
         {1, 0.5f},
         {.5f, 0},
         {0, 10},
         {0, 0},
         {1000, 1000},
         {0, -990}},
    };
    RectTransform* root = Root();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh child for each case, so no setting carries over from the one before.
        RectTransform* rt = Child(root);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        ExpectVec(rt->rect().size(), c.wantSize);
        ExpectVec(rt->localPosition().xy(), c.wantLocal);
        // The rect is measured from the pivot. With the pivot at the top right and a size of 200 x
        // 100 its minimum is (-200, -100).
        ExpectVec(rt->rect().min(), {-c.pivot.x * c.wantSize.x, -c.pivot.y * c.wantSize.y});
    }
}

TEST_F(RectTransformTest, ParentResizeRelaysOutTheWholeSubtree) {
    RectTransform* root = Root();
    RectTransform* panel = Child(root, "panel");  // full stretch
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({0, 0});
    RectTransform* badge = Child(panel, "badge");  // pinned 50 below the top edge
    badge->SetAnchors({.5f, 1}, {.5f, 1});
    badge->SetAnchoredPosition({0, -50});

    EXPECT_NEAR(badge->position().y, 950, 1e-3);
    // Nothing is called on the panel or the badge. The top edge moves from 1000 to 1200, so the
    // badge goes from 950 to 1150.
    root->SetSizeDelta({1000, 2400});  // a taller screen
    EXPECT_NEAR(panel->rect().height, 2400, 1e-3);
    EXPECT_NEAR(badge->position().y, 1150, 1e-3);
    ExpectVec(badge->anchoredPosition(), {0, -50});
    // A parent whose pivot is not its centre moves the reference point too.
    root->SetPivot({0, 0});
    // The root's rect now runs from (0, 0) to (1000, 2400), so the top centre is (500, 2400) and
    // the badge lies 50 below it.
    EXPECT_NEAR(badge->position().y, 2350, 1e-3);
    EXPECT_NEAR(badge->position().x, 500, 1e-3);
}

TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchors) {
    RectTransform* root = Root();
    RectTransform* rt = Child(root);
    rt->SetAnchors({0, 0}, {1, 0});  // bottom bar, stretched horizontally
    rt->SetPivot({.5f, 0});
    // Offsets are measured from the anchors to the rect's corners. The lower left corner is (-500
    // + 20, -1000 + 10) and the upper right one (500 - 20, -1000 + 110), which makes 960 x 100.
    rt->SetOffsetMin({20, 10});
    rt->SetOffsetMax({-20, 110});
    ExpectVec(rt->rect().size(), {960, 100});
    ExpectVec(rt->offsetMin(), {20, 10});
    ExpectVec(rt->offsetMax(), {-20, 110});
    ExpectVec(rt->localPosition().xy(), {0, -990});

    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 40);
    ExpectVec(rt->rect().size(), {300, 40});
    // The anchors still span 1000 across, so a width of 300 needs a delta of 300 - 1000 = -700.
    // They span nothing vertically, so there the delta is the height.
    ExpectVec(rt->sizeDelta(), {-700, 40});
}

TEST_F(RectTransformTest, ReparentingKeepsAnchoringOrWorldPlacement) {
    RectTransform* root = Root();
    RectTransform* layer = Child(root, "layer");
    layer->SetAnchors({0, 0}, {1, 1});
    layer->SetSizeDelta({0, 0});

    // A form template built at the scene root, then put under the layer keeping its local
    // values: its top-right anchoring takes effect in the layer.
    auto* form =
        static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("form")->transform());
    form->SetAnchors({1, 1}, {1, 1});
    form->SetPivot({1, 1});
    form->SetSizeDelta({100, 100});
    form->SetAnchoredPosition({-10, -10});
    form->SetParent(layer, false);
    ExpectVec(form->anchoredPosition(), {-10, -10});
    ExpectVec(form->position().xy(), {490, 990});

    // With the world position kept, the anchored position is recomputed instead.
    RectTransform* other = Child(root, "other");
    other->SetAnchoredPosition({-200, 0});
    form->SetParent(other, true);
    ExpectVec(form->position().xy(), {490, 990});
    // The other rect is 100 x 100 around (-200, 0), so the form's anchor, its top-right corner, is
    // at (-150, 50). From there to (490, 990) is (640, 940).
    ExpectVec(form->anchoredPosition(), {490 + 200 - 50, 990 - 50});
}

TEST_F(RectTransformTest, MovesMadeThroughTheTransformStickAcrossRelayout) {
    RectTransform* root = Root();
    RectTransform* rt = Child(root);
    rt->SetAnchors({.5f, 1}, {.5f, 1});
    rt->SetAnchoredPosition({0, -100});
    // A tween moves the object with the plain transform setters.
    rt->SetLocalPosition({30, 850, 0});
    // The anchor is the middle of the top edge at (0, 1000), and 850 - 1000 = -150. After the
    // resize that edge is at 500, so y becomes 350.
    ExpectVec(rt->anchoredPosition(), {30, -150});
    root->SetSizeDelta({1000, 1000});
    ExpectVec(rt->localPosition().xy(), {30, 350});
    // An object moved before it was ever laid out keeps that local position.
    RectTransform* early = Child(root, "early");
    early->SetLocalPosition({7, 8, 0});
    ExpectVec(early->anchoredPosition(), {7, 8});
}

TEST_F(RectTransformTest, WorldCornersAndContainmentFollowScaleAndRotation) {
    RectTransform* root = Root();
    root->SetLocalScale({2, 2, 1});
    root->SetLocalPosition({100, 200, 0});
    RectTransform* rt = Child(root);
    rt->SetSizeDelta({100, 40});
    rt->SetPivot({0, 0});
    Vec3 c[4];
    rt->GetWorldCorners(c);
    // The corners go from bottom left to top left, top right and bottom right. The parent's scale
    // of 2 turns 100 x 40 into 200 x 80.
    ExpectVec(c[0].xy(), {100, 200});
    ExpectVec(c[1].xy(), {100, 280});
    ExpectVec(c[2].xy(), {300, 280});
    ExpectVec(c[3].xy(), {300, 200});
    EXPECT_TRUE(rt->ContainsWorldPoint({299, 201}));
    EXPECT_FALSE(rt->ContainsWorldPoint({301, 201}));

    rt->SetLocalEulerAngles({0, 0, 90});  // now extends to the left of the pivot
    // The rect now covers x 20..100 and y 200..400.
    EXPECT_TRUE(rt->ContainsWorldPoint({50, 250}));
    EXPECT_FALSE(rt->ContainsWorldPoint({150, 250}));
    rt->SetLocalScale({0, 1, 1});
    // A zero scale flattens the rect to a line, so not even the pivot point counts as inside.
    EXPECT_FALSE(rt->ContainsWorldPoint({100, 200}));
}

}  // namespace
}  // namespace rm
