#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "play/BoardModel.h"

namespace rm {

// Exact search for the fewest moves that win a wave, under the board model's rules (no
// exchange, no undo). Breadth first over canonical states: the first time a board is
// reached is also the time its booms have the most steps left, so later visits of the same
// board (same codes, same tree counts, fewer steps) can never do better and are skipped.
class Solver {
  public:
    struct Options {
        uint64_t maxStates = 5'000'000;  // give up beyond this many states: "unknown"
        bool canonical = true;
        bool wantPath = true;  // reconstruct one shortest solution
        // Threads that expand a large wave of the search together (0: one per core). The
        // result is the same for any number.
        int threads = 1;
        size_t splitFrom = 8192;  // the smallest frontier that threads share
        // Boards are searched on packed records (same result, faster); off,
        // every board takes the general search over BoardModel (tests compare the two).
        bool recordSearch = true;
        // Leave out boards that a lower bound on the moves left shows cannot win within a
        // rising limit (MovesLowerBound). The same fewest moves and status, from far fewer
        // boards on large waves; the path may be another shortest one, and the state count
        // adds up every round.
        bool lowerBound = false;
        // Set from another thread to end the search early ("unknown"); read every few
        // hundred states.
        const std::atomic<bool>* stop = nullptr;
    };

    enum class Status { Solved, Unsolvable, Unknown, Unsupported };

    struct Move {
        int from, to;
        bool operator==(const Move&) const = default;
    };

    struct Result {
        Status status = Status::Unknown;
        int minMoves = -1;
        uint64_t states = 0;
        double ms = 0;
        std::vector<Move> path;  // real tree numbers, in order
        std::string problem;     // why a board is Unsupported
    };

    static Result Solve(const BoardModel& start, const Options& options);
    static Result Solve(const BoardModel& start) { return Solve(start, Options{}); }

    static const char* StatusName(Status s);
};

}  // namespace rm
