#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/services/AdMode.h"

namespace rm {

// What the command line asked for.
struct AppOptions {
    // Headless runs stop after this much game time unless --seconds or --screenshot says
    // otherwise.
    static constexpr double kDefaultHeadlessSeconds = 5;
    // The window opens at half the design size (in window points); headless frames are
    // the design size in pixels.
    static constexpr int kWindowWidth = 540, kWindowHeight = 960;
    static constexpr int kHeadlessWidth = 1080, kHeadlessHeight = 1920;

    bool help = false;
    bool headless = false;
    // --window WxH: the window size in points, or the headless frame size in pixels.
    std::optional<int> width, height;
    std::optional<std::string> dataDir;
    // --screenshot FILE --at SECONDS: the frame drawn when game time reaches `at`.
    std::optional<std::string> screenshot;
    std::optional<double> at;
    // --seconds S: ends the run after S seconds (game time headless, real time windowed).
    // With --monkey or --autoplay it is the most the run may take (past it: exit 1).
    std::optional<double> seconds;
    // Options of the platform services, checked here and passed on.
    std::optional<AdMode> ads;
    std::optional<int> safeTop;
    // --level N: opens level N (1 to 40) straight after start-up.
    std::optional<int> level;
    // --script FILE: plays the commands of FILE into the game; the script ends the run.
    std::optional<std::string> script;
    // --monkey ACTIONS [--seed N]: that many random taps, drags, long presses and keys, with
    // the invariants checked as they go; the monkey ends the run.
    std::optional<long> monkey;
    std::optional<uint32_t> seed;
    // --monkey-allow FILE: error lines (and broken checks) the monkey counts instead of
    // failing on.
    std::optional<std::string> monkeyAllow;
    // --monkey-win: between the monkey's actions the autoplay takes a turn, so levels are won.
    bool monkeyWin = false;
    // --art-sheet FILE: draws every sprite of the game on one sheet, saves it and ends.
    std::optional<std::string> artSheet;
    // --autoplay: plays the whole game from the progress file by taps, to the final show; it
    // ends the run.
    bool autoplay = false;
    // --calm-motion: this run plays with calm motion on, whatever the preferences say.
    bool calmMotion = false;
    // --endless K: the autoplay goes on past the ending into K endless levels and today's
    // daily puzzle.
    std::optional<int> endless;
    static constexpr int kMaxEndless = 10'000;
    // --speed N: game time runs N times as fast as real time (the frame rate stays).
    std::optional<double> speed;
    static constexpr double kMinSpeed = 0.1, kMaxSpeed = 100;

    int frameWidth() const { return width.value_or(headless ? kHeadlessWidth : kWindowWidth); }
    int frameHeight() const { return height.value_or(headless ? kHeadlessHeight : kWindowHeight); }
    double screenshotAt() const { return at.value_or(0); }
    double timeScale() const { return speed.value_or(1); }
    // When the run ends (game seconds); nullopt: when the window closes.
    std::optional<double> endTime() const;
    // The most a --monkey or --autoplay run may take: --seconds, else for the autoplay
    // kAutoplaySeconds (the whole game from a new player takes 7,625 s at --speed 20); nullopt
    // for other runs, which end by their own rule.
    std::optional<double> playerSeconds() const;
    static constexpr double kAutoplaySeconds = 24 * 3600;
};

}  // namespace rm
