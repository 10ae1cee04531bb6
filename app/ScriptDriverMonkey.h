#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/ScriptDriverInvariants.h"
#include "app/ScriptDriverPlayer.h"
#include "engine/core/Math.h"

namespace rm {

// A seeded random player: taps, drags, long presses and keys at random places and moments,
// made as SDL finger and key events like the script driver's, so they reach whatever screen is
// up exactly as a player's would. Half the taps aim at something that takes taps (a tree, a
// button, a leaf), the rest fall anywhere. Between actions it waits from no frame at all to
// three seconds. The invariants (ScriptDriverInvariants) are checked after every frame (the
// board, the log) and every half second of game time (the progress file).
//
// A seed draws the same actions and gaps (the random stream never depends on the game);
// headless, the same seed on the same build and level plays the same run as far as the game
// itself is frame-exact (background loads on worker threads can move a screen by a frame). Exit
// codes: 0 every action done and every invariant held; 4 an invariant broke (the seed, the action,
// what broke and the last actions are logged).
class ScriptDriverMonkey : public ScriptDriverPlayer {
  public:
    static constexpr int kDone = 0, kFailed = 1, kBroken = 4;

    ScriptDriverMonkey(uint32_t seed, long actions, std::filesystem::path dataFile);
    // Error lines containing one of `fragments` are known and counted, not a failure.
    void AllowErrors(std::vector<std::string> fragments);
    // Reads such fragments from a file, one a line, '#' comments; false with `error` set when
    // it cannot be read.
    static bool ReadAllowList(const std::string& file, std::vector<std::string>* fragments,
                              std::string* error);

    void BeforeFrame(const Io& io) override;
    bool finished() const override { return finished_; }
    int exitCode() const override { return exitCode_; }
    void Abort(const std::string& why) override;

  private:
    struct Gesture {
        bool active = false;
        Vec2 from{0, 0}, to{0, 0};  // finger positions
        int frames = 0, frame = 0;  // held for `frames`, moving from `from` to `to`
    };
    void Start(const Io& io);
    void Advance(const Io& io);
    float Unit();
    // A finger position on something that takes taps (`aim` of the way through them, `jitter`
    // off its middle), or `fallback` when none shows.
    Vec2 RandomTarget(float aim, Vec2 jitter, Vec2 fallback, std::string* what);
    int Gap();
    int Pick(int lo, int hi);
    void Note(const std::string& what);
    void Finish(int code, const std::string& why);

    uint32_t seed_;
    long actions_;
    std::mt19937 rng_;
    ScriptDriverInvariants invariants_;
    long done_ = 0, frame_ = 0;
    long taps_ = 0, drags_ = 0, presses_ = 0, keys_ = 0;
    int wait_;
    double startTime_ = 0;
    Gesture gesture_;
    std::deque<std::string> recent_;
    bool finished_ = false;
    int exitCode_ = kDone;
};

}  // namespace rm
