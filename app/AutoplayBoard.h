#pragma once

#include <optional>
#include <string>
#include <vector>

#include "play/BoardModel.h"
#include "play/Solver.h"

namespace rm {

class BoardView;
class LevelControl;

// Plays one level's board by the solver's shortest solution, a tap at a time, from the board
// as it stands: at rest it takes a snapshot, and when that is not the board its plan expects
// (a new wave slid in, a move was refused, the level was opened half-way, the tutorial
// undid or restarted) it solves again from the snapshot. It never taps while anything moves.
class AutoplayBoard {
  public:
    enum class Action {
        Wait,   // nothing to tap now (`why` says what it waits for)
        Tap,    // tap tree `tree`
        Stuck,  // no way on (`why` says why)
    };
    struct Next {
        Action action = Action::Wait;
        int tree = -1;
        std::string why;
    };

    // The next step on `board`.
    Next Decide(const BoardView& board);
    // The tap Decide asked for has been made.
    void Tapped();

    int moves() const { return moves_; }
    int taps() const { return taps_; }
    // The move the last target tap made.
    Solver::Move lastMove() const { return last_; }
    int solves() const { return solves_; }
    // Moves of the plan made by the last search.
    int planLength() const { return static_cast<int>(plan_.size()); }

    // Whether two boards hold the same birds, booms and trees (what a plan depends on).
    static bool Same(const BoardModel& a, const BoardModel& b);

  private:
    enum class Asked { None, Source, Target, PutBack };
    Next Ask(Asked kind, int tree);

    std::optional<BoardModel> expected_;  // the board the plan's next move starts from
    // The last board the solver found no way on from, and why: not searched again while it
    // stands (a restart may take a while to be taken).
    std::optional<BoardModel> stuckOn_;
    std::string stuckWhy_;
    std::vector<Solver::Move> plan_;
    size_t next_ = 0;
    bool holding_ = false;       // the next move's bird is picked up; its target is next
    Asked asked_ = Asked::None;  // what the tap Decide asked for is
    int moves_ = 0, taps_ = 0, solves_ = 0;
    Solver::Move last_{-1, -1};
};

}  // namespace rm
