// GCC 12 at -O3 takes std::string's operator+ for overlapping copies (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "app/ScriptDriver.h"

#include <SDL.h>

#include <cstdio>

#include "app/ScriptDriverInput.h"
#include "app/ScriptDriverParser.h"
#include "app/ScriptDriverPath.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/io/Excerpt.h"
#include "engine/io/Log.h"
#include "engine/io/RegularFile.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"

namespace rm {

namespace {

using Op = ScriptDriverCommand::Op;

// Scripts are short hand-written files; anything larger is not one.
constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;
// Game time compares with a little slack: 60 steps of 1/60 s add up to a hair under 1.
constexpr double kTimeSlack = 1e-6;

// Rounds to whole pixels for messages: (12.4, 90.6) reads "(12, 91)".
std::string Pixels(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", p.x, p.y);
    return buf;
}

using In = ScriptDriverInput;

// Without a feed function the event is dropped, and the steps still run through their phases.
void Feed(const ScriptDriverPlayer::Io& io, const SDL_Event& e) {
    if (io.feed) io.feed(e);
}

}  // namespace

// The whole script is parsed before a driver exists, so a bad line near its end is reported before
// any command has played. On failure the driver is null and the code tells an unreadable file from
// a bad line.
ScriptDriver::Loaded ScriptDriver::Load(const std::string& file) {
    RegularFileRead read = ReadRegularFile(file, kMaxScriptBytes);
    if (!read.ok()) {
        std::string why = read.failure == ReadFailure::Missing ? "no such file" : read.reason;
        return Loaded{nullptr, kUnreadable, "roostmere: --script " + Excerpt(file) + ": " + why};
    }
    ScriptDriverParser::Result r = ScriptDriverParser::Parse(read.content);
    if (!r.ok())
        return Loaded{
            nullptr, kBadLine,
            "script " + Excerpt(file) + ":" + std::to_string(r.errorLine) + ": " + r.error};
    return Loaded{std::make_unique<ScriptDriver>(file, std::move(r.commands)), kDone, {}};
}

// The name is shortened once here, so later messages use file_ as it is.
ScriptDriver::ScriptDriver(std::string file, std::vector<ScriptDriverCommand> commands)
    : file_(Excerpt(file)), commands_(std::move(commands)) {
    // The sink keeps `this`, so the destructor has to remove it. Lines the driver writes itself
    // are left out: a note about a tap on some path could otherwise satisfy an expect-log, or
    // break an expect-no-log, for the same text.
    sink_ = Log::AddSink([this](const LogRecord& r) {
        if (!writing_) log_.push_back(r.text);
    });
}

ScriptDriver::~ScriptDriver() {
    Log::RemoveSink(sink_);
}

// Runs commands until one needs another frame, so several expectations and the start of a tap can
// share one call. False from Step means either "call me again" or that the script has finished;
// finished_ tells them apart. A script without commands ends with kDone on the first call.
void ScriptDriver::BeforeFrame(const Io& io) {
    while (!finished_) {
        if (next_ >= commands_.size()) {
            Finish(kDone, nullptr, "");
            return;
        }
        if (!Step(commands_[next_], io)) return;
        ++next_;
        // Each command takes phase 0 as its beginning, so the phase must not carry over from the
        // one before.
        phase_ = 0;
    }
}

// Does nothing once the script has finished, so an exit code already set is kept. The message
// names the command the script had reached, if there is one.
void ScriptDriver::Abort(const std::string& why) {
    if (finished_) return;
    Finish(kFailed, next_ < commands_.size() ? &commands_[next_] : nullptr, why);
}

bool ScriptDriver::Step(const ScriptDriverCommand& c, const Io& io) {
    switch (c.op) {
        case Op::Wait:
            if (phase_ == 0) {
                // The clock starts when the script reaches the command, not when the run does. A
                // wait of 0 seconds passes in the same call.
                startedAt_ = Time::time();
                phase_ = 1;
            }
            return Time::time() + kTimeSlack >= startedAt_ + c.seconds;
        case Op::TapPath:
        case Op::TapPoint:
            return StepTap(c, io);
        case Op::Drag:
            return StepDrag(c, io);
        case Op::Key:
            return StepKey(c, io);
        case Op::Shot:
            // A run that offers no way to save a frame fails here just as a failed save does.
            if (!io.saveFrame || !io.saveFrame(c.text)) {
                Finish(kFailed, &c, "shot: could not save " + Excerpt(c.text));
                return false;
            }
            Note(c, "saved " + Excerpt(c.text));
            return true;
        case Op::Expect:
            return Expect(c);
        case Op::ExpectNot:
            return ExpectNot(c);
        case Op::ExpectLog:
            return ExpectLog(c);
        case Op::ExpectNoLog:
            return ExpectNoLog(c);
        case Op::Quit:
            Finish(kDone, nullptr, "");
            return false;
    }
    // An op without a case above would end up here and hold the script at the same command on each
    // call, as nothing has finished it.
    return false;
}

// Finds where the finger goes; on false the script has already been finished with a reason. A path
// that matches nothing counts as a mistake in the script (kBadLine), while an object that is there
// but inactive, not shown or off screen counts as an expectation not met (kNotMet).
bool ScriptDriver::TapPoint(const ScriptDriverCommand& c, Vec2* finger) {
    if (c.op == Op::TapPoint) {
        *finger = In::FingerOfDesign(c.from);
        return true;
    }
    ScriptDriverPath::Lookup found = ScriptDriverPath::Find(c.text);
    if (!found.object) {
        Finish(kBadLine, &c, "tap " + Excerpt(c.text) + ": nothing at this path: " + found.problem);
        return false;
    }
    if (std::string off = ScriptDriverPath::InactiveReason(found.object); !off.empty()) {
        Finish(kNotMet, &c, "tap " + Excerpt(c.text) + ": the object is inactive: " + off);
        return false;
    }
    std::optional<Vec2> p = EventSystem::Get().ScreenPointOf(found.object);
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (!p) {
        Finish(kNotMet, &c,
               "tap " + Excerpt(c.text) +
                   ": the object shows nowhere on screen (no rect on a canvas, tap area or "
                   "sprite seen by a camera)");
        return false;
    }
    // Points exactly on the edge still count as on screen. The y of `p` runs upwards, so the
    // message turns it over: 2000 in a frame 1920 high is reported as -80, above the top edge.
    if (p->x < 0 || p->y < 0 || p->x > w || p->y > h) {
        Finish(kNotMet, &c,
               "tap " + Excerpt(c.text) + ": the object is off screen, at pixel " +
                   Pixels({p->x, h - p->y}) + " of a " + std::to_string(Screen::width()) + "x" +
                   std::to_string(Screen::height()) + " frame");
        return false;
    }
    *finger = In::FingerOfScreen(*p);
    return true;
}

bool ScriptDriver::StepTap(const ScriptDriverCommand& c, const Io& io) {
    // A reference to the member, because the point found in phase 0 is needed again in phase 1:
    // the finger lifts where it went down, even if the object has moved since.
    Vec2& at = finger_;
    switch (phase_) {
        case 0: {
            if (!TapPoint(c, &at)) return false;
            // The raycast only feeds the note. The finger goes down even when nothing there takes
            // taps.
            RaycastResult hit = EventSystem::Get().RaycastAt(In::ScreenOfFinger(at));
            Note(c, "tap at " + Pixels(In::DesignOfFinger(at)) + " design px, on " +
                        (hit.gameObject ? ScriptDriverPath::PathOf(hit.gameObject)
                                        : std::string("nothing that takes taps")));
            Feed(io, In::Finger(SDL_FINGERDOWN, at));
            phase_ = 1;
            return false;
        }
        // Down and up go out in separate calls, and the command ends in a third, so the game gets
        // to handle the lift before the next command runs.
        case 1:
            Feed(io, In::Finger(SDL_FINGERUP, at));
            phase_ = 2;
            return false;
        default:
            return true;
    }
}

bool ScriptDriver::StepDrag(const ScriptDriverCommand& c, const Io& io) {
    Vec2 from = In::FingerOfDesign(c.from), to = In::FingerOfDesign(c.to);
    switch (phase_) {
        case 0:
            Feed(io, In::Finger(SDL_FINGERDOWN, from));
            startedAt_ = Time::time();
            phase_ = 1;
            return false;
        case 1: {
            // A drag of 0 seconds goes straight to its end, which also avoids dividing by zero.
            // Halfway through a 0.5 s drag, at 0.25 s, t is about 0.5 and the finger is midway
            // between the two points.
            double t = c.seconds > 0 ? (Time::time() - startedAt_ + kTimeSlack) / c.seconds : 1;
            if (t > 1) t = 1;
            auto f = static_cast<float>(t);
            // The last motion, at t = 1, brings the finger to the end before it lifts there.
            Feed(io, In::Finger(SDL_FINGERMOTION, from + (to - from) * f));
            if (t >= 1) {
                Feed(io, In::Finger(SDL_FINGERUP, to));
                phase_ = 2;
            }
            return false;
        }
        default:
            return true;
    }
}

bool ScriptDriver::StepKey(const ScriptDriverCommand& c, const Io& io) {
    // Both key events went out in the call before; ending only now gives the game a frame to take
    // them.
    if (phase_ > 0) return true;
    Feed(io, In::Key(SDL_KEYDOWN, c.text));
    Feed(io, In::Key(SDL_KEYUP, c.text));
    phase_ = 1;
    return false;
}

// Looks once and does not wait for the object to appear, so a script has to put a wait before this
// when the screen needs time.
bool ScriptDriver::Expect(const ScriptDriverCommand& c) {
    ScriptDriverPath::Lookup found = ScriptDriverPath::Find(c.text);
    if (!found.object) {
        Finish(kNotMet, &c,
               "expect " + Excerpt(c.text) + ": nothing at this path: " + found.problem);
        return false;
    }
    if (std::string off = ScriptDriverPath::InactiveReason(found.object); !off.empty()) {
        Finish(kNotMet, &c, "expect " + Excerpt(c.text) + ": found, but inactive: " + off);
        return false;
    }
    return true;
}

bool ScriptDriver::ExpectNot(const ScriptDriverCommand& c) {
    ScriptDriverPath::Lookup found = ScriptDriverPath::Find(c.text);
    // An object that exists but is inactive passes, just like a missing one.
    if (found.object && ScriptDriverPath::InactiveReason(found.object).empty()) {
        Finish(kNotMet, &c,
               "expect-not " + c.text + ": shown, at " + ScriptDriverPath::PathOf(found.object));
        return false;
    }
    return true;
}

bool ScriptDriver::ExpectNoLog(const ScriptDriverCommand& c) {
    // Covers the lines logged from the driver's creation up to now; a line written later goes
    // unnoticed unless the script asks again.
    for (const std::string& line : log_)
        if (line.find(c.text) != std::string::npos) {
            Finish(kNotMet, &c, "expect-no-log " + c.text + ": written: " + line);
            return false;
        }
    return true;
}

bool ScriptDriver::ExpectLog(const ScriptDriverCommand& c) {
    // The search is a plain, case-sensitive one over the lines kept so far. No position is
    // remembered, so two expect-log commands can be met by the same line.
    for (const std::string& line : log_)
        if (line.find(c.text) != std::string::npos) return true;
    std::string why = "expect-log " + Excerpt(c.text) + ": no such line in the " +
                      std::to_string(log_.size()) + " written since the start";
    // The last few lines usually show what happened instead.
    constexpr size_t kShown = 5;
    if (!log_.empty()) why += "; the last:";
    // The test keeps the unsigned subtraction from wrapping when there are few lines. With 8 lines
    // it starts at index 3 and shows 5; with 3 lines it starts at 0.
    for (size_t i = log_.size() > kShown ? log_.size() - kShown : 0; i < log_.size(); ++i)
        why += "\n    " + Excerpt(log_[i], 500);
    Finish(kNotMet, &c, why);
    return false;
}

void ScriptDriver::Note(const ScriptDriverCommand& c, const std::string& what) {
    writing_ = true;
    Log::Info("script " + file_ + ":" + std::to_string(c.line) + ": " + what);
    writing_ = false;
}

// Setting finished_ is what stops the loop in BeforeFrame. kDone ends without a log line;
// otherwise the reason is logged, with the line number when a command is given.
void ScriptDriver::Finish(int code, const ScriptDriverCommand* c, const std::string& why) {
    finished_ = true;
    exitCode_ = code;
    if (code == kDone) return;
    writing_ = true;
    Log::Error(std::string("script ") + file_ +
               (c ? ":" + std::to_string(c->line) : std::string()) + ": " + why);
    writing_ = false;
}

}  // namespace rm
