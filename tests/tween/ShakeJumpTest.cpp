/*
 * Checks the shake, punch and jump tweens, whose paths are not a plain run from start to end. Most
 * tests record or watch the value at each frame, then look at the shape of the motion: how far it
 * strays, how many peaks it has and whether it settles. Shakes and punches must return exactly to
 * where they began, and a jump must land exactly on its end.
 */
#include "TweenFixture.h"

namespace rm::test {
namespace {

class ShakeJumpTest : public TweenTest {
  protected:
    // Positions of every frame until the tween ends (and one more).
    std::vector<Vec3> Trace(Transform* t, const Tween& tw) {
        std::vector<Vec3> out;
        // The limit of 600 frames, or 10 s, keeps a tween that never ends from hanging the test.
        // The position is read after each frame, so the last entry shows where the tween left its
        // target.
        for (int i = 0; i < 600 && tw.IsActive(); ++i) {
            Frames(1);
            out.push_back(t->localPosition());
        }
        return out;
    }
};

TEST_F(ShakeJumpTest, ShakeStaysInTheStrengthNeverMovesZAndEndsWhereItStarted) {
    const Vec3 start{1.5f, -2.25f, 3};
    Transform* t = Make("shaken", start);
    Tween tw = DOShakePosition(t, 1.0f, 0.5f).OnComplete(Record("done"));
    std::vector<Vec3> trace = Trace(t, tw);
    ASSERT_FALSE(trace.empty());
    float farthest = 0;
    for (const Vec3& p : trace) {
        EXPECT_EQ(p.z, start.z);
        farthest = std::max(farthest, Vec3::Distance(p, start));
    }
    // Rules out a shake that hardly moves, which would pass the upper limit below.
    EXPECT_GT(farthest, 0.2f);
    EXPECT_LE(farthest, 0.5f + 1e-4f);
    EXPECT_EQ(trace.back(), start);
    EXPECT_EQ(Count("done"), 1);
}

TEST_F(ShakeJumpTest, ShakeFadesOut) {
    Transform* t = Make();
    Tween tw = DOShakePosition(t, 2.0f, 1.0f, 10, 90, false, true);
    std::vector<Vec3> trace = Trace(t, tw);
    float early = 0, late = 0;
    // Keeps the largest distance in the first third and in the rest. The object starts at the
    // origin, so a position's length is its distance from the start.
    for (size_t i = 0; i < trace.size(); ++i)
        (i < trace.size() / 3 ? early : late) =
            std::max(i < trace.size() / 3 ? early : late, trace[i].Length());
    EXPECT_GT(early, late);
}

TEST_F(ShakeJumpTest, TheSameSeedShakesTheSameWay) {
    auto run = [this](uint32_t seed) {
        // Seeded before the tween is made, so the shake's random numbers follow from the seed
        // whenever they are drawn. The shutdown below gives each run a new world and manager.
        Manager().Seed(seed);
        Transform* t = Make();
        Tween tw = DOShakePosition(t, 0.5f, 1.0f);
        std::vector<Vec3> trace = Trace(t, tw);
        World::Shutdown();
        return trace;
    };
    const auto a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ShakeJumpTest, RotationAndScaleShakesSettleBack) {
    Transform* t = Make();
    t->SetLocalEulerAngles({0, 0, 30});
    t->SetLocalScale({2, 2, 1});
    DOShakeRotation(t, 0.5f, 20);
    Tween s = DOShakeScale(t, 0.5f, 0.3f);
    bool turned = false;
    // 40 frames are 0.67 s, enough for both 0.5 s shakes to end inside the loop.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        // Collected over all frames, as a single frame may happen to pass through 30 again.
        turned |= t->localEulerAngles().z != 30;
        EXPECT_EQ(t->localEulerAngles().x, 0.0f);
        EXPECT_EQ(t->localScale().z, 1.0f);
    }
    EXPECT_TRUE(turned);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(t->localEulerAngles(), Vec3(0, 0, 30));
    EXPECT_EQ(t->localScale(), Vec3(2, 2, 1));
}

TEST_F(ShakeJumpTest, PunchSwingsAndSettles) {
    Transform* t = Make("punched", {1, 1, 0});
    Tween tw = DOPunchScale(t, {0.5f, 0.5f, 0}, 0.5f);
    // Both begin outside the values expected, so the first frame replaces them.
    float biggest = 0, smallest = 10;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        biggest = std::max(biggest, t->localScale().x);
        smallest = std::min(smallest, t->localScale().x);
    }
    EXPECT_FALSE(tw.IsActive());
    EXPECT_NEAR(biggest, 1.5f, 0.05f);
    EXPECT_LT(smallest, 0.9f);  // swings past the start with elasticity 1
    EXPECT_EQ(t->localScale(), Vec3(1, 1, 1));
}

TEST_F(ShakeJumpTest, JumpHopsToPowerAndLandsOnTheEnd) {
    struct Case {
        int count;
        Vec3 end;
    };
    for (const Case& c : {Case{1, {4, 0, 0}}, Case{3, {-2, 1, 0.5f}}}) {
        SCOPED_TRACE(c.count);
        Transform* t = Make("jumper", {1, 0, 0});
        const Vec3 start = t->position();
        Tween tw = DOJump(t, c.end, 2, c.count, 1.2f).OnComplete(Record("landed"));
        std::vector<Vec3> trace = Trace(t, tw);
        int peaks = 0;
        float highest = -100;
        for (size_t i = 1; i + 1 < trace.size(); ++i) {
            // Strictly above the frame before but only not below the next, so a flat top of two
            // equal frames counts as one peak.
            if (trace[i].y > trace[i - 1].y && trace[i].y >= trace[i + 1].y) ++peaks;
            highest = std::max(highest, trace[i].y);
        }
        EXPECT_EQ(peaks, c.count);
        // Only when start and end are level is the top simply the start plus the power of 2; a
        // rising path shifts it.
        if (c.end.y == start.y) {
            EXPECT_NEAR(highest, start.y + 2, 0.01f);
        }
        EXPECT_EQ(trace.back(), c.end);
        // Sideways it only ever heads for the end.
        for (size_t i = 1; i < trace.size(); ++i)
            EXPECT_GE((trace[i].x - trace[i - 1].x) * (c.end.x - start.x), 0.0f);
        // Leaves no tween behind for the next jump, which uses a new object.
        TweenManager::Current().Clear();
    }
    EXPECT_EQ(Count("landed"), 2);
}

TEST_F(ShakeJumpTest, JumpEaseWarpsTheWholeJump) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    DOJump(a, {2, 0, 0}, 1, 1, 1);                        // OutQuad
    DOJump(b, {2, 0, 0}, 1, 1, 1).SetEase(Ease::Linear);  // straight time
    Frames(30);
    // Under OutQuad half the time is 0.75 of the jump, so a stands at x = 1.5 while b is at 1.
    EXPECT_NEAR(a->position().x, 2 * 0.75f, 1e-4f);
    EXPECT_NEAR(b->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b->position().y, 1.0f, 1e-4f);  // the top of the single hop, halfway
}

}  // namespace
}  // namespace rm::test
