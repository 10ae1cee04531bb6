#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "play/BoardModel.h"
#include "play/Solver.h"

namespace rm {

// The hint's search on a worker thread: one at a time, from a copy of the board, so the
// main loop never waits and the worker never sees a scene object. The board it searched
// comes back with the answer, for the caller to check against the board as it is then.
class HintSearch {
  public:
    struct Answer {
        BoardModel board;  // the board searched
        int epoch = 0;     // the caller's tag for that board (its play epoch)
        Solver::Status status = Solver::Status::Unknown;
        std::optional<Solver::Move> move;  // the first move of a shortest solution
        int minMoves = -1;
        uint64_t states = 0;
        double ms = 0;
    };

    HintSearch() = default;
    HintSearch(const HintSearch&) = delete;
    HintSearch& operator=(const HintSearch&) = delete;
    // Stops a search still running and waits for its thread (it stops within a few
    // hundred states).
    ~HintSearch();

    // The options of the hint's bounded search (Run also races a plain one beside it).
    static Solver::Options SolverOptions();

    // Starts a search from `board`; false (nothing started) while one is running or when
    // no thread can be had.
    bool Start(const BoardModel& board, int epoch);
    bool Running() const;
    // The answer of the finished search, once; empty while it runs or when none was asked.
    std::optional<Answer> Take();
    // Stops the running search, if any; its answer is thrown away.
    void Cancel();

    // Whether two boards are the same position: codes, tree counts, shown trees, booms.
    static bool SameBoard(const BoardModel& a, const BoardModel& b);

    // The search itself, from the calling thread (the worker runs this; it joins a helper
    // thread of its own before it returns). Setting `stop` from another thread ends it
    // early with status Unknown; the search sets it too, to end its helper.
    static Answer Run(const BoardModel& board, int epoch, std::atomic<bool>& stop);

  private:
    // What the worker and the owner share; the worker holds it too, so neither outlives it.
    struct Shared {
        std::mutex mutex;
        std::optional<Answer> answer;
        std::atomic<bool> done{false};
        std::atomic<bool> stop{false};
    };
    void Join();

    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace rm
