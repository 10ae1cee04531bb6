/*
 * Steps a test world frame by frame and checks in which frame delayed calls and coroutine routines
 * run. A frame lasts 1/60 s here, so six frames make 0.1 s and a delay converts directly to a
 * frame number. Tests schedule work, advance with Frames or Seconds, then compare recorded frame
 * counts, counters or log lines. A timer waits for the world to step, but a routine's first
 * stretch runs inside StartRoutine.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Timers.h"
#include "engine/time/Time.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

class Timed : public Component {
  public:
    std::vector<uint64_t> frames;
    void Mark() { frames.push_back(Time::frameCount()); }

    // Goes through three kinds of wait and logs the frame after each. The routine keeps only the
    // pointer, so log must outlive it.
    Routine Waits(std::vector<std::string>* log) {
        log->push_back("begin@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        log->push_back("next@" + std::to_string(Time::frameCount()));
        co_await WaitForSeconds{0.5f};
        log->push_back("seconds@" + std::to_string(Time::frameCount()));
        co_await EndOfFrame{};
        log->push_back("eof@" + std::to_string(Time::frameCount()));
    }
    Routine Forever(int* ticks) {
        for (;;) {
            ++*ticks;
            co_await NextFrame{};
        }
    }
    Routine DeactivatesItself(int* after) {
        co_await NextFrame{};
        // The routine is running while it switches off its own object. A coroutine may be
        // destroyed only while suspended, so the stop has to wait for the co_await below.
        gameObject()->SetActive(false);
        ++*after;  // runs on to the next wait, then stops
        co_await NextFrame{};
        ++*after;
    }
};

class TimersRoutinesTest : public test::WorldFixture {
  protected:
    Timed* MakeTimed() { return GameObject::Create("timed")->AddComponent<Timed>(); }
};

TEST_F(TimersRoutinesTest, InvokeWithZeroDelayRunsOnTheNextFrame) {
    Frames(1);
    Timed* t = MakeTimed();
    t->Invoke([t] { t->Mark(); }, 0);
    EXPECT_TRUE(t->frames.empty());
    Frames(1);
    EXPECT_EQ(t->frames, std::vector<uint64_t>{2});
}

TEST_F(TimersRoutinesTest, InvokeRunsInTheFirstFrameThatReachesTheDelay) {
    Timed* t = MakeTimed();
    t->Invoke([t] { t->Mark(); }, 1.0f);
    Frames(59);
    EXPECT_TRUE(t->frames.empty());
    Frames(1);
    EXPECT_EQ(t->frames, std::vector<uint64_t>{60});
}

TEST_F(TimersRoutinesTest, InvokeRepeatingFiresOnTheFirstFrameThenEveryPeriod) {
    Timed* t = MakeTimed();
    t->InvokeRepeating([t] { t->Mark(); }, 0, 0.25f);
    Frames(61);
    // Later calls count from the planned start at 0, not from frame 1 where the first one ran;
    // otherwise the second would come in frame 16, not 15.
    EXPECT_EQ(t->frames, (std::vector<uint64_t>{1, 15, 30, 45, 60}));
    t->CancelInvoke();
    // Without the cancel, these frames would bring two more calls, at 75 and 90.
    Frames(30);
    EXPECT_EQ(t->frames.size(), 5u);
}

TEST_F(TimersRoutinesTest, NamedInvokesCancelByName) {
    Timed* t = MakeTimed();
    int a = 0, b = 0;
    t->Invoke(
        "A", [&] { ++a; }, 0.1f);
    t->Invoke(
        "B", [&] { ++b; }, 0.1f);
    EXPECT_TRUE(t->IsInvoking("A"));
    t->CancelInvoke("A");
    EXPECT_FALSE(t->IsInvoking("A"));
    Seconds(0.2);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

// Calls due in one frame run by due time; calls due at the same time on paper (sums of
// frame times differ in the last bits) run in the order they were added.
TEST_F(TimersRoutinesTest, CallsDueInOneFrameRunByDueTimeThenByOrderAdded) {
    Timed* t = MakeTimed();
    std::vector<std::string> order;
    // The returned lambda copies what, because the parameter is gone by the time the timer runs;
    // order is only referenced.
    auto mark = [&order](const char* what) { return [&order, what] { order.push_back(what); }; };
    t->Invoke(mark("a: at 0.5, added first"), 0.5f);
    t->Invoke(mark("b: at 0.49"), 0.49f);
    Frames(6);  // 0.1 s
    t->Invoke(mark("c: at 0.1 + 0.4, added later"), 0.4f);
    Timers::After(0.39, mark("d: at 0.49, no owner"));
    World::Get().scheduler().Add(mark("e: at 0.49 real time"), 0.39, -1, {{}, {}, true});
    // That makes 29 frames, about 0.483 s, so even the calls due at 0.49 are still waiting.
    Frames(23);
    EXPECT_TRUE(order.empty());
    Frames(1);  // 0.5 s: all five are due in this frame
    std::vector<std::string> want = {"b: at 0.49", "d: at 0.49, no owner", "e: at 0.49 real time",
                                     "a: at 0.5, added first", "c: at 0.1 + 0.4, added later"};
    EXPECT_EQ(order, want);
}

TEST_F(TimersRoutinesTest, TimersAndRoutinesOfADestroyedOwnerNeverRun) {
    Timed* t = MakeTimed();
    int invoked = 0, ticks = 0;
    t->Invoke([&] { ++invoked; }, 0.1f);
    t->StartRoutine(t->Forever(&ticks));
    // StartRoutine ran the body up to its first wait, hence one tick before any frame.
    EXPECT_EQ(ticks, 1);
    Destroy(t->gameObject());
    Seconds(0.5);
    EXPECT_EQ(invoked, 0);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(World::Get().routines().Count(), 0u);
}

TEST_F(TimersRoutinesTest, RoutineWaitsResumeAtTheirSteps) {
    Timed* t = MakeTimed();
    std::vector<std::string> log;
    Frames(1);
    t->StartRoutine(t->Waits(&log));  // frame 1, outside a frame step
    Frames(40);
    // Half a second is 30 frames, so the wait begun in frame 2 ends in 32. The end-of-frame wait
    // then finishes within that same frame.
    std::vector<std::string> want = {"begin@1", "next@2", "seconds@32", "eof@32"};
    EXPECT_EQ(log, want);
}

TEST_F(TimersRoutinesTest, DeactivationStopsRoutinesButNotInvokes) {
    Timed* t = MakeTimed();
    int ticks = 0, invoked = 0;
    t->StartRoutine(t->Forever(&ticks));
    t->InvokeRepeating([&] { ++invoked; }, 0, 1.0f / 60);
    Frames(3);
    // One tick from StartRoutine, then one for each of the three frames.
    EXPECT_EQ(ticks, 4);
    t->gameObject()->SetActive(false);
    Frames(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(invoked, 6);
    t->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(ticks, 4);  // a stopped routine does not come back
}

TEST_F(TimersRoutinesTest, RoutineThatDeactivatesItsObjectRunsToItsNextWaitThenStops) {
    Timed* t = MakeTimed();
    int after = 0;
    t->StartRoutine(t->DeactivatesItself(&after));
    Frames(5);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(World::Get().routines().Count(), 0u);
}

TEST_F(TimersRoutinesTest, OneShotTimersAndEndOfFrameSteps) {
    std::vector<std::string> log;
    World::Get().renderHook = [&] { log.push_back("render"); };
    uint64_t cancelled = Timers::After(0.05, [&] { log.push_back("cancelled"); });
    Timers::After(0.05, [&] {
        log.push_back("timer");
        Timers::AtEndOfFrame([&] { log.push_back("end"); });
    });
    Timers::Cancel(cancelled);
    Frames(3);
    // 0.05 s is three frames. The end step queued by the timer in the third still runs in that
    // frame, after its render.
    std::vector<std::string> want = {"render", "render", "timer", "render", "end"};
    EXPECT_EQ(log, want);
}

TEST_F(TimersRoutinesTest, TimeScaleSlowsGameTimeButNotRealtimeTimers) {
    Time::SetTimeScale(0.5f);
    int game = 0, real = 0;
    Timers::After(0.5, [&] { ++game; });
    Timers::After(
        0.5, [&] { ++real; }, /*unscaled=*/true);
    // 0.55 s of real time is 0.275 s of game time at half speed; the second wait brings it to
    // 0.525, past the delay.
    Seconds(0.55);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    Seconds(0.5);
    EXPECT_EQ(game, 1);
    Time::SetTimeScale(1);
}

TEST_F(TimersRoutinesTest, DeltaTimeIsClamped) {
    // A two-second step stays a single frame with its delta cut to 0.1 s; it is not split into
    // catch-up frames.
    World::Get().Step(2.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_EQ(Time::frameCount(), 1u);
}

}  // namespace
}  // namespace rm
