#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/MapFixture.h"
#include "map/CameraAutoFix.h"
#include "map/CameraMove.h"
#include "ui/SysDefine.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

using test::MapGame;

// Pixels of the screen the camera draws on, per world unit.
float Px() {
    return Camera::main()->pixelsPerUnit();
}
// Distances below are in units, turned into pixels; the middle of the screen is bare trunk.
Vec2 Units(float x, float y) {
    return {x * Px(), y * Px()};
}
Vec2 Middle() {
    return {Camera::main()->targetWidth() * 0.5f, Camera::main()->targetHeight() * 0.5f};
}

CameraMove* Drag() {
    return Camera::main()->gameObject()->GetComponent<CameraMove>();
}

// A finger pressed at `from`, moved by `step` pixels a frame for `frames` frames, kept there.
Vec2 Hold(MapGame& m, Vec2 from, Vec2 step, int frames) {
    EventSystem::Get().InjectPress(from);
    m.game.Frames(1);
    Vec2 p = from;
    for (int i = 0; i < frames; ++i) {
        p = p + step;
        EventSystem::Get().InjectMove(p);
        m.game.Frames(1);
    }
    return p;
}

void Release(MapGame& m, Vec2 at) {
    EventSystem::Get().InjectRelease(at);
    m.game.Frames(1);
}

TEST(MapCamera, FingerFollowsAndStretchesFiveUnitsPastTheTop) {
    MapGame m = MapGame::Complete(10);  // bounds T ... -44, camera on leaf 11
    const float T = ProjectConfig::TopYpos;
    float start = MapGame::CameraY();
    // Up by two units: the map follows the finger, so the camera goes down.
    Vec2 p = Hold(m, Middle(), Units(0, 0.4f), 5);
    EXPECT_NEAR(MapGame::CameraY(), start - 2, 1e-3);
    Release(m, p);
    m.game.Frames(1);
    // Then a long pull down past the top: held at exactly T + 5.
    MapGame::SetCameraY(T - 1);
    p = Hold(m, Middle(), Units(0, -1), 12);
    EXPECT_FLOAT_EQ(MapGame::CameraY(), T + 5);
    EXPECT_TRUE(Drag()->isRelease);
    // Let go: back on the bound in 0.5 s, and a new drag meanwhile changes nothing.
    Release(m, p);
    EXPECT_TRUE(Drag()->isAutoMove);
    Hold(m, Middle(), Units(0, 0.6f), 10);
    EXPECT_TRUE(Drag()->isAutoMove);
    Release(m, Middle() + Units(0, 3));
    m.game.Seconds(0.5);
    EXPECT_FLOAT_EQ(MapGame::CameraY(), T);
    EXPECT_FALSE(Drag()->isAutoMove);
    EXPECT_FALSE(Drag()->isRelease);
}

TEST(MapCamera, BottomSpringsAndFlings) {
    MapGame m;  // a new player: bounds 0 ... -11.5
    const float B = -11.5f;
    // Held past the bottom: stops at B - 5; let go, back at B in 0.5 s.
    MapGame::SetCameraY(B + 1);
    Vec2 p = Hold(m, Middle(), Units(0, 1.2f), 10);
    EXPECT_FLOAT_EQ(MapGame::CameraY(), B - 5);
    Release(m, p);
    m.game.Seconds(0.45);
    EXPECT_LT(MapGame::CameraY(), B);
    m.game.Seconds(0.1);
    EXPECT_FLOAT_EQ(MapGame::CameraY(), B);

    // A fast fling let go above the bound coasts past it, overshoots to B - 1 and settles on
    // B 0.4 s later.
    MapGame::SetCameraY(B + 3);
    p = Hold(m, Middle(), Units(0, 1.2f), 2);  // 72 units a second
    Release(m, p);
    float lowest = MapGame::CameraY();
    for (int f = 0; f < 30; ++f) {
        m.game.Frames(1);
        lowest = std::min(lowest, MapGame::CameraY());
        EXPECT_TRUE(f >= 22 || Drag()->isAutoMove) << f;  // 0.4 s is 24 frames
    }
    EXPECT_NEAR(lowest, B - 1, 1e-3);
    EXPECT_NEAR(MapGame::CameraY(), B, 1e-4);
    EXPECT_FALSE(Drag()->isAutoMove);

    // A slow one stops on the bound in the frame it crosses it.
    MapGame::SetCameraY(B + 0.3f);
    p = Hold(m, Middle(), Units(0, 0.16f), 1);  // 9.6 units a second
    Release(m, p);
    m.game.Frames(1);
    EXPECT_FLOAT_EQ(MapGame::CameraY(), B);
    EXPECT_FALSE(Drag()->isAutoMove);
    // What is left of the coast keeps it on the bound until it dies away.
    m.game.Seconds(1);
    EXPECT_FLOAT_EQ(MapGame::CameraY(), B);
}

TEST(MapCamera, AReturnStoppedFromOutsideDoesNotLockTheDrag) {
    MapGame m;
    MapGame::SetCameraY(-1);
    Vec2 p = Hold(m, Middle(), Units(0, -1), 8);
    Release(m, p);
    ASSERT_TRUE(Drag()->isAutoMove);
    Kill(MapGame::CameraT());  // as a show moving the camera would
    m.game.Frames(1);
    EXPECT_FALSE(Drag()->isAutoMove);
    MapGame::SetCameraY(-5);
    p = Hold(m, Middle(), Units(0, 0.4f), 5);
    EXPECT_NEAR(MapGame::CameraY(), -7, 1e-3);
    Release(m, p);
}

TEST(MapCamera, CoastingDiesAwayAndANewTouchStopsIt) {
    MapGame m = MapGame::Complete(30);  // bounds 0 ... -71
    MapGame::SetCameraY(-30);
    Vec2 p = Hold(m, Middle(), Units(0, 0.3f), 3);  // 18 units a second
    Release(m, p);
    float a = MapGame::CameraY();
    m.game.Seconds(0.5);
    float b = MapGame::CameraY();
    EXPECT_LT(b, a);
    // After one second only a tenth of the speed is left; below 1 unit a second it stops.
    EXPECT_LT(Drag()->Speed.Length(), 18 * 0.1f * 4);
    m.game.Seconds(1.5);
    EXPECT_EQ(Drag()->Speed.Length(), 0);
    float rest = MapGame::CameraY();
    m.game.Frames(10);
    EXPECT_FLOAT_EQ(MapGame::CameraY(), rest);
    // A press stops coasting at once.
    p = Hold(m, Middle(), Units(0, 0.3f), 3);
    Release(m, p);
    Hold(m, Middle(), {0, 0}, 1);
    EXPECT_EQ(Drag()->Speed.Length(), 0);
    Release(m, Middle());
}

TEST(MapCamera, ASelectedLeafOrBirdBlocksTheDrag) {
    MapGame m = MapGame::Complete(10);
    struct Case {
        const char* what;
        GameObject* object;
    };
    const Case cases[] = {{"leaf", MapGame::Leaf(5)}, {"bird", GameObject::Find("bird2(Clone)")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.object, nullptr);
        MapGame::SetCameraY(c.object->transform()->position().y);
        m.game.Frames(1);
        auto at = EventSystem::Get().ScreenPointOf(c.object);
        ASSERT_TRUE(at.has_value());
        float y = MapGame::CameraY();
        Vec2 p = Hold(m, *at, Units(0, 0.4f), 6);
        EXPECT_EQ(EventSystem::Get().currentSelectedGameObject(), c.object);
        EXPECT_FLOAT_EQ(MapGame::CameraY(), y);
        Release(m, p);
        // Still selected: a coast from before does not move the map either.
        Drag()->Speed = {0, 40, 0};
        m.game.Frames(5);
        EXPECT_FLOAT_EQ(MapGame::CameraY(), y);
        // A press on bare map clears the selection and drags again.
        p = Hold(m, Middle(), Units(0, 0.4f), 5);
        EXPECT_EQ(EventSystem::Get().currentSelectedGameObject(), nullptr);
        EXPECT_NEAR(MapGame::CameraY(), y - 2, 1e-3);
        Release(m, p);
        Drag()->Speed = {};
    }
}

TEST(MapCamera, APressOnAPopUpDoesNotDragTheMapBehind) {
    MapGame m = MapGame::Complete(10);
    // A full-screen pop-up mask that takes taps, as the form manager lays one behind a pop-up.
    UIManager::GetInstance();
    GameObject* canvas = GameObject::FindWithTag(SysDefine::SYS_TAG_CANVAS);
    ASSERT_NE(canvas, nullptr);
    GameObject* mask =
        GameObject::CreateWith<RectTransform>("mask", canvas->transform()->Find("PopUp"));
    auto* rt = static_cast<RectTransform*>(mask->transform());
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    mask->AddComponent<Image>()->raycastTarget = true;
    m.game.Frames(1);
    float y = MapGame::CameraY();
    Vec2 p = Hold(m, Middle(), Units(0, 0.4f), 5);
    EXPECT_FLOAT_EQ(MapGame::CameraY(), y);
    Release(m, p);
    // Gone again: the map drags.
    DestroyImmediate(mask);
    p = Hold(m, Middle(), Units(0, 0.4f), 5);
    EXPECT_NEAR(MapGame::CameraY(), y - 2, 1e-3);
    Release(m, p);
}

TEST(MapCamera, AutoFixHalfHeights) {
    struct Row {
        const char* name;
        float aspect;
        float want;
    };
    const Row rows[] = {{"Main Camera", 0.5625f, 7.0f},  // unchanged
                        {"Main Camera", 0.45f, 12.0f},  {"UICamera", 0.45f, 12.0f},
                        {"HandCamera", 0.45f, 12.0f},   {"Main Camera", 0.75f, 9.6f},
                        {"UICamera", 0.75f, 9.6f},      {"HandCamera", 0.75f, 7.2f}};
    for (const Row& r : rows)
        EXPECT_NEAR(CameraAutoFix::HalfHeightFor(r.name, r.aspect, 7.0f), r.want, 1e-4)
            << r.name << " " << r.aspect;
}

}  // namespace
}  // namespace rm
