#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/AutoplayBoard.h"
#include "app/AutoplayScreen.h"
#include "app/AutoplayTutorial.h"
#include "app/ScriptDriverPlayer.h"
#include "engine/core/Math.h"

namespace rm {

class LevelControl;

// Plays the whole game from whatever the progress file holds, as a player would, only by
// taps made as SDL finger events (ScriptDriverInput), handed to the runner between frames:
// the start screen's start button; the loading screen is waited out; level 1 by what its
// guide shows (AutoplayTutorial); every level after it in order from the map (the lowest leaf
// not complete; the map's shows are waited out, pop-ups are closed), each played with the
// solver's shortest solution for the board as it stands, wave by wave (AutoplayBoard); and
// the final show after level 40.
//
// It taps only when what it taps takes the tap where it shows (AutoplayScreen::TapPoint) and
// the board is at rest; it never waits a fixed time between moves. Each screen has a limit
// of game time (and of frames, for fast runs) without progress; past it the run ends as stuck.
//
// With --endless K it then goes on from the finished map into K endless levels (each win
// goes straight on to the next; after the K-th it leaves through the pause menu) and today's
// daily puzzle, unless today's is won already.
//
// Exit codes: 0 the ending has played and level 40 is complete (or every level was complete
// already: then it ends once the map shows the finished tree); 1 stuck (what screen it was on
// and what it waited for are logged as an error).
//
// Played inside another player (the winning monkey, which hands it some of the frames and
// plays random input in between), its notes go to `note` instead of the log, a stuck end is
// left to that player to report (why()), and a board the solver finds no way on from (random
// moves can lead there) is restarted with the HUD's restart button, as a player would.
class Autoplay : public ScriptDriverPlayer {
  public:
    static constexpr int kDone = 0, kStuck = 1;
    using NoteSink = std::function<void(const std::string&)>;

    // `endless`: after the ending, also play that many endless levels and today's daily
    // puzzle (left through the pause menu and the map's entries).
    explicit Autoplay(int endless = 0);
    explicit Autoplay(NoteSink note);
    ~Autoplay() override;
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    void BeforeFrame(const Io& io) override;
    bool finished() const override { return finished_; }
    int exitCode() const override { return exitCode_; }
    void Abort(const std::string& why) override;

    // A gesture of ours is under way: the frames until its release are ours too.
    bool busy() const { return gesture_.active; }
    // Taps begun so far, and the moves of the solver's plans among them.
    int taps() const { return taps_; }
    int moves() const { return movesPlayed_; }
    // Level 40 was won in this run and its final show seen after it.
    bool sawEnding() const { return playedLast_ && showSeen_; }
    // Why the run ended when it ended stuck.
    const std::string& why() const { return why_; }

  private:
    struct Gesture {
        int frame = 0, frames = 0;  // a press held `frames` frames, moving from `from` to `to`
        Vec2 from{0, 0}, to{0, 0};
        bool active = false;
    };
    void Act(const AutoplayScreen::Seen& seen);
    void OnStart(const AutoplayScreen::Seen& seen);
    void OnPopUp(const AutoplayScreen::Seen& seen);
    void OnMap();
    void OnLevel();
    // Past the forty: true while the map still has endless levels or the daily to play (it
    // has tapped their entry or waits to); false when nothing is left there.
    bool OnMapPastForty();
    // The endless levels still to win in this run.
    int EndlessLeft();
    void PlayBoard(LevelControl& board);
    // Taps `g` when it can be tapped now; else waits, saying so. True when the tap began.
    bool TapIfReady(GameObject* g, const std::string& what);
    void Drag(Vec2 from, Vec2 to, int frames);
    void Advance(const Io& io);
    void Waiting(std::string what);
    void Progress();
    // Game seconds and frames without progress a screen allows.
    double LimitFor(AutoplayScreen::Kind kind) const;
    void CheckStuck(const AutoplayScreen::Seen& seen);
    void Finish(int code, const std::string& why);
    void Note(const std::string& line);

    Gesture gesture_;
    bool tapped_ = false;  // a tap began this frame (set by TapIfReady)
    long frame_ = 0;
    double startedAt_ = 0;
    // The screen seen last, and when progress was last made there.
    AutoplayScreen::Kind lastKind_ = AutoplayScreen::Kind::Unknown;
    double progressAt_ = 0;
    long progressFrame_ = 0;
    std::string waitingFor_;
    // The level on the board, its wave, and how it is being played.
    int level_ = 0, wave_ = -1;
    const void* boardSeen_ = nullptr;
    std::unique_ptr<AutoplayBoard> board_;
    AutoplayTutorial tutorial_;
    AutoplayTutorial::Ask ask_;
    bool askTapped_ = false;
    // The map: the leaf tapped last (0: none yet); whether a show pauses it now; whether level
    // 40 was played in this run, whether the final show played in it.
    int leafTapped_ = 0;
    bool showPlaying_ = false, playedLast_ = false, showSeen_ = false;
    int mapQuietFrames_ = 0;
    // The owed show the map was left for last (to come back in and have it played), and
    // whether a show has played since.
    int wentRoundFor_ = -1;
    bool showSinceRound_ = false;
    int levelsPlayed_ = 0, movesPlayed_ = 0, solvesMade_ = 0, taps_ = 0;
    // Endless levels to play, and the next one when the run first reached them (-1: not yet).
    int endless_ = 0, endlessFrom_ = -1;
    bool dailyPlayed_ = false;
    // Since when the loading screen waits for a level being dealt (real time).
    std::optional<std::chrono::steady_clock::time_point> dealWait_;
    bool finished_ = false;
    int exitCode_ = kDone;
    NoteSink note_;  // set: played inside another player
    std::string why_;
};

}  // namespace rm
