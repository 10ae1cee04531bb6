// GCC 12 at -O3 takes std::string's operator+ for overlapping copies (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "app/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/ScriptDriverInput.h"
#include "app/ScriptDriverPath.h"
#include "core/GlobalDataProxy.h"
#include "core/OnceOnly.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/io/Log.h"
#include "engine/mvc/Facade.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "map/LeavesCtrl.h"
#include "map/MapShow.h"
#include "play/EndlessPlay.h"
#include "play/LevelBoard.h"
#include "play/LevelControl.h"
#include "tutorial/BeginnerLevel.h"

namespace rm {

namespace {

using Kind = AutoplayScreen::Kind;
using In = ScriptDriverInput;
using C = ProjectConsts;

constexpr int kLevels = ProjectConfig::kLevelCount;
constexpr int kCompleted = 3;
// However fast game time runs, a screen gets at least this many frames (a load counts its
// percent a frame at a time, a wipe takes thirty frames).
constexpr long kFloorFrames = 600;
// The map counts as settled (a show would have paused its leaves) after this many frames
// in a row that take taps.
constexpr int kSettledFrames = 3;
// A level dealt on a worker may take this many seconds of real time.
constexpr int kDealSeconds = 60;
// A level whose plan needs more taps than this is not being won.
constexpr int kMaxTapsPerLevel = 2000;
// Played inside the monkey: game seconds an exchange may stay open before it is stopped, and
// a wave without a way on before it is restarted.
constexpr double kExchangeLeftOpen = 10, kNoWayOnFor = 10;

std::shared_ptr<GlobalDataProxy> ProgressStore() {
    return Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
}

// The lowest level (1-based) not complete; 0 when all are.
int NextLevel(const std::vector<int>& states) {
    for (int i = 0; i < kLevels; ++i)
        if (i >= static_cast<int>(states.size()) || states[static_cast<size_t>(i)] != kCompleted)
            return i + 1;
    return 0;
}

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f s", s);
    return buf;
}

}  // namespace

Autoplay::Autoplay(int endless) : endless_(endless) {}
Autoplay::Autoplay(NoteSink note) : note_(std::move(note)) {}
Autoplay::~Autoplay() = default;

void Autoplay::Note(const std::string& line) {
    if (note_)
        note_(line);
    else
        Log::Info("autoplay: " + line);
}

void Autoplay::Waiting(std::string what) {
    waitingFor_ = std::move(what);
}

void Autoplay::Progress() {
    progressAt_ = Time::time();
    progressFrame_ = frame_;
}

double Autoplay::LimitFor(Kind kind) const {
    switch (kind) {
        case Kind::Map:
            return 90;  // the final show takes about 45 s
        case Kind::Level:
            return 60;  // a tutorial wave shows its demonstration and the hand first
        default:
            return 30;
    }
}

void Autoplay::CheckStuck(const AutoplayScreen::Seen& seen) {
    // A level being dealt takes real time on a worker, however fast game time runs: its
    // wait is judged by the clock on the wall.
    if (seen.kind == Kind::Loading && EndlessPlay::Get().Dealing()) {
        const auto now = std::chrono::steady_clock::now();
        if (!dealWait_) dealWait_ = now;
        if (now - *dealWait_ < std::chrono::seconds(kDealSeconds)) {
            Progress();
            return;
        }
        Finish(kStuck, "stuck on the loading screen: level " +
                           std::to_string(ProjectConfig::CurrentLevelNum) + " not dealt after " +
                           std::to_string(kDealSeconds) + " s");
        return;
    }
    dealWait_.reset();
    double limit = LimitFor(seen.kind);
    if (Time::time() - progressAt_ < limit || frame_ - progressFrame_ < kFloorFrames) return;
    std::string where = AutoplayScreen::Describe(seen);
    if (seen.kind == Kind::Level)
        where = "level " + std::to_string(level_) + " wave " + std::to_string(wave_ + 1);
    Finish(kStuck, "stuck on " + where + ": " +
                       (waitingFor_.empty() ? std::string("nothing to do") : waitingFor_) +
                       " after " + Seconds(limit));
}

void Autoplay::BeforeFrame(const Io& io) {
    if (finished_) return;
    if (++frame_ == 1) startedAt_ = progressAt_ = Time::time();
    if (gesture_.active) {
        Advance(io);
        return;
    }
    AutoplayScreen::Seen seen = AutoplayScreen::Read();
    if (seen.kind != lastKind_) {
        if (seen.kind != Kind::Changing) Note("on " + AutoplayScreen::Describe(seen));
        lastKind_ = seen.kind;
        waitingFor_.clear();
        Progress();
    }
    tapped_ = false;
    Act(seen);
    if (finished_) return;
    if (tapped_) {
        ++taps_;
        Progress();
        Advance(io);
        return;
    }
    CheckStuck(seen);
}

void Autoplay::Act(const AutoplayScreen::Seen& seen) {
    switch (seen.kind) {
        case Kind::Unknown:
            Waiting("a screen to come up");
            return;
        case Kind::Changing:
            Waiting("the wipe to end");
            return;
        case Kind::Loading:
            Waiting("the load to finish");
            return;
        case Kind::Start:
            OnStart(seen);
            return;
        case Kind::PopUp:
            OnPopUp(seen);
            return;
        case Kind::Map:
            OnMap();
            return;
        case Kind::Level:
            OnLevel();
            return;
    }
}

bool Autoplay::TapIfReady(GameObject* g, const std::string& what) {
    std::string why;
    std::optional<Vec2> at = AutoplayScreen::TapPoint(g, &why);
    if (!at) {
        Waiting(what + " to take taps (" + why + ")");
        return false;
    }
    gesture_ = Gesture{0, 1, *at, *at, true};
    tapped_ = true;
    return true;
}

void Autoplay::Drag(Vec2 from, Vec2 to, int frames) {
    gesture_ = Gesture{0, frames, from, to, true};
    tapped_ = true;
}

// A gesture's press comes in the frame it begins, its moves one a frame, and its release
// after `frames` frames; the frame after the release shows the outcome.
void Autoplay::Advance(const Io& io) {
    Gesture& g = gesture_;
    auto feed = [&](uint32_t type, Vec2 at) {
        if (io.feed) io.feed(In::Finger(type, at));
    };
    if (g.frame == 0) {
        feed(SDL_FINGERDOWN, g.from);
    } else if (g.frame < g.frames) {
        float t = static_cast<float>(g.frame) / static_cast<float>(g.frames - 1);
        feed(SDL_FINGERMOTION, g.from + (g.to - g.from) * std::min(1.0f, t));
    } else {
        feed(SDL_FINGERUP, g.to);
        g.active = false;
    }
    ++g.frame;
}

void Autoplay::OnStart(const AutoplayScreen::Seen& seen) {
    GameObject* start = AutoplayScreen::FindUnder(seen.form, "button_start");
    if (TapIfReady(start, "the start button")) Note("tap the start button");
}

void Autoplay::OnPopUp(const AutoplayScreen::Seen& seen) {
    // The tutorial's question is answered yes when level 1 is what comes next; every other
    // pop-up is closed (the review is declined, no video is watched).
    const char* button = "button_close";
    // The pause menu is opened only to leave a generated level for the map.
    if (seen.popUp == C::MenuPanel && EndlessPlay::IsGenerated(ProjectConfig::CurrentLevelNum))
        button = "button_toLevelSelect";
    if (seen.popUp == C::NormalMsgPanel) {
        auto proxy = ProgressStore();
        if (proxy && NextLevel(proxy->GetGlobalData().LevelState) == 1) button = "button1";
    }
    GameObject* b = AutoplayScreen::FindUnder(seen.form, button);
    if (TapIfReady(b, seen.popUp + "'s " + button))
        Note("tap " + std::string(button) + " of the pop-up " + seen.popUp);
}

void Autoplay::OnMap() {
    GameObject* mapObj = GameObject::FindWithTag("_TagLeavesCtrl");
    LeavesCtrl* map = mapObj ? mapObj->GetComponent<LeavesCtrl>() : nullptr;
    auto proxy = ProgressStore();
    if (!map || !proxy) {
        Waiting("the map and the progress store");
        return;
    }
    const std::vector<int>& states = proxy->GetGlobalData().LevelState;
    int next = NextLevel(states);
    std::shared_ptr<MapShow> show = MapShow::Current();
    const bool finalShow = show && show->kind() == MapShow::Kind::Final;
    if (finalShow) showSeen_ = true;
    if (show) showSinceRound_ = true;
    // A show pauses the map's leaves from its first frame until it gives the map back.
    if (!map->leavesClickable()) {
        mapQuietFrames_ = 0;
        if (!showPlaying_) Note(finalShow ? "the final show plays" : "a show plays");
        showPlaying_ = true;
        Waiting("the map's show to end (its leaves take no taps)");
        return;
    }
    if (showPlaying_) Note("the show has ended");
    showPlaying_ = false;
    if (next == 0) {
        // A show is spent at its last step, a little after it gives the map back.
        if (show) {
            mapQuietFrames_ = 0;
            Waiting("the map's show to be seen through");
            return;
        }
        if (++mapQuietFrames_ < kSettledFrames) {
            Waiting("the finished map to settle");
            return;
        }
        // A show still owed (the game was killed during it, or a save came without its
        // flags) plays at a map entry: out to the start screen and back in.
        if (std::optional<int> owed = OnceOnly::DueShow(states)) {
            if (*owed == wentRoundFor_ && !showSinceRound_) {
                Finish(kStuck, "stuck on the map: it owes the show of level index " +
                                   std::to_string(*owed) + " and does not play it");
                return;
            }
            GameObject* back = AutoplayScreen::FindUnder(
                AutoplayScreen::ShownForm(C::LevelSelectPanel), "button_toStartPanel");
            if (TapIfReady(back, "the map's back button")) {
                Note("out and back in: the map owes the show of level index " +
                     std::to_string(*owed));
                wentRoundFor_ = *owed;
                showSinceRound_ = false;
            }
            return;
        }
        if (OnMapPastForty()) return;
        std::string how;
        if (showSeen_)
            how = "the ending has played";
        else if (playedLast_)
            how = "level 40 won (its final show had played before)";
        else if (levelsPlayed_ > 0)
            how = "level 40 was complete before this run (no final show)";
        else
            how = "every level was complete already; the map shows the finished tree";
        char summary[200];
        std::snprintf(summary, sizeof summary,
                      "%d level%s played, %d moves (%d searches), %d taps, %.0f s of game time",
                      levelsPlayed_, levelsPlayed_ == 1 ? "" : "s", movesPlayed_, solvesMade_,
                      taps_, Time::time() - startedAt_);
        std::string past;
        if (endless_ > 0)
            past = std::to_string(endless_) + " endless level" + (endless_ == 1 ? "" : "s") +
                   " won; today's daily puzzle " + (dailyPlayed_ ? "won" : "was won already") +
                   "; ";
        Finish(kDone, how + "; all forty levels complete; " + past + summary);
        return;
    }
    mapQuietFrames_ = 0;
    const auto& leaves = map->Leaves();
    GameObject* leaf = next <= static_cast<int>(leaves.size())
                           ? leaves[static_cast<size_t>(next - 1)].get()
                           : nullptr;
    if (!leaf) {
        Waiting("leaf " + std::to_string(next) + " (the map has none)");
        return;
    }
    std::string why;
    if (AutoplayScreen::TapPoint(leaf, &why)) {
        TapIfReady(leaf, "leaf " + std::to_string(next));
        Note("tap leaf " + std::to_string(next));
        leafTapped_ = next;
        return;
    }
    // Off screen or under the map's bar: the map is dragged to bring it to the middle.
    Camera* cam = Camera::main();
    if (cam && Screen::height() > 0) {
        Vec3 p = cam->WorldToScreenPoint(leaf->transform()->position());
        float fy = 1 - p.y / static_cast<float>(Screen::height());  // finger y, top down
        if (fy < 0.2f || fy > 0.8f) {
            // A finger moves the map with it: up to move a leaf below the middle up.
            float dy = std::clamp(0.5f - fy, -0.35f, 0.35f);
            Drag({0.04f, 0.5f - dy / 2}, {0.04f, 0.5f + dy / 2}, 20);
            Note("drag the map towards leaf " + std::to_string(next));
            return;
        }
    }
    Waiting("leaf " + std::to_string(next) + " to take taps (" + why + ")");
}

int Autoplay::EndlessLeft() {
    const int next = EndlessPlay::Get().NextLevel();
    if (endlessFrom_ < 0) endlessFrom_ = next;
    return std::max(0, endless_ - (next - endlessFrom_));
}

bool Autoplay::OnMapPastForty() {
    if (endless_ <= 0) return false;
    const char* entry = nullptr;
    std::string what;
    if (EndlessLeft() > 0) {
        entry = "button_moreLevels";
        what = "the map's More levels entry";
    } else if (!EndlessPlay::Get().DailyDoneToday()) {
        entry = "button_daily";
        what = "the map's Daily puzzle entry";
    } else {
        return false;
    }
    GameObject* b =
        AutoplayScreen::FindUnder(AutoplayScreen::ShownForm(C::LevelSelectPanel), entry);
    if (TapIfReady(b, what)) Note("tap " + what);
    return true;
}

void Autoplay::OnLevel() {
    LevelControl* board = FindLevelBoard();
    if (!board) return;
    int level = ProjectConfig::CurrentLevelNum;
    const bool generated = EndlessPlay::IsGenerated(level);
    // Enough endless levels won: the one the last win went on to is left for the map.
    if (generated && !EndlessPlay::IsDaily(level) && endless_ > 0 && EndlessLeft() == 0 &&
        !board->Won()) {
        GameObject* menu =
            AutoplayScreen::FindUnder(AutoplayScreen::ShownForm(C::LevelPanel), "button_menu");
        if (TapIfReady(menu, "the pause menu button"))
            Note("tap the pause menu to leave level " + std::to_string(level));
        return;
    }
    if (board != boardSeen_ || level != level_) {
        boardSeen_ = board;
        level_ = level;
        wave_ = -1;
        board_ = std::make_unique<AutoplayBoard>();
        tutorial_ = AutoplayTutorial();
        ++levelsPlayed_;
        if (level == kLevels) playedLast_ = true;
        if (EndlessPlay::IsDaily(level)) dailyPlayed_ = true;
        Note((EndlessPlay::IsDaily(level) ? std::string("the daily puzzle")
                                          : "level " + std::to_string(level)) +
             " opened");
    }
    if (board->CurrentWave() != wave_) {
        wave_ = board->CurrentWave();
        Progress();
        Note("level " + std::to_string(level_) + ", wave " + std::to_string(wave_ + 1) + " of " +
             std::to_string(board->WaveCount()));
    }
    PlayBoard(*board);
}

void Autoplay::PlayBoard(LevelControl& board) {
    if (auto* guide = board.GetComponent<BeginnerLevel>()) {
        AutoplayTutorial::Ask ask = AutoplayTutorial::Read(*guide, board);
        if (ask.target) {
            if (TapIfReady(ask.target, ask.what)) {
                tutorial_.Tapped(ask, wave_);
                Note("tutorial: tap " + ask.what);
            }
            return;
        }
        if (ask.pending) {
            Waiting(ask.what);
            return;
        }
        if (!tutorial_.FreePlay(wave_)) {
            Waiting("the guide's next prompt");
            return;
        }
    }
    if (board_->taps() > kMaxTapsPerLevel) {
        Finish(kStuck, "stuck on level " + std::to_string(level_) + ": " +
                           std::to_string(board_->taps()) +
                           " taps on its trees without winning it");
        return;
    }
    int solves = board_->solves();
    AutoplayBoard::Next next = board_->Decide(board);
    if (board_->solves() != solves) {
        solvesMade_ += board_->solves() - solves;
        Note("level " + std::to_string(level_) + " wave " + std::to_string(wave_ + 1) +
             ": searched from the board, " + std::to_string(board_->planLength()) + " moves");
    }
    switch (next.action) {
        case AutoplayBoard::Action::Wait:
            Waiting(next.why);
            // An exchange that random input opened and left open a while is stopped, as a
            // player would, with the HUD's stop button.
            if (note_ && board.Exchange() != BoardView::ExchangeState::Closed &&
                Time::time() - progressAt_ > kExchangeLeftOpen) {
                GameObject* stop = AutoplayScreen::FindUnder(
                    AutoplayScreen::ShownForm(C::LevelPanel), "button_stopExchange");
                std::string why;
                if (AutoplayScreen::TapPoint(stop, &why) &&
                    TapIfReady(stop, "the exchange's stop button"))
                    Note("level " + std::to_string(level_) + " wave " + std::to_string(wave_ + 1) +
                         ": the exchange was left open, tap its stop button");
            }
            return;
        case AutoplayBoard::Action::Stuck:
            if (note_) {
                // Random moves can leave a wave without a way on; a player restarts it, after
                // a while (random moves may run a boom out first: the level is lost).
                Waiting(next.why);
                if (Time::time() - progressAt_ < kNoWayOnFor) return;
                GameObject* restart = AutoplayScreen::FindUnder(
                    AutoplayScreen::ShownForm(C::LevelPanel), "button_restart");
                if (TapIfReady(restart, "the restart button (" + next.why + ")"))
                    Note("level " + std::to_string(level_) + " wave " + std::to_string(wave_ + 1) +
                         ": no way on, tap restart");
                return;
            }
            Finish(kStuck, "stuck on level " + std::to_string(level_) + " wave " +
                               std::to_string(wave_ + 1) + ": " + next.why);
            return;
        case AutoplayBoard::Action::Tap: {
            GameObject* tree =
                next.tree >= 0 && next.tree < static_cast<int>(board.TreeObjects().size())
                    ? board.TreeObjects()[static_cast<size_t>(next.tree)].get()
                    : nullptr;
            int before = board_->moves();
            if (TapIfReady(tree, "tree" + std::to_string(next.tree))) {
                board_->Tapped();
                if (board_->moves() > before) {
                    ++movesPlayed_;
                    Solver::Move m = board_->lastMove();
                    Note("level " + std::to_string(level_) + " wave " + std::to_string(wave_ + 1) +
                         ": move " + std::to_string(m.from) + ">" + std::to_string(m.to));
                }
            }
            return;
        }
    }
}

void Autoplay::Abort(const std::string& why) {
    if (!finished_) Finish(kStuck, why);
}

void Autoplay::Finish(int code, const std::string& why) {
    finished_ = true;
    exitCode_ = code;
    if (code == kDone)
        Note(why);
    else if (note_)
        why_ = why;
    else
        Log::Error("autoplay: " + why);
}

}  // namespace rm
