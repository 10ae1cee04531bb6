#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/TapArea.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

// A 1080 x 1920 screen seen by a main camera of half-height 9.6 at the origin: the world
// origin is at screen (540, 960) and one unit is 100 pixels.
class WorldTapTest : public test::WorldFixture {
  protected:
    void SetUp() override {
        EventSystem::Reset();
        EventSystem::Install();
        Screen::SetSize(1080, 1920);
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        mainCam = cam->AddComponent<Camera>();
        mainCam->orthographicSize = 9.6f;
    }
    void TearDown() override {
        EventSystem::Reset();
        WorldFixture::TearDown();
    }
    static Vec2 ScreenOf(Vec2 world) { return {540 + world.x * 100, 960 + world.y * 100}; }
    TapArea* Area(const char* name, Vec2 at, Vec2 size = {2, 2}, int order = 0) {
        auto* g = GameObject::Create(name);
        g->transform()->SetPosition({at.x, at.y, 0});
        auto* a = g->AddComponent<TapArea>();
        a->size = size;
        a->sortingOrder = order;
        a->onPointerClick.Add([this, g](PointerEventData&) { log.push_back(g->name()); });
        return a;
    }
    void TapWorld(Vec2 world) {
        EventSystem::Get().Tap(ScreenOf(world));
        Frames();
    }
    GameObject* OverlayCanvas() {
        auto* c = GameObject::CreateWith<RectTransform>("Canvas");
        c->AddComponent<Canvas>();
        return c;
    }
    Camera* mainCam = nullptr;
    std::vector<std::string> log;
};

TEST_F(WorldTapTest, TheTopMostEnabledTapAreaTakesTheTap) {
    TapArea* a = Area("a", {0, 0}, {2, 2}, 1);
    TapArea* b = Area("b", {0.5f, 0}, {2, 2}, 0);
    TapWorld({0.2f, 0});
    EXPECT_EQ(log, std::vector<std::string>{"a"});  // higher order in layer
    b->sortingLayer = 1;
    TapWorld({0.2f, 0});
    EXPECT_EQ(log.back(), "b");  // a higher sorting layer beats any order
    b->SetEnabled(false);        // disabled areas are skipped: the tap goes behind
    TapWorld({0.2f, 0});
    EXPECT_EQ(log.back(), "a");
    a->gameObject()->SetActive(false);
    TapWorld({0.2f, 0});
    EXPECT_EQ(log.size(), 3u);

    // Equal sorting: the later-made object is drawn on top.
    Area("c", {3, 3});
    Area("d", {3, 3});
    TapWorld({3, 3});
    EXPECT_EQ(log.back(), "d");
    // Outside every area, and through rotation and scale.
    TapWorld({-4, -4});
    EXPECT_EQ(log.size(), 4u);
    TapArea* e = Area("e", {-3, -6}, {4, 0.5f});
    e->transform()->SetLocalEulerAngles({0, 0, 90});
    TapWorld({-3, -7.5f});
    EXPECT_EQ(log.back(), "e");
}

TEST_F(WorldTapTest, AreasFitTheirSpriteAndSortWithItsRenderer) {
    TapArea* bird = Area("bird", {1, 1});
    auto* sr = bird->gameObject()->AddComponent<SpriteRenderer>();
    auto sprite = std::make_shared<Sprite>();
    sprite->size = {200, 100};  // 2 x 1 units, pivot at the bottom-left
    sprite->pivot = {0, 0};
    sr->sprite = sprite;
    sr->sortingOrder = 5;
    Area("tree", {1, 1}, {6, 6}, 4);
    TapWorld({2.8f, 1.8f});
    TapWorld({0.9f, 1.5f});  // left of the sprite: the tree behind
    EXPECT_EQ(log, (std::vector<std::string>{"bird", "tree"}));
    sr->flipX = true;  // mirrored about the object's position
    TapWorld({0.2f, 1.5f});
    EXPECT_EQ(log.back(), "bird");
    bird->fitSprite = false;  // back to its own 2 x 2 box around the position
    TapWorld({1.9f, 1.9f});
    TapWorld({2.8f, 1.8f});
    EXPECT_EQ(log, (std::vector<std::string>{"bird", "tree", "bird", "bird", "tree"}));
}

TEST_F(WorldTapTest, CamerasAreSearchedFromTheOneDrawnLast) {
    Area("low", {0, 0}, {2, 2}, 100);
    TapArea* high = Area("high", {0, 0});
    high->gameObject()->SetLayer(8);
    mainCam->cullingMask = ~(1u << 8);
    auto* overCam = GameObject::Create("over");
    overCam->transform()->SetPosition({0, 0, -10});
    auto* cam2 = overCam->AddComponent<Camera>();
    cam2->orthographicSize = 9.6f;
    cam2->depth = 2;
    cam2->cullingMask = 1u << 8;
    TapWorld({0, 0});
    EXPECT_EQ(log, std::vector<std::string>{"high"});
    cam2->depth = -1;  // now drawn first, under the main camera's picture
    TapWorld({0, 0});
    EXPECT_EQ(log.back(), "low");
}

TEST_F(WorldTapTest, UIIsHitBeforeTheWorldAndAFullScreenMaskBlocksIt) {
    Area("tree", {0, 0});
    auto* canvas = OverlayCanvas();
    auto* btnObj = GameObject::CreateWith<RectTransform>("button", canvas->transform());
    static_cast<RectTransform*>(btnObj->transform())->SetSizeDelta({100, 100});
    btnObj->AddComponent<Image>();
    btnObj->AddComponent<Button>()->onClick.Add([this] { log.push_back("button"); });

    TapWorld({0, 0});     // the button sits over the tree
    TapWorld({0.8f, 0});  // beside the button: the tree
    EXPECT_EQ(log, (std::vector<std::string>{"button", "tree"}));

    auto* mask = GameObject::CreateWith<RectTransform>("_UIMaskPanel", canvas->transform());
    auto* mrt = static_cast<RectTransform*>(mask->transform());
    mrt->SetAnchors({0, 0}, {1, 1});
    mrt->SetSizeDelta({0, 0});
    mask->AddComponent<Image>()->color = Color(1, 1, 1, 0);
    TapWorld({0.8f, 0});
    TapWorld({0, 0});
    EXPECT_EQ(log.size(), 2u);
    mask->SetActive(false);
    TapWorld({0.8f, 0});
    EXPECT_EQ(log.back(), "tree");
}

TEST_F(WorldTapTest, ATapNeedsPressAndReleaseOnTheSameAreaAndDragsMoveInWorldUnits) {
    Area("a", {-2, 0});
    Area("b", {2, 0});
    auto& es = EventSystem::Get();
    es.InjectPress(ScreenOf({-2, 0}));
    es.InjectRelease(ScreenOf({2, 0}));
    Frames();
    EXPECT_TRUE(log.empty());

    // A background that drags (a map): every move reports its world delta.
    auto* map = GameObject::Create("map");
    auto* bg = map->AddComponent<TapArea>();
    bg->size = {100, 100};
    bg->sortingLayer = -1;
    Vec3 total;
    auto* t = map->AddComponent<EventTrigger>();
    t->Add(EventKind::Drag, [&](PointerEventData& d) { total += d.worldDelta; });
    es.InjectPress(ScreenOf({0, -5}));
    es.InjectMove(ScreenOf({0, -4}));
    es.InjectMove(ScreenOf({0, -2.5f}));
    es.InjectRelease(ScreenOf({0, -2.5f}));
    Frames();
    EXPECT_NEAR(total.y, 2.5f, 1e-4);  // the whole way from the press
    EXPECT_NEAR(total.x, 0, 1e-4);
}

TEST_F(WorldTapTest, SelectableWorldObjectsBecomeTheSelectionAndTapObjectAimsAtCentres) {
    TapArea* leaf = Area("leave3", {1, 4}, {1, 1});
    leaf->gameObject()->AddComponent<Selectable>();
    auto* bg = Area("background", {0, 0}, {100, 100}, -5);
    auto& es = EventSystem::Get();

    ASSERT_TRUE(es.TapObject(leaf->gameObject()));
    Frames();
    EXPECT_EQ(es.currentSelectedGameObject(), leaf->gameObject());
    EXPECT_EQ(log, std::vector<std::string>{"leave3"});
    ASSERT_TRUE(es.TapObject(bg->gameObject()));  // the centre of the background is free
    Frames();
    EXPECT_EQ(es.currentSelectedGameObject(), nullptr);

    leaf->transform()->SetPosition({30, 0, 0});  // off screen
    EXPECT_FALSE(es.TapObject(leaf->gameObject()));
    // A UI element's centre, through its canvas.
    auto* canvas = OverlayCanvas();
    auto* ui = GameObject::CreateWith<RectTransform>("ui", canvas->transform());
    auto* rt = static_cast<RectTransform*>(ui->transform());
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    rt->SetSizeDelta({100, 50});
    EXPECT_EQ(es.ScreenPointOf(ui), (std::optional<Vec2>{Vec2{1030, 1895}}));
    // A world sprite without a tap area: the middle of what is drawn, pivot and scale included;
    // none without a sprite.
    auto* deco = GameObject::Create("deco");
    deco->transform()->SetPosition({-2, 3, 0});
    deco->transform()->SetLocalScale({2, 2, 1});
    auto* sr = deco->AddComponent<SpriteRenderer>();
    EXPECT_EQ(es.ScreenPointOf(deco), std::nullopt);
    auto sprite = std::make_shared<Sprite>();
    sprite->size = {100, 50};
    sprite->pivot = {0, 0};
    sr->sprite = sprite;
    EXPECT_EQ(es.ScreenPointOf(deco), (std::optional<Vec2>{ScreenOf({-1, 3.5f})}));
}

}  // namespace
}  // namespace rm
