/*
 * Checks looping tweens: restart, yoyo and endless. The tests stop at known fractions of a loop,
 * where 15 frames are 0.25 s, and compare the position with the curve. OnStepComplete has to come
 * once for each finished loop, the last one included, and OnComplete once after the final loop.
 */
#include "TweenFixture.h"

namespace rm::test {
namespace {

class LoopTest : public TweenTest {};

TEST_F(LoopTest, YoyoGoesBackAlongTheSameCurve) {
    Transform* t = Make();
    Tween tw = DOMoveX(t, 1, 1)  // OutQuad
                   .SetLoops(4, LoopType::Yoyo)
                   .OnStepComplete(Record("step"))
                   .OnComplete(Record("done"));
    for (int loop = 0; loop < 4; ++loop) {
        for (int quarter = 1; quarter <= 3; ++quarter) {
            Frames(15);
            SCOPED_TRACE(std::to_string(loop) + "/" + std::to_string(quarter));
            const float q = static_cast<float>(quarter) / 4;
            // Odd loops run time backwards on the same curve: a quarter into loop 1 expects
            // OutQuad(0.75) = 0.9375, not the flipped curve's 1 - OutQuad(0.25) = 0.5625.
            const float expected = Evaluate(Ease::OutQuad, loop % 2 == 0 ? q : 1 - q);
            EXPECT_NEAR(t->position().x, expected, 1e-4f);
        }
        Frames(15);
        EXPECT_NEAR(t->position().x, loop % 2 == 0 ? 1.0f : 0.0f, 1e-4f);
        EXPECT_EQ(Count("step"), loop + 1);
    }
    EXPECT_EQ(t->position().x, 0.0f);  // an even number of yoyo loops ends at the start
    EXPECT_EQ(Count("done"), 1);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(LoopTest, RestartBeginsEachLoopFromTheSameStart) {
    Transform* t = Make("t", {2, 0, 0});
    DOMoveX(t, 3, 1).SetEase(Ease::Linear).SetLoops(3).OnComplete(Record("done"));
    for (int loop = 0; loop < 3; ++loop) {
        Frames(30);
        // Halfway from 2 to 3 in each loop. If the start were read again at each restart, the
        // second loop would go from 3 to 3.
        EXPECT_NEAR(t->position().x, 2.5f, 1e-4f);
        Frames(30);
    }
    EXPECT_EQ(t->position().x, 3.0f);
    EXPECT_EQ(Count("done"), 1);
}

TEST_F(LoopTest, EndlessLoopsNeverCompleteUnlessKilledWithComplete) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    Tween ta = DOMoveX(a, 1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete(Record("a"));
    Tween tb =
        DOMoveX(b, 1, 0.5f).SetLoops(-1).OnStepComplete(Record("b-step")).OnComplete(Record("b"));
    // 20.5 loops of 0.5 s: 20 full steps, and both tweens are in mid-loop when they are killed.
    Seconds(10.25);
    EXPECT_TRUE(ta.IsActive());
    EXPECT_EQ(Count("a"), 0);
    EXPECT_EQ(Count("b-step"), 20);
    ta.Kill();
    EXPECT_EQ(Count("a"), 0);
    tb.Kill(true);  // ends the current loop at its end
    EXPECT_EQ(Count("b"), 1);
    EXPECT_EQ(b->position().x, 1.0f);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(LoopTest, AStepOverSeveralLoopsReportsEachOne) {
    Transform* t = Make();
    DOMoveX(t, 1, 0.02f).SetLoops(5).OnStepComplete(Record("step")).OnComplete(Record("done"));
    // A single step as long as all five loops of 0.02 s; none of them may be merged or skipped.
    World::Get().Step(0.1);
    EXPECT_EQ(Count("step"), 5);
    EXPECT_EQ(Count("done"), 1);
    EXPECT_EQ(t->position().x, 1.0f);
}

}  // namespace
}  // namespace rm::test
