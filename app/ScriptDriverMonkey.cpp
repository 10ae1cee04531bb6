// GCC 12 at -O3 takes std::string's operator+ for overlapping copies (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "app/ScriptDriverMonkey.h"

#include <cstdio>

#include "app/ScriptDriverInput.h"
#include "app/ScriptDriverPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/TapArea.h"
#include "engine/io/Log.h"
#include "engine/io/RegularFile.h"
#include "engine/time/Time.h"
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
const char* const kKeys[] = {"Space", "Escape", "AC Back", "H",      "1", "2", "3",
                             "Left",  "Right",  "Up",      "Return", "U", "S"};
// The range of the whole-number draws, which pick lengths by remainder.
constexpr int kSpan = 1 << 20;

std::string Point(Vec2 finger) {
    Vec2 d = In::DesignOfFinger(finger);
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", d.x, d.y);
    return buf;
}

}  // namespace

ScriptDriverMonkey::ScriptDriverMonkey(uint32_t seed, long actions, std::filesystem::path dataFile)
    : seed_(seed),
      actions_(actions),
      rng_(seed),
      invariants_(std::move(dataFile)),
      wait_(kWarmUpFrames) {}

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
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (!line.empty() && line.front() != '#') out->emplace_back(line);
    }
    return true;
}

int ScriptDriverMonkey::Pick(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
}

// From the same frame to three seconds, most of them short: quick taps while birds fly and
// screens slide, and now and then a pause that lets everything finish. Two draws whatever the
// outcome, so the random stream never depends on the game.
int ScriptDriverMonkey::Gap() {
    int roll = Pick(0, 99), n = Pick(0, kSpan);
    if (roll < 35) return 0;
    if (roll < 70) return 1 + n % 8;
    if (roll < 90) return 9 + n % 32;
    return 41 + n % 140;
}

float ScriptDriverMonkey::Unit() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
}

Vec2 ScriptDriverMonkey::RandomTarget(float aim, Vec2 jitter, Vec2 fallback, std::string* what) {
    std::vector<GameObject*> targets;
    World::Get().ForEachObject([&](GameObject* g) {
        if (g->destroying() || !g->activeInHierarchy()) return;
        auto* area = g->GetComponent<TapArea>();
        auto* sel = g->GetComponent<Selectable>();
        if ((area && area->enabled()) || (sel && sel->IsInteractable())) targets.push_back(g);
    });
    size_t first = static_cast<size_t>(aim * static_cast<float>(targets.size()));
    // The chosen one, else the next that shows on screen.
    for (size_t k = 0; k < targets.size(); ++k) {
        GameObject* g = targets[(first + k) % targets.size()];
        if (std::optional<Vec2> f = In::FingerOf(g)) {
            *what = ScriptDriverPath::PathOf(g);
            // A finger lands near the middle, not on it.
            Vec2 off = (jitter - Vec2{0.5f, 0.5f}) * 0.04f;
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

void ScriptDriverMonkey::Start(const Io& io) {
    ++done_;
    // Every draw of the action first, the same ones whatever it turns out to be.
    int roll = Pick(0, 99), n = Pick(0, kSpan);
    float aim = Unit();
    Vec2 p1{Unit(), Unit()}, p2{Unit(), Unit()}, jitter{Unit(), Unit()};
    Gesture g;
    g.active = true;
    std::string what;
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
    wait_ = Gap();
}

void ScriptDriverMonkey::BeforeFrame(const Io& io) {
    if (finished_) return;
    ++frame_;
    if (frame_ == 1) startTime_ = Time::time();
    std::string broken = invariants_.CheckLog();
    if (broken.empty()) broken = invariants_.CheckBoard();
    if (broken.empty() && frame_ % kDataFileEvery == 0) broken = invariants_.CheckDataFile();
    if (!broken.empty()) {
        Finish(kBroken, broken);
        return;
    }
    if (gesture_.active) {
        Advance(io);
        return;
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (done_ >= actions_) {
        broken = invariants_.CheckDataFile();
        Finish(broken.empty() ? kDone : kBroken, broken);
        return;
    }
    if (done_ == 0) invariants_.WatchLog();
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
    if (code == kDone) {
        Log::Info(std::string(summary) + "; every invariant held");
        return;
    }
    std::string report = std::string(summary) + "\nmonkey: " + why + "\nmonkey: the last actions:";
    for (const std::string& a : recent_)
        report += "\n    " + a;
    Log::Error(report);
}

}  // namespace rm
