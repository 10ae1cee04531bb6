#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/ScriptDriverInvariants.h"
#include "app/ScriptDriverPlayer.h"
#include "app/ScriptDriverWatch.h"
#include "engine/core/Math.h"

namespace rm {

class Autoplay;

// A seeded random player: taps, drags, long presses and keys at random places and moments,
// made as SDL finger and key events like the script driver's, so they reach whatever screen is
// up exactly as a player's would. Half the taps aim at something that takes taps (a tree, a
// button, a leaf), the rest fall anywhere. Between actions it waits from no frame at all to
// three seconds. The invariants (ScriptDriverInvariants) are checked after every frame (the
// board, the log) and every half second of game time (the progress file).
//
// It also watches the game's flow (ScriptDriverWatch): no once-only flag is stored before its
// show or prompt has been seen through, and the progress file never goes back.
//
// Winning (`win`): after each action and its gap the autoplay (Autoplay, played inside the
// monkey) gets a turn of a few frames to a few seconds and up to a few taps: the solver's next
// move on a board, the start button, the next leaf on the map, a pop-up's close button, the
// simulated ad's close button. So levels are won and lost, waves change, shows play and pop-ups
// open with random input landing in the middle of them, from the start screen to the ending
// (after it, levels that random taps open are played too). The autoplay's stuck limits apply:
// a screen it finds no way on from for longer ends the run as broken.
//
// A seed draws the same actions and gaps (the random stream never depends on the game);
// headless, the same seed on the same build and level plays the same run as far as the game
// itself is frame-exact (background loads on worker threads can move a screen by a frame). Exit
// codes: 0 every action done and every invariant held; 4 an invariant broke (the seed, the action,
// what broke and the last actions are logged).
class ScriptDriverMonkey : public ScriptDriverPlayer {
  public:
    static constexpr int kDone = 0, kFailed = 1, kBroken = 4;

    ScriptDriverMonkey(uint32_t seed, long actions, std::filesystem::path dataFile,
                       bool win = false);
    ~ScriptDriverMonkey() override;
    // Error lines and broken checks containing one of `fragments` are known and counted, not
    // a failure.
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
        bool random = true;         // one of ours (a gap follows), not the autoplay's turn's
    };
    void Start(const Io& io);
    void Advance(const Io& io);
    // The autoplay's turn: true while it goes on.
    bool Drive(const Io& io);
    void BeginDrive();
    // What broke, unless it is known (then noted and counted, and "" returned).
    std::string Unless(std::string broken);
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
    ScriptDriverWatch watch_;
    long done_ = 0, frame_ = 0;
    long taps_ = 0, drags_ = 0, presses_ = 0, keys_ = 0;
    int wait_;
    double startTime_ = 0;
    Gesture gesture_;
    // Winning: the autoplay, whether its turn has come since the last action, how many frames
    // and taps the running turn has left.
    bool win_;
    std::unique_ptr<Autoplay> driver_;
    bool drove_ = false, driving_ = false;
    int driveFrames_ = 0, driveTaps_ = 0;
    long solverTaps_ = 0, solverMoves_ = 0, endings_ = 0, adsClosed_ = 0;
    std::deque<std::string> recent_;
    bool finished_ = false;
    int exitCode_ = kDone;
};

}  // namespace rm
