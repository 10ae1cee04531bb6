/*
 * Checks which values tweens write: rotations, positions, scales, colours and values reached
 * through a getter and setter. Most tests use a linear ease, so that a value partway can be worked
 * out by hand from the frame count, with 30 frames being half a second. Several run two tweens
 * side by side to show how modes, axes or spaces differ.
 */
#include "TweenFixture.h"

namespace rm::test {
namespace {

class ValuesTest : public TweenTest {};

TEST_F(ValuesTest, RotateTakesTheShortWayUnlessToldOtherwise) {
    Transform* fast = Make("fast");
    Transform* beyond = Make("beyond");
    fast->SetLocalEulerAngles({0, 0, 350});
    beyond->SetLocalEulerAngles({0, 0, 350});
    // Both go from 350 to 10. The default mode takes the short way up, 350 to 370, and is at 360
    // halfway; the other mode interpolates the plain numbers and passes 180.
    DOLocalRotate(fast, {0, 0, 10}, 1).SetEase(Ease::Linear);
    DOLocalRotate(beyond, {0, 0, 10}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(fast->localEulerAngles().z, 360, 1e-3f);    // +20 degrees in all
    EXPECT_NEAR(beyond->localEulerAngles().z, 180, 1e-3f);  // -340 degrees in all
    Frames(30);
    // The short way may end at 370 or 10, which are the same angle, so whole turns are taken off
    // before comparing.
    EXPECT_NEAR(std::fmod(fast->localEulerAngles().z, 360.0f), 10, 1e-3f);
    EXPECT_EQ(beyond->localEulerAngles().z, 10.0f);
}

TEST_F(ValuesTest, WorldRotationSpinsPastAFullTurnWhenAskedTo) {
    Transform* t = Make();
    DORotate(t, {0, 0, 720}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(15);
    // A quarter of 720 degrees. Taking the short way would not turn the object at all, as 720 is
    // the same orientation as 0.
    EXPECT_NEAR(t->eulerAngles().z, 180, 1e-2f);
    Frames(45);
    // Adding 1 before the remainder keeps a tiny error from wrapping: 359.999 becomes 0.999, close
    // to 1, instead of staying far from 0.
    EXPECT_NEAR(std::fmod(t->eulerAngles().z + 1, 360.0f), 1, 1e-2f);
}

TEST_F(ValuesTest, AxisTweensLeaveTheOtherAxesToOthers) {
    Transform* t = Make("t", {0, 0, 5});
    DOMoveX(t, 2, 1).SetEase(Ease::Linear);
    DOMoveY(t, -4, 0.5f).SetEase(Ease::Linear);
    Frames(30);
    // The y tween lasts 30 frames and is done, while x is halfway; z is never written.
    EXPECT_EQ(t->position(), Vec3(1, -4, 5));
    Frames(30);
    EXPECT_EQ(t->position(), Vec3(2, -4, 5));
}

TEST_F(ValuesTest, LocalTweensWorkInTheParentsSpace) {
    Transform* parent = Make("parent", {10, 0, 0});
    Transform* child = GameObject::Create("child", parent)->transform();
    child->SetLocalPosition({1, 0, 0});
    DOLocalMove(child, {3, 0, 0}, 0.5f);
    Transform* other = GameObject::Create("other", parent)->transform();
    // The target is in world space. With the parent at x = 10, reaching world 0 means a local x of
    // -10.
    DOMove(other, {0, 0, 0}, 0.5f);
    Frames(30);
    EXPECT_EQ(child->localPosition(), Vec3(3, 0, 0));
    EXPECT_EQ(child->position(), Vec3(13, 0, 0));
    EXPECT_NEAR(other->position().x, 0, 1e-5f);
    EXPECT_NEAR(other->localPosition().x, -10, 1e-5f);
}

TEST_F(ValuesTest, ScaleUniformAndPerAxis) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    DOScale(a, 3, 0.5f);
    DOScaleY(b, 0.5f, 0.5f);
    Frames(30);
    EXPECT_EQ(a->localScale(), Vec3(3, 3, 3));
    EXPECT_EQ(b->localScale(), Vec3(1, 0.5f, 1));
}

TEST_F(ValuesTest, ColorAndFade) {
    auto* tint = Make()->gameObject()->AddComponent<Tint>();
    tint->color = Color(1, 0, 0, 1);
    DOColor(tint, Color(0, 0, 1, 0.5f), 1).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(tint->color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(tint->color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(tint->color.a, 0.75f, 1e-4f);
    Frames(30);
    EXPECT_EQ(tint->color, Color(0, 0, 1, 0.5f));

    // Fading touches alpha only, so a tint set meanwhile survives.
    DOFade(tint, 0, 0.5f);
    Frames(15);
    // Changed in the middle of the fade. A fade that wrote back a whole colour stored at its start
    // would reset green to 0.
    tint->color.g = 1;
    Frames(15);
    EXPECT_EQ(tint->color, Color(0, 1, 1, 0));
}

TEST_F(ValuesTest, GenericTweensGoThroughGetterAndSetter) {
    Transform* owner = Make();
    float value = 2;
    int reads = 0;
    Vec3 v{};
    Color c = Color::Black();
    // The closures refer to locals of this test, so the tweens have to end before it returns; the
    // 60 frames below cover their duration of 1 s.
    DOTo(
        owner,
        [&] {
            ++reads;
            return value;
        },
        [&](float x) { value = x; }, 6, 1)
        .SetEase(Ease::Linear);
    DOTo(
        owner, [&] { return v; }, [&](Vec3 x) { v = x; }, Vec3(2, 4, 6), 1);
    DOTo(
        nullptr, [&] { return c; }, [&](Color x) { c = x; }, Color::White(), 1);
    Frames(30);
    EXPECT_NEAR(value, 4, 1e-4f);
    EXPECT_EQ(reads, 1);  // the start value is read once
    Frames(30);
    EXPECT_EQ(value, 6);
    EXPECT_EQ(v, Vec3(2, 4, 6));
    EXPECT_EQ(c, Color::White());
    // Kill reports how many tweens it stopped, and finished ones no longer count.
    EXPECT_EQ(Kill(owner), 0);  // all done already
}

TEST_F(ValuesTest, SnappingRoundsToWholeUnits) {
    Transform* t = Make();
    DOMoveX(t, 10, 1, true).SetEase(Ease::Linear);
    Frames(20);
    // 20 frames are a third of the way, 3.33, which snapping rounds to 3.
    EXPECT_EQ(t->position().x, 3.0f);
}

}  // namespace
}  // namespace rm::test
