#pragma once

#include <atomic>
#include <cstdint>

#include "play/BoardModel.h"

namespace rm {

// What a wave feels like to play, read from the whole graph of positions it can reach
// under the board model's rules. A player does not feel the length of the shortest road
// alone: a board where most moves from the good road lead into a position with no win left
// (a trap), and where the first traps open early, is harder than a longer one that forgives.
class WaveFeel {
  public:
    enum class Status { Solved, Unsolvable, Unknown, Unsupported };

    struct Options {
        uint64_t maxPositions = 400'000;  // past this the answer is Unknown
        // Set from another thread to end early (Unknown); read every few hundred positions.
        const std::atomic<bool>* stop = nullptr;
    };

    struct Result {
        Status status = Status::Unknown;
        int minMoves = -1;
        // Of the moves from positions on a shortest road (moves to the same position up to
        // alike trees counted once), the share that leave no win; a losing boom counts.
        double trapShare = 0;
        // The fewest moves into a trap from the start along a shortest road: 1 when the
        // very first move can already lose the wave; 0 when the road has no trap beside it.
        int firstTrap = 0;
        uint64_t positions = 0;
        uint64_t roadMoves = 0;  // moves counted for trapShare
    };

    static Result Measure(const BoardModel& start, const Options& options);
    static Result Measure(const BoardModel& start) { return Measure(start, Options{}); }
};

}  // namespace rm
