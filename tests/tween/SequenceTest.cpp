/*
 * Checks how a sequence lays tweens and callbacks out on its timeline and how it plays that
 * timeline. A table of layouts lists the expected start time of each named event; each case builds
 * its sequence inside the fixture, lets it play out and compares the recorded times. The remaining
 * tests cover long steps over several entries, start values read late, easing and looping of the
 * whole timeline, and the calls a sequence refuses. Tweens can be added only until the sequence
 * starts, and once nested they are controlled through it.
 */
#include <map>

#include "TweenFixture.h"

namespace rm::test {
namespace {

class SequenceTest : public TweenTest {
  protected:
    // A tween of its own object that records when the sequence starts it.
    Tween Piece(const std::string& name, float duration) {
        // Each piece moves an object of its own, so pieces that overlap in time do not overwrite
        // each other's position.
        return DOMoveX(Make(name.c_str()), 1, duration).OnStart(Record(name));
    }
};

struct LayoutCase {
    const char* name;
    // A builder rather than a finished sequence, because the table is set up before any test's
    // fixture exists.
    std::function<Sequence(SequenceTest&)> build;
    // Expected length in seconds, with delays, loops and trailing intervals included.
    float duration;
    std::map<std::string, double> starts;  // event name -> sequence time
};

// Makes Piece and Record public, since the builders in the table are lambdas outside the class.
// They receive a SequenceTest because LayoutCase is declared before this type; casting back is
// valid as each case runs in this fixture.
class SequenceLayoutTest : public SequenceTest, public ::testing::WithParamInterface<LayoutCase> {
  public:
    using SequenceTest::Piece;
    using SequenceTest::Record;
};

TEST_P(SequenceLayoutTest, PlacesTweensAndCallbacksOnTheTimeline) {
    const LayoutCase& c = GetParam();
    Sequence s = c.build(*this).OnComplete(Record("complete"));
    EXPECT_NEAR(s.Duration(), c.duration, 1e-5f);
    // The extra half second gives an event that fires twice the time to show up in the counts.
    Seconds(c.duration + 0.5);
    for (const auto& [name, at] : c.starts) {
        SCOPED_TRACE(name);
        // Has to be an ASSERT, as the pointer is dereferenced below.
        ASSERT_NE(Find(name), nullptr);
        EXPECT_EQ(Count(name), 1);
        // Something at time 0 runs in the sequence's first frame.
        EXPECT_NEAR(Find(name)->time, std::max(at, kFrame), 1e-4);
    }
    ASSERT_NE(Find("complete"), nullptr);
    EXPECT_NEAR(Find("complete")->time, c.duration, 1e-4);
}

// Times are multiples of a frame, so each event lands in the frame that reaches it.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SequenceLayoutTest,
    ::testing::Values(
        LayoutCase{"AppendAfterAppend",
                   [](SequenceTest& t) {
                       auto& f = static_cast<SequenceLayoutTest&>(t);
                       return NewSequence().Append(f.Piece("a", 1)).Append(f.Piece("b", 0.5f));
                   },
                   1.5f,
                   {{"a", 0}, {"b", 1}}},
        LayoutCase{"JoinStartsWithTheLastOne",
                   [](SequenceTest& t) {
                       auto& f = static_cast<SequenceLayoutTest&>(t);
                       // c joins b, the tween added last, so it starts at 1 and not at 0. It ends
                       // at 1.25, inside b, and adds no length.
                       return NewSequence()
                           .Append(f.Piece("a", 1))
                           .Append(f.Piece("b", 0.5f))
                           .Join(f.Piece("c", 0.25f));
                   },
                   1.5f,
                   {{"a", 0}, {"b", 1}, {"c", 1}}},
        LayoutCase{"LongerJoinExtendsTheSequence",
                   [](SequenceTest& t) {
                       auto& f = static_cast<SequenceLayoutTest&>(t);
                       // b starts with a at 0 but outlasts it, so the length comes from b: 1.25,
                       // not 0.5.
                       return NewSequence().Append(f.Piece("a", 0.5f)).Join(f.Piece("b", 1.25f));
                   },
                   1.25f,
                   {{"a", 0}, {"b", 0}}},
        LayoutCase{"InsertAtATimeAndJoinIt",
                   [](SequenceTest& t) {
                       auto& f = static_cast<SequenceLayoutTest&>(t);
                       // b runs from 0.5 to 1.5 and leaves a gap after a ends at 0.25. c joins b
                       // at 0.5, and Append goes to the end of the whole timeline, not of the last
                       // joined tween, so d starts at 1.5.
                       return NewSequence()
                           .Append(f.Piece("a", 0.25f))
                           .Insert(0.5f, f.Piece("b", 1))
                           .Join(f.Piece("c", 0.25f))
                           .Append(f.Piece("d", 0.25f));
                   },
                   1.75f,
                   {{"a", 0}, {"b", 0.5}, {"c", 0.5}, {"d", 1.5}}},
        LayoutCase{
            "IntervalsAndCallbacks",
            [](SequenceTest& t) {
                auto& f = static_cast<SequenceLayoutTest&>(t);
                // Appending moves the end along: 0.25 after the interval, 0.75 after a, 1.25 after
                // the second interval. "inserted" at 0.5 falls inside a and shifts nothing.
                return NewSequence()
                    .AppendCallback(f.Record("first"))
                    .AppendInterval(0.25f)
                    .Append(f.Piece("a", 0.5f))
                    .AppendCallback(f.Record("afterA"))
                    .InsertCallback(0.5f, f.Record("inserted"))
                    .AppendInterval(0.5f)
                    .AppendCallback(f.Record("last"));
            },
            1.25f,
            {{"first", 0}, {"a", 0.25}, {"inserted", 0.5}, {"afterA", 0.75}, {"last", 1.25}}},
        LayoutCase{"PrependIntervalMovesEverythingLater",
                   [](SequenceTest& t) {
                       auto& f = static_cast<SequenceLayoutTest&>(t);
                       // The interval shifts what is already placed, callbacks too: a goes from 0
                       // to 0.5 and "cb" from 0.25 to 0.75. b is appended afterwards, at the new
                       // end of 1.
                       return NewSequence()
                           .Append(f.Piece("a", 0.5f))
                           .InsertCallback(0.25f, f.Record("cb"))
                           .PrependInterval(0.5f)
                           .Append(f.Piece("b", 0.25f));
                   },
                   1.25f,
                   {{"a", 0.5}, {"cb", 0.75}, {"b", 1}}},
        LayoutCase{"PrependPutsATweenFirst",
                   [](SequenceTest& t) {
                       auto& f = static_cast<SequenceLayoutTest&>(t);
                       // b takes 0 to 0.25 and pushes a back by its own length.
                       return NewSequence().Append(f.Piece("a", 0.5f)).Prepend(f.Piece("b", 0.25f));
                   },
                   0.75f,
                   {{"b", 0}, {"a", 0.25}}},
        LayoutCase{"NestedDelayAndLoopsCount",
                   [](SequenceTest& t) {
                       auto& f = static_cast<SequenceLayoutTest&>(t);
                       // a is placed at 0 and fills 0.75 s, delay included, yet its OnStart comes
                       // only after the delay, at 0.25. b joins at 0, where a was placed. The two
                       // loops of c last from 0.75 to 1.25 but report a single start.
                       return NewSequence()
                           .Append(f.Piece("a", 0.5f).SetDelay(0.25f))
                           .Join(f.Piece("b", 0.25f))
                           .Append(f.Piece("c", 0.25f).SetLoops(2, LoopType::Yoyo))
                           .Append(f.Piece("d", 0.25f));
                   },
                   1.5f,
                   {{"a", 0.25}, {"b", 0}, {"c", 0.75}, {"d", 1.25}}},
        // A join starts where the tween before it was placed, plus its own delay only.
        LayoutCase{"JoinAfterADelayedTweenStartsWhereThatOneWasPlaced",
                   [](SequenceTest& t) {
                       auto& f = static_cast<SequenceLayoutTest&>(t);
                       // b is placed at 0.5 and starts moving at 0.75. c joins at 0.5 and adds its
                       // own delay, also giving 0.75; d has none and starts at 0.5. Both b and d
                       // end at 1.
                       return NewSequence()
                           .Append(f.Piece("a", 0.5f))
                           .Append(f.Piece("b", 0.25f).SetDelay(0.25f))
                           .Join(f.Piece("c", 0.25f).SetDelay(0.25f))
                           .Join(f.Piece("d", 0.5f));
                   },
                   1.0f,
                   {{"a", 0}, {"b", 0.75}, {"c", 0.75}, {"d", 0.5}}},
        LayoutCase{"NestedSequence",
                   [](SequenceTest& t) {
                       auto& f = static_cast<SequenceLayoutTest&>(t);
                       // The inner sequence is 0.75 s long because its trailing interval counts.
                       // Placed at 0.25, it puts "innerEnd" at 0.25 + 0.5 = 0.75 and b at 1.
                       Sequence inner = NewSequence()
                                            .Append(f.Piece("a", 0.5f))
                                            .AppendCallback(f.Record("innerEnd"))
                                            .AppendInterval(0.25f);
                       return NewSequence().AppendInterval(0.25f).Append(inner).Append(
                           f.Piece("b", 0.25f));
                   },
                   1.25f,
                   {{"a", 0.25}, {"innerEnd", 0.75}, {"b", 1}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, CallbacksRunOnceEachWhenAFrameJumpsOverSeveral) {
    Sequence s = NewSequence();
    for (int i = 0; i < 20; ++i)
        s.InsertCallback(0.01f * static_cast<float>(i), Record(std::to_string(i)));
    // The last callback sits at 0.19, which is also the end of the timeline, so the tween runs
    // from 0.19 to 0.24 and the third step of 0.1 s finishes everything.
    s.Append(Piece("tween", 0.05f)).AppendCallback(Record("end")).OnComplete(Record("complete"));
    for (int i = 0; i < 5; ++i)
        World::Get().Step(0.1);
    std::vector<std::string> names = EventNames();
    // 20 numbered callbacks, the tween's start, "end" and "complete".
    ASSERT_EQ(names.size(), 23u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Count(std::to_string(i)), 1);
    // Timeline order, whatever the frames.
    EXPECT_EQ(names[0], "0");
    EXPECT_EQ(names[19], "19");
    EXPECT_EQ(names[20], "tween");  // starts at 0.19, after the callback placed there first
    EXPECT_EQ(names[21], "end");
    EXPECT_EQ(names[22], "complete");
}

TEST_F(SequenceTest, NestedTweensReadTheirStartWhenThePlayheadReachesThem) {
    Transform* t = Make();
    NewSequence()
        .Append(DOMoveX(t, 1, 1).SetEase(Ease::Linear))
        .Append(DOMoveX(t, 3, 1).SetEase(Ease::Linear));
    Frames(30);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
    // Now at 1.5 s, halfway through the second leg. From 1 to 3 that is 2; a start of 0 read when
    // the sequence was built would give 1.5.
    Frames(60);
    EXPECT_NEAR(t->position().x, 2.0f, 1e-4f);  // second leg from 1, not from 0
    Frames(30);
    EXPECT_EQ(t->position().x, 3.0f);
}

TEST_F(SequenceTest, ALargeStepThroughSeveralTweensLandsEachOnItsEnd) {
    Transform* t = Make();
    Tween a = DOMoveX(t, 1, 0.02f);
    Tween b = DOMoveY(t, 2, 0.02f);
    NewSequence().Append(a).Append(b).Append(DOMoveX(t, 5, 0.02f)).OnComplete(Record("done"));
    // The three legs take 0.06 s together, so no frame falls inside any of them. Each must still
    // be brought to its end value, or y would stay short of 2.
    World::Get().Step(0.1);
    EXPECT_EQ(t->position(), Vec3(5, 2, 0));
    EXPECT_EQ(Count("done"), 1);
}

TEST_F(SequenceTest, SequencesDefaultToLinearAndTheirEaseWarpsTheTimeline) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    NewSequence().Append(DOMoveX(a, 1, 1).SetEase(Ease::Linear));
    // The nested tweens are both linear, so only the sequence's ease differs. Half the time
    // becomes OutQuad(0.5) = 0.75 of the timeline, and b's tween turns that into x = 0.75.
    NewSequence().Append(DOMoveX(b, 1, 1).SetEase(Ease::Linear)).SetEase(Ease::OutQuad);
    Frames(30);
    EXPECT_NEAR(a->position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(b->position().x, 0.75f, 1e-4f);
}

TEST_F(SequenceTest, RestartLoopsReplayTweensAndCallbacks) {
    Transform* t = Make();
    Sequence s = NewSequence()
                     .Append(DOMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
                     .InsertCallback(0.25f, Record("mid"))
                     .SetLoops(3)
                     .OnStepComplete(Record("step"))
                     .OnComplete(Record("done"));
    Frames(45);  // 0.25 s into the second loop
    EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
    // Passed at 0.25 s and at 0.75 s. The second time is this very frame, so a callback exactly at
    // the playhead counts as reached.
    EXPECT_EQ(Count("mid"), 2);
    EXPECT_EQ(Count("step"), 1);
    Frames(45);
    EXPECT_EQ(t->position().x, 1.0f);
    EXPECT_EQ(Count("mid"), 3);
    EXPECT_EQ(Count("step"), 3);
    EXPECT_EQ(Count("done"), 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    Transform* t = Make();
    NewSequence()
        .Append(DOMoveX(t, 1, 0.5f).SetEase(Ease::OutQuad))
        .Append(DOMoveY(t, 1, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.25f, Record("x-mid"))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(Record("done"));
    Frames(75);  // 0.25 s into the way back: sequence time 0.75
    EXPECT_NEAR(t->position().y, 0.5f, 1e-4f);
    // The x leg ended at 0.5, and the playhead has not come back that far, so x must still rest on
    // its end.
    EXPECT_EQ(t->position().x, 1.0f);
    Frames(30);  // sequence time 0.25: y undone, x back on the same curve
    // Going back past the start of the y leg has to write its start value exactly, not leave the
    // value of the last frame inside the leg.
    EXPECT_EQ(t->position().y, 0.0f);
    EXPECT_NEAR(t->position().x, 0.75f, 1e-4f);  // OutQuad(0.5)
    Frames(15);
    EXPECT_EQ(t->position(), Vec3(0, 0, 0));
    EXPECT_EQ(Count("x-mid"), 2);  // passed once each way
    EXPECT_EQ(Count("done"), 1);
}

TEST_F(SequenceTest, RefusesTweensItCannotTake) {
    LogCapture log;
    Transform* t = Make();
    Tween started = DOMoveX(t, 1, 1);
    // One frame is enough for a tween to count as started.
    Frames(1);
    Sequence s = NewSequence().Append(started);
    EXPECT_TRUE(log.Contains("Sequence.Append refused: the tween has already started"));

    Tween shared = DOMoveY(t, 1, 1);
    Sequence other = NewSequence().Append(shared);
    // s has not seen a frame yet, so this refusal can only be about shared already having an
    // owner.
    s.Join(shared);
    EXPECT_TRUE(log.Contains("Sequence.Join refused: the tween already belongs to a sequence"));
    s.Append(s);
    EXPECT_TRUE(log.Contains("a sequence cannot hold itself"));
    // None of the three refused calls has added length to s.
    EXPECT_FLOAT_EQ(s.Duration(), 0);
    EXPECT_FLOAT_EQ(other.Duration(), 1);

    // Starts other, which closes its timeline to further tweens.
    Frames(1);
    other.Append(DOMoveZ(t, 1, 1));
    EXPECT_TRUE(log.Contains("Sequence.Append refused: the sequence has already started"));
    EXPECT_FLOAT_EQ(other.Duration(), 1);
    EXPECT_TRUE(started.IsActive());  // the refused tween plays on by itself
}

TEST_F(SequenceTest, NestedTweensAreSteeredThroughTheirSequence) {
    LogCapture log;
    Transform* t = Make();
    Tween inner = DOMoveX(t, 1, 1).SetEase(Ease::Linear);
    Sequence s = NewSequence().Append(inner);
    inner.Kill();
    inner.Pause();
    EXPECT_TRUE(log.Contains("Tween.Kill ignored: the tween is inside a sequence"));
    EXPECT_TRUE(inner.IsActive());
    EXPECT_EQ(Manager().ActiveCount(), 1u);  // the sequence; its tween counts with it
    Frames(30);
    // Halfway after half a second, which shows that Pause was ignored as well as Kill.
    EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
    s.Kill();
    // The nested handle ends together with its sequence.
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, EmptySequenceCompletesOnItsFirstFrame) {
    Sequence s = NewSequence().OnComplete(Record("done"));
    // Completion waits for the first frame, so an OnComplete chained on after NewSequence still
    // gets its call.
    Frames(1);
    EXPECT_EQ(Count("done"), 1);
    EXPECT_FALSE(s.IsActive());
}

}  // namespace
}  // namespace rm::test
