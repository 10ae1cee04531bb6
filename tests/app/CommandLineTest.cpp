/*
 * Hands argument lists to the command line parser and checks which of its two outcomes comes back:
 * filled options or an error text. Accepting tests go on to read the options, both the stored
 * values and the ones worked out from several options together, such as the end time, frame size
 * and time scale. Refusing tests need the options to be empty and look for a fragment of the
 * message. The tests share no state, since every check parses a fresh list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace rm {
namespace {

// Takes the list by value so that a test can write it as a braced list in the call. The program
// name is not part of it: the first element is already read as an option, which is why a bare
// "headless" is refused as unknown in the table below.
CommandLine::Result Parse(std::vector<std::string> args) {
    return CommandLine::Parse(args);
}

TEST(CommandLineTest, ReadsEveryOptionInBothSpellings) {
    auto r = Parse({"--headless", "--window", "216x384", "--data-dir=/tmp/d", "--screenshot",
                    "out.png", "--at=1.5", "--seconds", "3", "--ads", "instant", "--safe-top=80",
                    "--level", "12", "--art-sheet=sheet.png"});
    // Must be an ASSERT: the next line dereferences the optional, which is undefined when parsing
    // failed.
    ASSERT_TRUE(r.options) << r.error;
    const AppOptions& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frameWidth(), 216);
    EXPECT_EQ(o.frameHeight(), 384);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_DOUBLE_EQ(o.screenshotAt(), 1.5);
    // Both a picture time (1.5) and a run length (3) are given; the run length decides the end, so
    // the run goes on after the picture.
    EXPECT_EQ(o.endTime(), 3.0);
    EXPECT_EQ(o.ads, AdMode::Instant);
    EXPECT_EQ(o.safeTop, 80);
    EXPECT_EQ(o.level, 12);
    EXPECT_EQ(o.artSheet, "sheet.png");
    EXPECT_FALSE(o.help);
}

TEST(CommandLineTest, DefaultsOfTheRunLength) {
    // Headless: 5 s, or just up to the screenshot; windowed: until the window closes.
    EXPECT_EQ(Parse({"--headless"}).options->endTime(), AppOptions::kDefaultHeadlessSeconds);
    EXPECT_EQ(Parse({"--headless", "--screenshot", "a.png", "--at", "1"}).options->endTime(), 1.0);
    // Without --at the picture is due at time 0, so the run ends at 0 and not at the headless
    // default.
    EXPECT_EQ(Parse({"--headless", "--screenshot", "a.png"}).options->endTime(), 0.0);
    // An empty end time means no limit, which is different from 0.0 above, where the run is over
    // at once.
    EXPECT_EQ(Parse({}).options->endTime(), std::nullopt);
    EXPECT_EQ(Parse({"--headless"}).options->frameWidth(), 1080);
    EXPECT_EQ(Parse({}).options->frameHeight(), 960);
    EXPECT_TRUE(Parse({"--help"}).options->help);
    EXPECT_FALSE(Parse({"--monkey", "5"}).options->monkeyWin);
    EXPECT_TRUE(Parse({"--monkey", "5", "--monkey-win"}).options->monkeyWin);
}

TEST(CommandLineTest, RejectsUnknownAndMalformedOptions) {
    // One refused command line. The fragment is matched as a substring, so a bare option name only
    // asks that the message mentions that option, while a longer phrase pins down the reason for
    // the refusal.
    struct Case {
        std::vector<std::string> args;
        const char* fragment;  // of the one-line error
    };
    // Many rows sit just outside a limit: 4097 for a frame side of at most 4096, 0.05 and 101 for
    // a speed from 0.1 to 100, and 4294967296, which is 2^32 and one more than 32 unsigned bits
    // hold. Others pair options that are fine alone but clash together, such as a picture at 3 in
    // a run of 2 seconds. Changing a limit or a message in the parser means changing its rows
    // here.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"headless"}, "unknown option 'headless'"},
        {{"--window"}, "--window"},
        {{"--window", "540"}, "--window"},
        {{"--window", "0x960"}, "--window"},
        {{"--window", "540x960x2"}, "--window"},
        {{"--window", "-540x960"}, "--window"},
        {{"--window", "99999x960"}, "--window"},
        // A frame larger than real screens costs gigabytes per frame.
        {{"--window", "4097x960", "--headless"}, "1 to 4096 each way"},
        {{"--window", "16384x16384", "--headless"}, "1 to 4096 each way"},
        // An option where a value belongs: a forgotten value, not a folder named "--headless".
        {{"--data-dir", "--headless"}, "--data-dir needs a folder, not the option '--headless'"},
        {{"--screenshot", "-h"}, "not the option '-h'"},
        {{"--level", "--seconds", "3"}, "not the option '--seconds'"},
        {{"--seconds", "abc"}, "--seconds"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "2s"}, "--seconds"},
        {{"--at", "1"}, "--at needs --screenshot"},
        {{"--screenshot", "a.png", "--at", "-2"}, "--at"},
        {{"--screenshot", "a.png", "--at", "3", "--seconds", "2"}, "after the end"},
        {{"--screenshot"}, "--screenshot"},
        {{"--screenshot="}, "--screenshot"},
        {{"--data-dir"}, "--data-dir"},
        {{"--headless=yes"}, "takes no value"},
        {{"--ads", "sometimes"}, "--ads"},
        {{"--safe-top", "tall"}, "--safe-top"},
        {{"--level", "0"}, "--level"},
        {{"--level", "41"}, "--level"},
        {{"--level", "3a"}, "--level"},
        {{"--art-sheet"}, "--art-sheet"},
        {{"--script"}, "--script needs a file name"},
        {{"--script", "a.script", "--seconds", "2"}, "leave out --seconds"},
        {{"--script", "a.script", "--art-sheet", "b.png"}, "do not go together"},
        {{"--monkey", "0"}, "--monkey needs a number of actions"},
        {{"--monkey", "many"}, "--monkey needs a number of actions"},
        {{"--monkey", "5", "--seed", "-1"}, "--seed needs a whole number"},
        {{"--monkey", "5", "--seed", "4294967296"}, "--seed needs a whole number"},
        {{"--seed", "3"}, "need --monkey"},
        {{"--monkey-win"}, "need --monkey"},
        {{"--monkey", "5", "--monkey-win=1"}, "--monkey-win takes no value"},
        {{"--monkey", "5", "--script", "a.script"}, "--monkey ends the run itself"},
        {{"--speed"}, "--speed needs a factor from 0.1 to 100"},
        {{"--speed", "0"}, "--speed needs a factor"},
        {{"--speed", "0.05"}, "--speed needs a factor"},
        {{"--speed", "101"}, "--speed needs a factor"},
        {{"--speed", "fast"}, "--speed needs a factor"},
        {{"--speed", "--autoplay"}, "not the option '--autoplay'"},
        {{"--autoplay=yes"}, "takes no value"},
        {{"--autoplay", "--level", "3"}, "--autoplay plays from the start screen"},
        {{"--autoplay", "--art-sheet", "a.png"}, "leave out --script, --monkey"},
        {{"--autoplay", "--script", "a.script"}, "--autoplay plays from the start screen"},
        {{"--autoplay", "--monkey", "5"}, "ends the run itself"},
        {{"--endless", "3"}, "--endless needs --autoplay"},
        {{"--autoplay", "--endless", "-1"}, "--endless needs a whole number from 0"},
        {{"--autoplay", "--endless", "many"}, "--endless needs a whole number from 0"},
        {{"--autoplay", "--endless", "10001"}, "--endless needs a whole number from 0"},
        {{"--autoplay", "--endless"}, "--endless needs a whole number from 0"},
    };
    for (const Case& c : cases) {
        auto r = Parse(c.args);
        std::string line;
        for (auto& a : c.args)
            line += a + " ";
        // The checks in this loop are EXPECTs, so one failing row does not hide the rows after it;
        // the joined arguments tell which row it was.
        EXPECT_FALSE(r.options) << line;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << line << "-> " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << line;
    }
}

// A long argument is quoted short: no 1 MB error line.
TEST(CommandLineTest, LongArgumentsAreQuotedShort) {
    const std::string huge(1 << 20, 'x');
    // The huge text arrives in three places: as an unknown option, as an option-like value after
    // --data-dir, and as a name before an equals sign. Each must be shortened on its own path to
    // an error.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--" + huge}, {"--data-dir", "--" + huge}, {"--" + huge + "=1"}}) {
        auto r = Parse(args);
        EXPECT_FALSE(r.options);
        // The limit covers the whole message, not just the quoted part: 1,048,576 characters go in
        // and fewer than 400 may come out. The failure output is cut as well, so that a broken
        // case does not flood the test log.
        EXPECT_LT(r.error.size(), 400u) << r.error.substr(0, 100);
        EXPECT_NE(r.error.find("bytes)"), std::string::npos) << r.error.substr(0, 300);
    }
}

TEST(CommandLineTest, SpeedScalesGameTimeForAnyRunAndAutoplayStandsAlone) {
    auto r = Parse({"--autoplay", "--headless", "--speed", "20"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->autoplay);
    EXPECT_DOUBLE_EQ(r.options->timeScale(), 20);
    // The bounds are taken, and a script or a window run may go faster too.
    EXPECT_DOUBLE_EQ(Parse({"--speed=0.1"}).options->timeScale(), 0.1);
    EXPECT_DOUBLE_EQ(Parse({"--script", "a.script", "--speed", "100"}).options->timeScale(), 100);
    EXPECT_DOUBLE_EQ(Parse({}).options->timeScale(), 1);
    EXPECT_FALSE(Parse({}).options->autoplay);
    // Past the ending: the endless levels to play on.
    EXPECT_EQ(Parse({"--autoplay", "--endless", "30"}).options->endless, 30);
    EXPECT_EQ(Parse({"--autoplay", "--endless=0"}).options->endless, 0);
    // With --endless=0 the option holds a zero, while here, where it was not given, it is empty;
    // code that reads it can tell the two apart.
    EXPECT_FALSE(r.options->endless);
}

// --seconds bounds a monkey or an autoplay run too (they end themselves, but not always soon).
TEST(CommandLineTest, SecondsBoundsTheMonkeyAndTheAutoplay) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--monkey", "100", "--seconds", "30"}, {"--autoplay", "--seconds", "30"}}) {
        auto r = Parse(args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->seconds, 30);
    }
    // Autoplay has a time limit of its own, which --seconds replaces. The monkey and script runs
    // below have none, so their value stays empty.
    EXPECT_EQ(Parse({"--autoplay"}).options->playerSeconds(), AppOptions::kAutoplaySeconds);
    EXPECT_EQ(Parse({"--autoplay", "--seconds=9"}).options->playerSeconds(), 9);
    EXPECT_EQ(Parse({"--monkey", "5"}).options->playerSeconds(), std::nullopt);
    EXPECT_EQ(Parse({"--script", "a.script"}).options->playerSeconds(), std::nullopt);
}

TEST(CommandLineTest, LargestFrameAndOptionLikeValuesAfterEquals) {
    auto r = Parse({"--window", "4096x4096", "--data-dir=--headless"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->frameWidth(), 4096);
    // After an equals sign the text is taken as it stands, so a folder may be called "--headless".
    // Written as two arguments, the same pair is refused in the table above.
    EXPECT_EQ(r.options->dataDir, "--headless");
    // Shows that the value was not also read as the option it looks like.
    EXPECT_FALSE(r.options->headless);
}

// Looks for the bare names only, so the help text can be reworded or laid out anew, but losing one
// of these names fails and prints it.
TEST(CommandLineTest, UsageNamesEveryOption) {
    std::string usage = CommandLine::Usage();
    for (const char* opt :
         {"--headless", "--window", "--data-dir", "--screenshot", "--at", "--seconds", "--ads",
          "--safe-top", "--level", "--script", "--monkey", "--seed", "--monkey-allow",
          "--monkey-win", "--autoplay", "--speed", "--calm-motion", "--art-sheet", "--help"})
        EXPECT_NE(usage.find(opt), std::string::npos) << opt;
}

}  // namespace
}  // namespace rm
