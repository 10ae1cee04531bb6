// GCC 12 at -O3 takes std::string's operator+ for overlapping copies (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "app/ScriptDriverMonkey.h"

#include <cstdio>

#include "app/Autoplay.h"
#include "app/ScriptDriverInput.h"
#include "app/ScriptDriverPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/TapArea.h"
#include "engine/io/Log.h"
#include "engine/io/RegularFile.h"
#include "engine/time/Time.h"
#include "engine/ui/AdOverlay.h"
#include "engine/ui/Selectable.h"

namespace rm {

namespace {

using In = ScriptDriverInput;

// Start-up and the first slide of a level run before the first action.
constexpr int kWarmUpFrames = 60;
// The progress file is read this often (frames), and once at the end.
constexpr long kDataFileEvery = 30;
// How many of the last actions a failure report lists.
constexpr size_t kRecent = 24;
// SDL key names, since In::Key looks them up by name.
const char* const kKeys[] = {"Space", "Escape", "AC Back", "H"};
// The range of the whole-number draws, which pick lengths by remainder.
constexpr int kSpan = 1 << 20;

// Given in design pixels, the units scripts use, so a reported point can be typed into a script's
// tap.
std::string Point(Vec2 finger) {
    Vec2 d = In::DesignOfFinger(finger);
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", d.x, d.y);
    return buf;
}

}  // namespace

ScriptDriverMonkey::ScriptDriverMonkey(uint32_t seed, long actions, std::filesystem::path dataFile,
                                       bool win)
    : seed_(seed),
      actions_(actions),
      rng_(seed),
      invariants_(std::move(dataFile)),
      wait_(kWarmUpFrames),
      win_(win) {
    // From the very start: an error while booting or opening the level is the run's too.
    invariants_.WatchLog();
}

ScriptDriverMonkey::~ScriptDriverMonkey() = default;

void ScriptDriverMonkey::AllowErrors(std::vector<std::string> fragments) {
    invariants_.AllowErrors(std::move(fragments));
}

bool ScriptDriverMonkey::ReadAllowList(const std::string& file, std::vector<std::string>* out,
                                       std::string* error) {
    constexpr std::uintmax_t kMaxBytes = 1 << 20;
    RegularFileRead read = ReadRegularFile(file, kMaxBytes);
    if (!read.ok()) {
        *error = "--monkey-allow " + file + ": " +
                 (read.failure == ReadFailure::Missing ? std::string("no such file") : read.reason);
        return false;
    }
    std::string_view text = read.content;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // A last line without a newline is taken whole, and the view then becomes empty, which
        // ends the loop.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        // Blank lines must be dropped: an empty fragment is found in every string, so it would
        // allow every error. Lines starting with # are comments.
        if (!line.empty() && line.front() != '#') out->emplace_back(line);
    }
    return true;
}

// Both ends are included.
int ScriptDriverMonkey::Pick(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
}

// From the same frame to three seconds, most of them short: quick taps while birds fly and
// screens slide, and now and then a pause that lets everything finish. Two draws whatever the
// outcome, so the random stream never depends on the game.
int ScriptDriverMonkey::Gap() {
    int roll = Pick(0, 99), n = Pick(0, kSpan);
    if (roll < 35) return 0;
    // The ranges join up as 1..8, 9..40 and 41..180 frames. A roll of 80 with n = 100 waits 9 +
    // 100 % 32 = 13 frames.
    if (roll < 70) return 1 + n % 8;
    if (roll < 90) return 9 + n % 32;
    return 41 + n % 140;
}

float ScriptDriverMonkey::Unit() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
}

// Draws no random numbers itself. The caller passes in aim, jitter and fallback, so the number of
// draws does not depend on what is in the scene.
Vec2 ScriptDriverMonkey::RandomTarget(float aim, Vec2 jitter, Vec2 fallback, std::string* what) {
    std::vector<GameObject*> targets;
    World::Get().ForEachObject([&](GameObject* g) {
        if (g->destroying() || !g->activeInHierarchy()) return;
        auto* area = g->GetComponent<TapArea>();
        auto* sel = g->GetComponent<Selectable>();
        // Either an enabled tap area or an interactable selectable is enough, and an object with
        // both is listed once.
        if ((area && area->enabled()) || (sel && sel->IsInteractable())) targets.push_back(g);
    });
    // An aim of 0.5 over 7 targets starts at index 3. The remainder in the loop wraps the search
    // round to the start and also keeps the index valid should aim round up to 1.
    size_t first = static_cast<size_t>(aim * static_cast<float>(targets.size()));
    // The chosen one, else the next that shows on screen.
    for (size_t k = 0; k < targets.size(); ++k) {
        GameObject* g = targets[(first + k) % targets.size()];
        if (std::optional<Vec2> f = In::FingerOf(g)) {
            *what = ScriptDriverPath::PathOf(g);
            // A finger lands near the middle, not on it.
            Vec2 off = (jitter - Vec2{0.5f, 0.5f}) * 0.04f;
            // The offset is at most 0.02 of the frame each way, about 22 by 38 design pixels.
            // Clamping keeps a target at the edge from putting the finger outside the frame.
            return {std::clamp(f->x + off.x, 0.0f, 1.0f), std::clamp(f->y + off.y, 0.0f, 1.0f)};
        }
    }
    *what = "nothing to aim at";
    return fallback;
}

void ScriptDriverMonkey::Note(const std::string& what) {
    recent_.push_back(std::string("#") + std::to_string(done_) + " frame " +
                      std::to_string(frame_) + ": " + what);
    if (recent_.size() > kRecent) recent_.pop_front();
}

// Counts the action first, so the notes number actions from 1. Every kind but a key press leaves a
// gesture for Advance to finish on later frames.
void ScriptDriverMonkey::Start(const Io& io) {
    ++done_;
    // Every draw of the action first, the same ones whatever it turns out to be.
    int roll = Pick(0, 99), n = Pick(0, kSpan);
    // Values inside braces are evaluated left to right, so x is drawn before y and the sequence is
    // the same with every compiler. Adding, removing or reordering a draw changes what existing
    // seeds play.
    float aim = Unit();
    Vec2 p1{Unit(), Unit()}, p2{Unit(), Unit()}, jitter{Unit(), Unit()};
    Gesture g;
    g.active = true;
    std::string what;
    // Of 100 rolls, 0..39 are aimed taps, 40..79 taps anywhere, 80..85 aimed drags, 86..91 drags
    // from anywhere, 92..96 long presses and 97..99 keys.
    if (roll < 80) {
        ++taps_;
        g.from = g.to = roll < 40 ? RandomTarget(aim, jitter, p1, &what) : p1;
        g.frames = 1 + n % 6;
        Note("tap " + Point(g.from) + (what.empty() ? "" : " at " + what));
    } else if (roll < 92) {
        ++drags_;
        g.from = roll < 86 ? RandomTarget(aim, jitter, p1, &what) : p1;
        g.to = p2;
        g.frames = 2 + n % 59;
        Note("drag " + Point(g.from) + " to " + Point(g.to) + " over " + std::to_string(g.frames) +
             " frames");
    } else if (roll < 97) {
        ++presses_;
        g.from = g.to = p1;
        // From 30 to 180 frames.
        g.frames = 30 + n % 151;
        Note("long press " + Point(g.from) + " for " + std::to_string(g.frames) + " frames");
    } else {
        ++keys_;
        const char* key = kKeys[static_cast<size_t>(n) % std::size(kKeys)];
        Note(std::string("key ") + key);
        if (io.feed) {
            io.feed(In::Key(SDL_KEYDOWN, key));
            io.feed(In::Key(SDL_KEYUP, key));
        }
        // A key is over at once, so it sets its own gap and returns before the finger code.
        // Storing a gesture here would make Advance release a finger that was never pressed.
        wait_ = Gap();
        return;
    }
    if (io.feed) io.feed(In::Finger(SDL_FINGERDOWN, g.from));
    gesture_ = g;
}

void ScriptDriverMonkey::Advance(const Io& io) {
    Gesture& g = gesture_;
    ++g.frame;
    if (g.frame < g.frames) {
        if (g.from != g.to) {
            float t = static_cast<float>(g.frame) / static_cast<float>(g.frames);
            if (io.feed) io.feed(In::Finger(SDL_FINGERMOTION, g.from + (g.to - g.from) * t));
        }
        return;
    }
    if (io.feed) io.feed(In::Finger(SDL_FINGERUP, g.to));
    g.active = false;
    if (g.random) wait_ = Gap();
}

std::string ScriptDriverMonkey::Unless(std::string broken) {
    if (broken.empty() || !invariants_.Known(broken)) return broken;
    Note("known: " + broken);
    return "";
}

void ScriptDriverMonkey::BeginDrive() {
    // Two draws whatever the game does: from a few frames to four seconds, one to six taps.
    int frames = Pick(6, 240), taps = Pick(1, 6);
    drove_ = driving_ = true;
    driveFrames_ = frames;
    driveTaps_ = taps;
    if (!driver_)
        driver_ = std::make_unique<Autoplay>(
            [this](const std::string& line) { Note("autoplay: " + line); });
}

bool ScriptDriverMonkey::Drive(const Io& io) {
    Autoplay& a = *driver_;
    if (a.busy()) {  // its gesture runs to its release, whatever the turn has left
        a.BeforeFrame(io);
        return true;
    }
    if (driveFrames_ <= 0 || driveTaps_ <= 0) return false;
    --driveFrames_;
    if (io.adShowing && io.adShowing()) {
        // The video is closed as soon as it shows (what it earns is the SDK's business).
        ++adsClosed_;
        --driveTaps_;
        Note("close the ad");
        Vec2 at = In::FingerOfScreen(AdOverlay::CloseButtonScreenPoint());
        if (io.feed) io.feed(In::Finger(SDL_FINGERDOWN, at));
        gesture_ = Gesture{true, at, at, 1, 0, false};
        return true;
    }
    int taps = a.taps();
    a.BeforeFrame(io);
    if (a.taps() > taps) --driveTaps_;
    if (!a.finished()) return true;
    solverTaps_ += a.taps();
    solverMoves_ += a.moves();
    std::string why = a.exitCode() == Autoplay::kDone ? std::string() : "no way on: " + a.why();
    if (why.empty()) {
        if (a.sawEnding()) ++endings_;
    } else if (!(why = Unless(why)).empty()) {
        Finish(kBroken, why);
        return false;
    }
    // A fresh one for the next turn: after the ending it plays the levels random taps open.
    driver_.reset();
    driving_ = false;
    return false;
}

void ScriptDriverMonkey::BeforeFrame(const Io& io) {
    if (finished_) return;
    ++frame_;
    if (frame_ == 1) startTime_ = Time::time();
    std::string broken = invariants_.CheckLog();
    if (broken.empty()) broken = Unless(invariants_.CheckBoard());
    if (broken.empty() && frame_ % kDataFileEvery == 0)
        broken = Unless(invariants_.CheckDataFile());
    if (broken.empty()) broken = Unless(watch_.Check());
    if (!broken.empty()) {
        Finish(kBroken, broken);
        return;
    }
    if (gesture_.active) {
        Advance(io);
        return;
    }
    if (driving_) {
        if (Drive(io) || finished_) return;
        driving_ = false;
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (win_ && !drove_ && done_ > 0) {
        BeginDrive();
        if (Drive(io) || finished_) return;
        driving_ = false;
    }
    if (done_ >= actions_) {
        broken = Unless(invariants_.CheckDataFile());
        Finish(broken.empty() ? kDone : kBroken, broken);
        return;
    }
    drove_ = false;
    Start(io);
}

void ScriptDriverMonkey::Abort(const std::string& why) {
    if (!finished_) Finish(kFailed, why);
}

void ScriptDriverMonkey::Finish(int code, const std::string& why) {
    finished_ = true;
    exitCode_ = code;
    invariants_.StopWatchingLog();
    char summary[400];
    std::snprintf(summary, sizeof summary,
                  "monkey: seed %u, %ld of %ld actions (%ld taps, %ld drags, %ld long presses, "
                  "%ld keys) over %.0f s of game time; the board checked on %ld frames across "
                  "%ld waves, the progress file read %ld times, %ld known error lines",
                  seed_, done_, actions_, taps_, drags_, presses_, keys_, Time::time() - startTime_,
                  invariants_.boardChecks(), invariants_.waves(), invariants_.dataReads(),
                  invariants_.allowedErrors());
    char flow[400];
    std::snprintf(flow, sizeof flow,
                  "; %ld levels won, %ld lost, %ld shows seen (%ld begun), %ld pop-ups opened",
                  watch_.levelsWon(), watch_.levelsLost(), watch_.showsSeen(),
                  watch_.showsStarted(), watch_.popUpsOpened());
    std::string line = std::string(summary) + flow;
    if (win_) {
        long taps = solverTaps_ + (driver_ ? driver_->taps() : 0);
        long moves = solverMoves_ + (driver_ ? driver_->moves() : 0);
        std::snprintf(flow, sizeof flow,
                      "; the autoplay's turns: %ld taps (%ld solver moves), %ld ads closed, the "
                      "ending seen %ld times",
                      taps, moves, adsClosed_, endings_);
        line += flow;
    }
    if (invariants_.knownBreaks() > 0)
        line += "; " + std::to_string(invariants_.knownBreaks()) + " known broken checks";
    if (code == kDone) {
        Log::Info(line + "; every invariant held");
        return;
    }
    std::string report = line + "\nmonkey: " + why + "\nmonkey: the last actions:";
    for (const std::string& a : recent_)
        report += "\n    " + a;
    Log::Error(report);
}

}  // namespace rm
