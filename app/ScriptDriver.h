#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ScriptDriverCommand.h"
#include "app/ScriptDriverPlayer.h"
#include "engine/core/Math.h"

namespace rm {

// Plays a --script file into the running game. Between frames (after one is drawn, before the
// next) the runner calls BeforeFrame, which runs commands until one needs frames to pass. Taps,
// drags and keys are made as SDL events (a finger, a key) and handed to the runner's own event
// handling, so they reach the game exactly as a player's would:
//   tap     press in one frame, release in the next, then one frame for the outcome;
//   drag    press, one move a frame along the line for SECONDS of game time, release;
//   key     key down and up in one frame, then one frame for the outcome;
//   wait    until game time has advanced by SECONDS;
//   shot, expect, expect-log, quit   at once, before the next frame.
// The log is read from the moment the driver is made; its own lines do not count.
class ScriptDriver : public ScriptDriverPlayer {
  public:
    // Exit codes: the script ran to its end (or quit); a shot could not be saved; the file
    // cannot be read (as a bad option); a bad line or a path that matches nothing; an
    // expectation not met.
    static constexpr int kDone = 0, kFailed = 1, kUnreadable = 2, kBadLine = 3, kNotMet = 4;

    struct Loaded {
        std::unique_ptr<ScriptDriver> driver;  // null on failure
        int exitCode = kDone;
        std::string error;
    };
    // Reads and checks every line of `file` before the game starts.
    static Loaded Load(const std::string& file);

    ScriptDriver(std::string file, std::vector<ScriptDriverCommand> commands);
    ~ScriptDriver() override;
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    void BeforeFrame(const Io& io) override;
    bool finished() const override { return finished_; }
    int exitCode() const override { return exitCode_; }
    void Abort(const std::string& why) override;

  private:
    // Runs one step of `c`; true when it is done and the next command may run now.
    bool Step(const ScriptDriverCommand& c, const Io& io);
    bool StepTap(const ScriptDriverCommand& c, const Io& io);
    bool StepDrag(const ScriptDriverCommand& c, const Io& io);
    bool StepKey(const ScriptDriverCommand& c, const Io& io);
    bool Expect(const ScriptDriverCommand& c);
    bool ExpectNot(const ScriptDriverCommand& c);
    bool ExpectLog(const ScriptDriverCommand& c);
    bool ExpectNoLog(const ScriptDriverCommand& c);
    // Where a tap on `c` lands, as a finger's normalised position (origin top left); false,
    // after finishing with the reason, when it has none.
    bool TapPoint(const ScriptDriverCommand& c, Vec2* finger);
    void Finish(int code, const ScriptDriverCommand* c, const std::string& why);
    void Note(const ScriptDriverCommand& c, const std::string& what);

    std::string file_;
    std::vector<ScriptDriverCommand> commands_;
    size_t next_ = 0;       // the command running, or the next to run
    int phase_ = 0;         // how far the running command has got
    double startedAt_ = 0;  // game time when the running command began
    Vec2 finger_{0, 0};     // where the running tap's finger is down
    bool finished_ = false;
    int exitCode_ = kDone;
    std::vector<std::string> log_;
    int sink_ = 0;
    bool writing_ = false;  // our own lines are not the game's
};

}  // namespace rm
