/*
 * Finds the fewest moves that win a board by searching breadth-first over packed states.
 * StateCodec turns boards into keys, and StateSet keeps each key once with the index of the state
 * it came from, so it serves as the visited set and as the queue. When a win is found and the path
 * is wanted, the parent links are followed back and the moves replayed.
 */
#include "tools/levelcheck/Solver.h"

#include <chrono>

#include "tools/levelcheck/StateCodec.h"
#include "tools/levelcheck/StateSet.h"

namespace rm {
namespace {

using Clock = std::chrono::steady_clock;

// Replays the chain of keys from the start on the real board to name the moves.
std::vector<Solver::Move> RebuildPath(const BoardModel& start, const StateCodec& codec,
                                      const StateSet& set, uint32_t last) {
    std::vector<uint32_t> chain;
    for (uint32_t i = last; i != StateSet::kNoParent; i = set.Parent(i))
        chain.push_back(i);
    std::vector<Solver::Move> path;
    BoardModel board = start;
    int n = board.TreeCount();
    // chain.back() is the start itself.
    for (size_t c = chain.size() - 1; c-- > 0;) {
        // Keys do not record moves, so pairs of trees are tried until one gives the wanted key.
        // With merged trees the replayed board may hold like trees in another order than the
        // stored state, yet its moves use real tree numbers from the start.
        const StateKey& want = set.Key(chain[c]);
        bool found = false;
        for (int f = 0; f < n && !found; ++f)
            for (int t = 0; t < n && !found; ++t) {
                BoardModel next = board;
                if (next.ApplyMove(f, t) != BoardModel::Outcome::Played) continue;
                if (codec.Encode(next) == want) {
                    path.push_back({f, t});
                    board = next;
                    found = true;
                }
            }
        if (!found) return {};
    }
    // A winning board is not stored: the chain ends one move earlier, and the last move is looked
    // for by its outcome.
    for (int f = 0; f < n; ++f)
        for (int t = 0; t < n; ++t) {
            BoardModel next = board;
            if (next.ApplyMove(f, t) == BoardModel::Outcome::Won) {
                path.push_back({f, t});
                return path;
            }
        }
    return {};
}

}  // namespace

const char* Solver::StatusName(Status s) {
    switch (s) {
        case Status::Solved:
            return "solved";
        case Status::Unsolvable:
            return "unsolvable";
        case Status::Unknown:
            return "unknown";
        case Status::Unsupported:
            return "unsupported";
    }
    return "?";
}

Solver::Result Solver::Solve(const BoardModel& start, const Options& options) {
    auto t0 = Clock::now();
    Result r;
    auto finish = [&](Status s) {
        r.status = s;
        r.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        return r;
    };
    StateCodec codec(start, options.canonical);
    if (!codec.Problem().empty()) {
        r.problem = codec.Problem();
        return finish(Status::Unsupported);
    }
    // The loop below notices a win after a move, so a board that starts complete is answered here
    // with 0 moves.
    if (start.CompleteCount() >= start.Need()) {
        r.minMoves = 0;
        r.states = 1;
        return finish(Status::Solved);
    }

    std::vector<int> shown;
    for (int t = 0; t < start.TreeCount(); ++t)
        if (start.TreeAt(t).shown) shown.push_back(t);

    StateSet set;
    set.Insert(codec.Encode(start), StateSet::kNoParent);
    BoardModel cur = start, child;
    size_t begin = 0, end = 1;
    // Indexes begin to end are the boards first reached after depth moves. If the start adds three
    // boards, the next layer is 1 to 4 with the end excluded.
    for (int depth = 0; begin < end; ++depth) {
        for (size_t i = begin; i < end; ++i) {
            codec.Decode(set.Key(i), depth, cur);
            for (int f : shown)
                for (int t : shown) {
                    if (cur.MoveTarget(f, t) == 0) continue;
                    child = cur;
                    BoardModel::Outcome o = child.ApplyMove(f, t);
                    if (o == BoardModel::Outcome::Lost) continue;
                    if (o == BoardModel::Outcome::Won) {
                        // Shorter plays were tried in earlier layers, so the first win is a
                        // shortest one: found at depth 0, it takes 1 move.
                        r.minMoves = depth + 1;
                        r.states = set.Size();
                        if (options.wantPath)
                            r.path = RebuildPath(start, codec, set, static_cast<uint32_t>(i));
                        return finish(Status::Solved);
                    }
                    // Stopping at the limit leaves boards untried, so the answer is unknown and
                    // not unsolvable.
                    if (set.Insert(codec.Encode(child), static_cast<uint32_t>(i)) &&
                        set.Size() >= options.maxStates) {
                        r.states = set.Size();
                        return finish(Status::Unknown);
                    }
                }
        }
        begin = end;
        end = set.Size();
    }
    r.states = set.Size();
    return finish(Status::Unsolvable);
}

}  // namespace rm
