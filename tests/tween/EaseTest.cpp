/*
 * Checks the easing function Evaluate(ease, t) by calling it directly, with no world, tween or
 * frame loop in between, so a failure here points at a curve and not at the scheduling. Rules
 * shared by the listed curves are tested in one loop, selected curves are compared with values
 * worked out by hand, and the Back and Elastic curves are sampled finely to find how far they
 * leave the range 0 to 1.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace rm {
namespace {

// Written out by hand, so a new ease is covered by the shared rules only once it is added here.
constexpr Ease kAll[] = {Ease::Linear,       Ease::InSine,     Ease::OutSine,    Ease::InOutSine,
                         Ease::InQuad,       Ease::OutQuad,    Ease::InOutQuad,  Ease::InCubic,
                         Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
                         Ease::InOutQuart,   Ease::InQuint,    Ease::OutQuint,   Ease::InOutQuint,
                         Ease::InExpo,       Ease::OutExpo,    Ease::InOutExpo,  Ease::InCirc,
                         Ease::OutCirc,      Ease::InOutCirc,  Ease::InElastic,  Ease::OutElastic,
                         Ease::InOutElastic, Ease::InBack,     Ease::OutBack,    Ease::InOutBack,
                         Ease::InBounce,     Ease::OutBounce,  Ease::InOutBounce};

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        // Compared exactly on purpose: a formula that comes out at 0.9999999 for t = 1 must fail.
        EXPECT_EQ(Evaluate(e, 0), 0.0f);
        EXPECT_EQ(Evaluate(e, 1), 1.0f);
        // Out of range is clamped, not extrapolated.
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 2), 1.0f);
        // Close to the ends the curves are continuous (no formula jumps at the edges).
        EXPECT_NEAR(Evaluate(e, 1 - 1e-6f), 1.0f, 0.01f);
        // The tolerance is this wide because some curves are very steep at an end: a quarter
        // circle such as OutCirc gives about sqrt(2e-6) = 0.0014 here, far more than t itself.
        EXPECT_NEAR(Evaluate(e, 1e-6f), 0.0f, 0.01f);
    }
}

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked by hand, for example OutCubic(0.5) = 1 - 0.5^3 = 0.875, and OutSine(1/3) = sin(30
    // degrees) = 0.5.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::OutQuad, 0.5f, 0.75f},  // -t(t-2)
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutQuart, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutSine, 1.0f / 3, 0.5f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},  // the first bounce touches the end
        {Ease::InBack, 0.5f, 0.125f * (2.70158f * 0.5f - 1.70158f) * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, BackOvershootsWithTheStandardOvershoot) {
    float peak = 0;
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, Evaluate(Ease::OutBack, i / 1000.0f));
    // OutBack with s = 1.70158 peaks at 10% past the end.
    EXPECT_GT(peak, 1.09f);
    EXPECT_LT(peak, 1.11f);
    // InBack is OutBack turned round, so it dips below 0 as far as OutBack rises above 1.
    float low = 0;
    for (int i = 0; i <= 1000; ++i)
        low = std::min(low, Evaluate(Ease::InBack, i / 1000.0f));
    EXPECT_NEAR(low, -0.1f, 0.01f);
}

TEST(EaseTest, ElasticSwingsPastTheEndAndSettles) {
    float peak = 0;
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, Evaluate(Ease::OutElastic, i / 1000.0f));
    EXPECT_GT(peak, 1.1f);
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.95f), 1.0f, 0.01f);
}

}  // namespace
}  // namespace rm
