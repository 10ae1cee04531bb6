#pragma once

#include "play/BoardModel.h"
#include "play/BoardRules.h"

namespace rm {

// Plays taps on a board the way the board controller decides them (pick up, put back, move,
// move the selection), with every animation finished between taps.
class TapPlayer {
  public:
    struct Tap {
        BoardRules::TapCase kind;
        BoardModel::Outcome outcome;  // for moves; Refused otherwise
    };

    explicit TapPlayer(const BoardModel& board) : board_(board) {}

    Tap TapTree(int tree);
    const BoardModel& Board() const { return board_; }
    int Selected() const { return selected_; }

  private:
    BoardModel board_;
    int selected_ = -1;
};

}  // namespace rm
