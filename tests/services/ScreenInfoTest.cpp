/*
 * Checks the safe area arithmetic, the parsing of the --safe-top value, and the orientation and
 * frame rate settings, using a fresh ScreenInfo per case or test.
 */
#include "engine/services/ScreenInfo.h"

#include <gtest/gtest.h>

#include "engine/io/Log.h"

namespace rm {
namespace {

TEST(ScreenInfo, SafeAreaCombinesPlatformAndSimulatedNotch) {
    struct Case {
        const char* what;
        std::optional<PixelRect> platform;
        int safeTop;
        PixelRect expected;
    };
    // The larger top inset wins; the two are not added. With a platform area from 80 to 1880 and
    // an override of 150, the top moves to 150, the bottom stays at 1880 and the height becomes
    // 1730. An inset of 5000 stops at 1920, which leaves height 0 rather than a negative one.
    const Case cases[] = {
        {"whole screen by default", std::nullopt, 0, {0, 0, 1080, 1920}},
        {"--safe-top 120", std::nullopt, 120, {0, 120, 1080, 1800}},
        {"platform notch", PixelRect{0, 80, 1080, 1800}, 0, {0, 80, 1080, 1800}},
        {"larger notch wins", PixelRect{0, 80, 1080, 1800}, 50, {0, 80, 1080, 1800}},
        {"override beats small notch", PixelRect{0, 80, 1080, 1800}, 150, {0, 150, 1080, 1730}},
        {"clipped to the screen", PixelRect{-10, -10, 2000, 3000}, 0, {0, 0, 1080, 1920}},
        {"notch taller than screen", std::nullopt, 5000, {0, 1920, 1080, 0}},
    };
    for (const auto& c : cases) {
        ScreenInfo screen;
        screen.SetSize(1080, 1920);
        if (c.platform) screen.SetPlatformSafeArea(*c.platform);
        screen.SetSafeTopOverride(c.safeTop);
        EXPECT_EQ(screen.SafeArea(), c.expected) << c.what;
        EXPECT_EQ(screen.TopInset(), c.expected.y) << c.what;
    }
}

TEST(ScreenInfo, ParsesSafeTop) {
    EXPECT_EQ(ScreenInfo::ParseSafeTop("0"), 0);
    EXPECT_EQ(ScreenInfo::ParseSafeTop("132"), 132);
    LogCapture log;
    // Signs, spaces, units and exponents are all refused. "99999" is plain digits, so it is
    // refused for its size.
    for (const char* bad : {"", "-5", "12px", "1e3", " 12", "99999", "+4"})
        EXPECT_EQ(ScreenInfo::ParseSafeTop(bad), std::nullopt) << bad;
    EXPECT_EQ(log.Count("--safe-top"), 7);
}

TEST(ScreenInfo, OrientationHintAndFrameRate) {
    ScreenInfo screen;
    EXPECT_EQ(screen.OrientationsHint(), "Portrait PortraitUpsideDown");
    screen.SetAutorotate(ScreenOrientation::PortraitUpsideDown, false);
    EXPECT_EQ(screen.OrientationsHint(), "Portrait");
    // Both portrait directions are now off, yet the hint still names one, so it is not left empty.
    screen.SetAutorotate(ScreenOrientation::Portrait, false);
    EXPECT_EQ(screen.OrientationsHint(), "Portrait") << "the fixed orientation stays allowed";
    screen.SetAutorotate(ScreenOrientation::LandscapeLeft, true);
    EXPECT_EQ(screen.OrientationsHint(), "Portrait LandscapeLeft");

    EXPECT_EQ(screen.TargetFrameRate(), ScreenInfo::kDefaultFrameRate);
    // At the default rate there is no fixed frame length, which is reported as 0.
    EXPECT_EQ(screen.TargetFrameSeconds(), 0.0);
    screen.SetTargetFrameRate(60);
    EXPECT_EQ(screen.TargetFrameRate(), 60);
    EXPECT_DOUBLE_EQ(screen.TargetFrameSeconds(), 1.0 / 60.0);
    // Zero brings back the default, so 1 / rate is not computed from it.
    screen.SetTargetFrameRate(0);
    EXPECT_EQ(screen.TargetFrameRate(), ScreenInfo::kDefaultFrameRate);

    screen.SetSize(1920, 1080);
    EXPECT_FALSE(screen.IsPortrait());
}

}  // namespace
}  // namespace rm
