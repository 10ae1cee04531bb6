/*
 * Pins down when tweens start, advance and end, counted in frames of game time. Each test makes
 * tweens, steps a set number of frames and checks values and recorded callbacks. The expected
 * numbers rest on sixty frames making one second, so a duration of 0.5 is 30 frames. Delay, loops,
 * time scale, pausing and forced completion are each checked against that count.
 */
#include "TweenFixture.h"

namespace rm::test {
namespace {

class TweenTimingTest : public TweenTest {};

// Makes a tween from inside a frame step: Update (step 3) or LateUpdate (step 6).
class Spawner : public Component {
  public:
    std::function<void()> onUpdate, onLateUpdate;
    void Update() override {
        // The exchange empties the member before the call, so the function runs in one frame only.
        // It also keeps the running function in a local, which lets it set onUpdate again without
        // destroying itself.
        if (auto f = std::exchange(onUpdate, nullptr)) f();
    }
    void LateUpdate() override {
        if (auto f = std::exchange(onLateUpdate, nullptr)) f();
    }
};

TEST_F(TweenTimingTest, ATweenFinishesInTheFirstFrameThatReachesItsDuration) {
    Transform* t = Make();
    Frames(10);
    Tween tw = DOMoveX(t, 1, 1.0f).OnComplete(Record("done"));
    // One frame short of the full second. The tween was made after frame 10, so it must end in
    // frame 10 + 60 = 70.
    Frames(59);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_LT(t->position().x, 1.0f);
    Frames(1);
    ASSERT_NE(Find("done"), nullptr);
    EXPECT_EQ(Find("done")->frame, 70u);
    // Compared exactly: the last update has to land on the end value itself, not on a rounded
    // interpolation.
    EXPECT_EQ(t->position().x, 1.0f);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(TweenTimingTest, TheDefaultEaseIsOutQuad) {
    Transform* t = Make();
    DOMoveX(t, 4, 1.0f);
    Frames(30);
    // Out-quad at half time is 1 - (1 - 0.5)^2 = 0.75, so x is 3 of 4; a linear ease would give 2.
    EXPECT_NEAR(t->position().x, 4 * 0.75f, 1e-4f);
}

TEST_F(TweenTimingTest, TweensMadeDuringAFrameStartAdvancingInTheNextOne) {
    Transform* t = Make();
    auto* spawner = t->gameObject()->AddComponent<Spawner>();
    Frames(5);
    // Made in Update (before the tweens of the frame advance), in LateUpdate (after), and in
    // a tween callback (while they advance): each gets its first update in the next frame.
    spawner->onUpdate = [&] {
        DOTo(
            nullptr, [] { return 0.0f; }, [](float) {}, 1, 1)
            .OnStart(Record("fromUpdate"));
    };
    spawner->onLateUpdate = [&] {
        DOTo(
            nullptr, [] { return 0.0f; }, [](float) {}, 1, 1)
            .OnStart(Record("fromLateUpdate"));
    };
    DOMoveY(t, 1, 0).OnComplete([&] {
        DOTo(
            nullptr, [] { return 0.0f; }, [](float) {}, 1, 1)
            .OnStart(Record("fromTween"));
    });
    // Frame 6 creates all three tweens and frame 7 gives them their first update. The third frame
    // leaves room for a start that comes late or twice to show up.
    Frames(3);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(Find("fromUpdate")->frame, 7u);
    EXPECT_EQ(Find("fromLateUpdate")->frame, 7u);
    EXPECT_EQ(Find("fromTween")->frame, 7u);  // the zero-length tween ended in frame 6
}

TEST_F(TweenTimingTest, DelayWaitsThenTheTweenReadsItsStartValue) {
    Transform* t = Make();
    Tween tw = DOMoveX(t, 10, 1.0f)
                   .SetDelay(0.5f)
                   .SetEase(Ease::Linear)
                   .OnStart(Record("start"))
                   .OnComplete(Record("done"));
    // 15 frames are 0.25 s, half of the delay.
    Frames(15);
    EXPECT_EQ(t->position().x, 0.0f);  // untouched while waiting
    t->SetPosition({6, 0, 0});         // moved by something else during the delay
    Frames(15);
    ASSERT_NE(Find("start"), nullptr);
    EXPECT_EQ(Find("start")->frame, 30u);
    Frames(30);
    // The start value is read when the delay ends, so x is 6 + (10 - 6) * 0.5 = 8.
    EXPECT_NEAR(t->position().x, 8.0f, 1e-4f);  // halfway from 6, not from 0
    Frames(29);
    EXPECT_TRUE(tw.IsActive());
    Frames(1);
    // 30 frames of delay plus 60 of movement.
    EXPECT_EQ(Find("done")->frame, 90u);
    EXPECT_EQ(t->position().x, 10.0f);
}

TEST_F(TweenTimingTest, DelayRunsOnceNotBeforeEveryLoop) {
    Transform* t = Make();
    // 0.5 s of delay and three loops of 0.5 s make 2.0 s, or 120 frames. A delay before every loop
    // would take 3.0 s and end at frame 180.
    DOMoveX(t, 1, 0.5f).SetDelay(0.5f).SetLoops(3).OnComplete(Record("done"));
    Seconds(2.0);
    ASSERT_NE(Find("done"), nullptr);
    EXPECT_EQ(Find("done")->frame, 120u);
}

TEST_F(TweenTimingTest, UnscaledTweensIgnoreTheTimeScale) {
    Transform* t = Make();
    Time::SetTimeScale(0.5f);
    DOMoveX(t, 1, 1.0f).OnComplete(Record("scaled"));
    DOMoveY(t, 1, 1.0f).SetUpdate(true).OnComplete(Record("unscaled"));
    // At half scale 60 frames are only 0.5 s of game time: the scaled tween is halfway, which the
    // default ease turns into 0.75, while the unscaled one is finished.
    Frames(60);
    EXPECT_EQ(Count("unscaled"), 1);
    EXPECT_EQ(Count("scaled"), 0);
    EXPECT_NEAR(t->position().x, 0.75f, 1e-4f);
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(t->position().x, 0.75f, 1e-4f);  // frozen with the game
    Time::SetTimeScale(0.5f);
    // The scaled tween still needs 0.5 s of game time, which takes 60 frames at half scale.
    Frames(60);
    EXPECT_EQ(Count("scaled"), 1);
}

TEST_F(TweenTimingTest, PauseHoldsTheTweenWhereItIs) {
    Transform* t = Make();
    Tween tw = DOMoveX(t, 1, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    Frames(60);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(tw.Elapsed(), 0.5f, 1e-4f);
    tw.Play();
    Frames(30);
    EXPECT_EQ(t->position().x, 1.0f);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTimingTest, CompleteJumpsToTheEndAndRunsOnCompleteOnce) {
    Transform* t = Make();
    Tween tw = DOMoveX(t, 3, 1.0f).SetDelay(1).OnComplete(Record("done"));
    tw.Complete();  // before it even started: it reads its start and lands on the end
    EXPECT_EQ(t->position().x, 3.0f);
    EXPECT_EQ(Count("done"), 1);
    EXPECT_FALSE(tw.IsActive());
    // On a tween that has ended this must do nothing, so the count stays at 1.
    tw.Complete();
    Frames(90);
    EXPECT_EQ(Count("done"), 1);
}

TEST_F(TweenTimingTest, DurationAndElapsed) {
    Transform* t = Make();
    Tween tw = DOMoveX(t, 1, 0.5f).SetLoops(3).SetDelay(0.25f);
    // The total covers the loops but not the delay: 3 * 0.5 = 1.5. Passing false gives a single
    // loop.
    EXPECT_FLOAT_EQ(tw.Duration(), 1.5f);
    EXPECT_FLOAT_EQ(tw.Duration(false), 0.5f);
    // 15 frames use up the delay and 45 play 0.75 s, which is one whole loop and 0.25 s of the
    // second.
    Frames(15 + 45);
    EXPECT_NEAR(tw.Elapsed(), 0.75f, 1e-4f);
    EXPECT_NEAR(tw.Elapsed(false), 0.25f, 1e-4f);
    EXPECT_EQ(tw.CompletedLoops(), 1);
    Tween endless = DOMoveY(t, 1, 0.5f).SetLoops(-1);
    EXPECT_TRUE(std::isinf(endless.Duration()));
}

TEST_F(TweenTimingTest, ZeroDurationTweenEndsOnItsFirstFrame) {
    Transform* t = Make();
    DOMoveX(t, 2, 0).OnComplete(Record("done"));
    // Even with no duration, creating the tween does not move the object; the value arrives with
    // the first update.
    EXPECT_EQ(t->position().x, 0.0f);
    Frames(1);
    EXPECT_EQ(t->position().x, 2.0f);
    EXPECT_EQ(Count("done"), 1);
}

}  // namespace
}  // namespace rm::test
