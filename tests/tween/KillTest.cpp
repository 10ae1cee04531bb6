/*
 * Covers the ways tweens and sequences end early: a destroyed target, Kill on a handle or a
 * target, KillAll, and callbacks that do these things while the tweens are being updated. Each
 * test advances the world by frames, then compares the events stored by Record with the handles'
 * IsActive and the manager's ActiveCount. A plain kill leaves the target where it is and skips
 * OnComplete, while a kill with complete first goes to the end and runs it. Handles used inside
 * their own callbacks are captured by reference, so they are declared before the tween is made and
 * assigned before the first frame runs.
 */
#include "TweenFixture.h"

namespace rm::test {
namespace {

class KillTest : public TweenTest {};

TEST_F(KillTest, ATweenWhoseTargetDiesEndsWithoutOnComplete) {
    Transform* t = Make();
    int updates = 0;
    Tween tw = DOMoveX(t, 1, 1).OnUpdate([&] { ++updates; }).OnComplete(Record("done"));
    Frames(10);
    Destroy(t->gameObject());
    Frames(1);  // still readable during this frame; freed at its end
    // Sampled after the frame of the destruction, since that frame may still count an update; from
    // here on the number must not move.
    const int atDeath = updates;
    Frames(60);
    EXPECT_EQ(updates, atDeath);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(Count("done"), 0);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(KillTest, ASequenceWithADeadTargetEndsAsAWhole) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    Sequence s = NewSequence()
                     .Append(DOMoveX(a, 1, 0.5f))
                     .AppendCallback(Record("between"))
                     .Append(DOMoveX(b, 1, 0.5f))  // b dies before its turn
                     .AppendCallback(Record("after"))
                     .OnComplete(Record("done"));
    // Ten frames of 1/60 s reach only 0.17 s, inside a's leg. The loss of b must end the sequence
    // now, not when b's leg would begin at 0.5 s.
    Frames(10);
    Destroy(b->gameObject());
    Frames(60);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Count("between"), 0);
    EXPECT_EQ(Count("after"), 0);
    EXPECT_EQ(Count("done"), 0);
    EXPECT_LT(a->position().x, 1.0f);  // stopped where it was
}

TEST_F(KillTest, KillByTargetStopsItsTweensAndTargetedSequences) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    Tween moveA = DOMoveX(a, 1, 1).OnComplete(Record("a"));
    Tween scaleA = DOScale(a, 2, 1);
    Tween moveB = DOMoveX(b, 1, 1);
    // This sequence moves b but names a as its target, so killing by a has to find it through
    // SetTarget.
    Sequence aimed = NewSequence().Append(DOMoveY(b, 1, 1)).SetTarget(a);
    Frames(5);
    EXPECT_TRUE(IsTweening(a));
    // Counts moveA, scaleA and aimed. A tween of b outside that sequence is not touched.
    EXPECT_EQ(Kill(a), 3);
    EXPECT_FALSE(IsTweening(a));
    EXPECT_FALSE(moveA.IsActive() || scaleA.IsActive() || aimed.IsActive());
    EXPECT_TRUE(moveB.IsActive());
    Frames(60);
    EXPECT_EQ(Count("a"), 0);
    EXPECT_EQ(b->position().x, 1.0f);
}

TEST_F(KillTest, KillWithCompleteLandsOnTheEndAndRunsOnComplete) {
    Transform* t = Make();
    Tween tw = DOMoveX(t, 5, 1).OnComplete(Record("done"));
    Sequence s = NewSequence()
                     .Append(DOMoveY(t, 2, 1))
                     .AppendCallback(Record("cb"))
                     .SetTarget(t)
                     .OnComplete(Record("seq"));
    Frames(10);
    // Two, not three: the move nested in the sequence is not counted apart from it.
    EXPECT_EQ(Kill(t, true), 2);
    EXPECT_EQ(t->position(), Vec3(5, 2, 0));
    // Completing the sequence plays what was left of its timeline, so "cb" still fires, and it
    // does so before the sequence's own OnComplete.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"done", "cb", "seq"}));
    EXPECT_FALSE(tw.IsActive() || s.IsActive());
}

TEST_F(KillTest, AGameObjectStandsForItsComponentsAsTarget) {
    Transform* t = Make();
    auto* tint = t->gameObject()->AddComponent<Tint>();
    DOMoveX(t, 1, 1);
    DOFade(tint, 0, 1);
    // Neither tween was given the game object itself; one has its transform and the other its
    // Tint, and both must be found through their owner.
    EXPECT_TRUE(IsTweening(t->gameObject()));
    EXPECT_EQ(Kill(t->gameObject()), 2);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(KillTest, KillingFromCallbacksIsSafe) {
    Transform* t = Make();
    Tween self, other, victim;
    int selfUpdates = 0;
    self = DOMoveX(t, 1, 1)
               .OnUpdate([&] {
                   // The kill comes from inside the third update, so a fourth one or a later
                   // "self" event would mean the tween went on after its own callback.
                   if (++selfUpdates == 3) self.Kill();
               })
               .OnComplete(Record("self"));
    victim = DOMoveY(t, 1, 0.5f).OnComplete(Record("victim"));
    // Ends at 0.25 s, when victim is only halfway through its 0.5 s, so one tween is removed by
    // another's callback during the same update.
    other = DOMoveZ(t, 1, 0.25f).OnComplete([&] {
        victim.Kill();
        Record("other")();
    });
    Seconds(1.5);
    EXPECT_EQ(selfUpdates, 3);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"other"});
    EXPECT_FALSE(self.IsActive() || victim.IsActive() || other.IsActive());
}

TEST_F(KillTest, ASequenceCallbackCanKillOrCompleteItsSequence) {
    Transform* t = Make();
    Sequence killed;
    killed = NewSequence()
                 .AppendCallback([&] {
                     Record("k1")();
                     // Runs at time 0 with the rest of the timeline ahead: "k2", the move and
                     // "k-done" must all be dropped, which is why x is still 0 at the end.
                     killed.Kill();
                 })
                 .AppendCallback(Record("k2"))
                 .Append(DOMoveX(t, 1, 0.5f))
                 .OnComplete(Record("k-done"));
    Sequence completed;
    completed = NewSequence()
                    .AppendCallback([&] {
                        Record("c1")();
                        // Completing from inside a callback plays the remaining timeline, so "c2"
                        // and "c3" follow and y lands on 1, but "c1" must not run a second time.
                        completed.Complete();
                    })
                    .AppendCallback(Record("c2"))
                    .Append(DOMoveY(t, 1, 0.5f))
                    .AppendCallback(Record("c3"))
                    .OnComplete(Record("c-done"));
    Frames(60);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"k1", "c1", "c2", "c3", "c-done"}));
    EXPECT_EQ(t->position().x, 0.0f);
    EXPECT_EQ(t->position().y, 1.0f);
}

TEST_F(KillTest, ATweenCompletedFromItsOwnCallbacksCompletesOnce) {
    Transform* t = Make();
    Tween tw;
    tw = DOMoveX(t, 2, 1)
             .OnUpdate([&] {
                 Record("update")();
                 tw.Complete();
             })
             .OnComplete([&] {
                 Record("complete")();
                 tw.Kill(true);
             });
    Frames(2);
    // Each update calls Complete and OnComplete calls Kill(true), so completion is asked for again
    // while it is under way. It must neither recurse without end nor record "complete" twice.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"update", "update", "complete"}));
    EXPECT_EQ(t->position().x, 2.0f);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(KillTest, KillAllFromACallbackStopsEverything) {
    Transform* t = Make();
    DOMoveX(t, 1, 0.1f).OnComplete([] { KillAll(); });
    Tween later = DOMoveY(t, 1, 1).OnComplete(Record("later"));
    Sequence s = NewSequence().Append(DOMoveZ(t, 1, 1)).OnComplete(Record("seq"));
    // The 0.1 s move ends on about the sixth frame, so KillAll has run by now. It also has to cope
    // with the tween whose OnComplete is calling it.
    Frames(10);
    EXPECT_FALSE(later.IsActive() || s.IsActive());
    EXPECT_EQ(Manager().ActiveCount(), 0u);
    Frames(60);
    EXPECT_TRUE(events.empty());
}

TEST_F(KillTest, ACallbackThatFreesTheTargetAtOnceEndsTheTween) {
    Transform* t = Make();
    Transform* other = Make("other");
    Tween tw = DOMoveX(t, 1, 1).OnUpdate([&] {
        // DestroyImmediate frees the transform during the tween's own update, so the tween may not
        // touch its target after the callback returns. The frame number matches once only, which
        // keeps the lambda from reading t again.
        if (Time::frameCount() == 5) DestroyImmediate(t->gameObject());
    });
    tw.OnComplete(Record("done"));
    // A sequence whose second tween's target is freed by the first's callback.
    Sequence s = NewSequence()
                     .Append(DOMoveX(other, 1, 0.1f).OnComplete([&] {
                         // The first leg ends at 0.1 s, while the joined move of "third" has 0.4 s
                         // left, so the sequence loses a target it is still moving.
                         if (GameObject* g = GameObject::Find("third")) DestroyImmediate(g);
                     }))
                     .Join(DOMoveY(Make("third"), 1, 0.5f))
                     .OnComplete(Record("seq"));
    Frames(60);
    EXPECT_FALSE(tw.IsActive() || s.IsActive());
    EXPECT_TRUE(events.empty());
}

TEST_F(KillTest, ACallbackMayReplaceItselfWhileRunning) {
    Transform* t = Make();
    Tween tw;
    std::string log;
    const std::string big(200, 'x');  // heap-held captures, so a freed one would show
    tw = DOMoveX(t, 1, 0.5f).OnUpdate([&, big] {
        // Replaces the very function that is running. The next line still reads big from the old
        // function's captures, so that function has to stay alive until it returns.
        tw.OnUpdate([&, big] { log += "2"; });
        log += big[0];
        tw.OnComplete([&, big] {
            log += 'c';
            log += big[0];
        });
    });
    Frames(3);
    // Frame 1 runs the original and logs "x"; frames 2 and 3 run its replacement and log "2" each.
    EXPECT_EQ(log, "x22");
    Frames(30);
    // The OnComplete set from within the update logs "c", then "x" from its own copy of big.
    EXPECT_EQ(log.substr(log.size() - 2), "cx");
}

TEST_F(KillTest, HandlesOfEndedTweensDoNothing) {
    Transform* t = Make();
    Tween tw = DOMoveX(t, 1, 0.1f);
    Frames(10);
    ASSERT_FALSE(tw.IsActive());
    // The setters still chain on an ended handle, but must neither revive the tween nor keep the
    // new callback.
    tw.SetEase(Ease::Linear).SetDelay(1).SetLoops(3).OnComplete(Record("never")).Pause();
    tw.Kill(true);
    tw.Complete();
    EXPECT_EQ(tw.Duration(), 0.0f);
    EXPECT_TRUE(events.empty());

    // A handle kept across a world shutdown never names a tween of the next world.
    Tween old = DOMoveY(t, 1, 1);
    World::Shutdown();
    // Needs a new transform, because t belonged to the world that was shut down.
    Tween fresh = DOMoveY(Make(), 1, 1);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

TEST_F(KillTest, TweensOfMissingTargetsAreRefused) {
    LogCapture log;
    Tween a = DOMove(nullptr, {1, 1, 0}, 1);
    Tween b = DOFade(nullptr, 0, 1);
    // The setter is valid here; the empty getter alone is reason enough to refuse.
    Tween c = DOTo(
        nullptr, std::function<float()>{}, [](float) {}, 1, 1);
    // A refused call logs its reason and still returns a handle, an inactive one.
    EXPECT_FALSE(a.IsActive() || b.IsActive() || c.IsActive());
    EXPECT_TRUE(log.Contains("DOMove: no transform to tween"));
    EXPECT_TRUE(log.Contains("DOFade: no coloured target"));
    EXPECT_TRUE(log.Contains("DOTo: a getter and a setter are needed"));
    Frames(2);
}

}  // namespace
}  // namespace rm::test
