#include "play/Solver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/ParallelFor.h"
#include "play/MovesLowerBound.h"
#include "play/RecordSearch.h"
#include "play/StateCodec.h"
#include "play/StateSet.h"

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

constexpr int kNone = -100;  // no code: nothing can leave, or nothing may land

// One child met while expanding a wave: its key and hash, the state it came from, and
// whether the move wins (then there is no key).
struct Child {
    StateKey key;
    uint64_t hash;
    uint32_t parent;
    bool won;
};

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
    if (start.IsWon()) {
        r.minMoves = 0;
        r.states = 1;
        return finish(Status::Solved);
    }

    std::vector<int> shown;
    for (int t = 0; t < start.TreeCount(); ++t)
        if (start.TreeAt(t).shown) shown.push_back(t);
    const bool plain = options.recordSearch;
    std::optional<RecordSearch> search;
    if (plain) search.emplace(start, codec);

    StateSet set;
    // With the lower bound: breadth first again under a rising limit on depth plus bound,
    // each round from the fewest moves the rounds before ruled out.
    std::optional<MovesLowerBound> lower;
    int limit = 0;
    if (options.lowerBound) {
        lower.emplace(start, codec);
        limit = lower->Of(codec.Encode(start), 0);
        if (limit >= MovesLowerBound::kNever) {
            r.states = 1;
            return finish(Status::Unsolvable);
        }
    }
    uint64_t earlier = 0;  // states of the rounds before

    // Hands the children of state i to sink(child), in move order, up to the first winning
    // move or until sink returns false; false then.
    auto expand = [&](size_t i, int depth, const StateKey& key, auto&& sink,
                      RecordSearch::State& st, BoardModel& cur, BoardModel& child) {
        const auto parent = static_cast<uint32_t>(i);
        if (plain) {
            search->Read(key, st);
            bool go = true;
            search->Moves(st, depth, [&](bool won, const StateKey& k) {
                go = sink(Child{k, won ? 0 : k.Hash(), parent, won}) && !won;
                return go;
            });
            return go;
        }
        codec.Decode(key, depth, cur);
        // What each tree offers, once per state (BoardModel::MoveTarget's rules): the code
        // that can leave it, and what may land on it.
        std::array<int, BoardModel::kMaxTrees> leaving{}, need{};
        std::array<bool, BoardModel::kMaxTrees> lands{}, anyKind{};
        for (int t : shown) {
            const BoardModel::Tree& tree = cur.TreeAt(t);
            const auto& c = tree.codes;
            int top = BoardRules::TopPerch(c, tree.leafType);
            leaving[t] = top == 0 || (c[top - 1] == BoardRules::kBoom && tree.boomStep <= 0)
                             ? kNone
                             : c[top - 1];
            int perch = 0;
            anyKind[t] = false;
            if (top == 0) {
                if (tree.leafType == LeafType::teng) {
                    need[t] = c[0] >= 0 ? c[0] : kNone;  // the vine bird's kind, on perch 2
                    perch = 2;
                } else {
                    anyKind[t] = true;
                    perch = 1;
                }
            } else if (!BoardRules::IsFull(c)) {
                need[t] = c[top - 1];
                perch = BoardRules::FirstFreePerch(c, tree.leafType);
            }
            lands[t] = perch > 0 && c[perch - 1] == BoardRules::kEmpty;
        }
        for (int f : shown)
            for (int t : shown) {
                if (f == t || leaving[f] == kNone || !lands[t] ||
                    (!anyKind[t] && need[t] != leaving[f]))
                    continue;
                child = cur;
                BoardModel::Outcome o = child.ApplyMove(f, t);
                if (o == BoardModel::Outcome::Lost) continue;
                if (o == BoardModel::Outcome::Won) {
                    sink(Child{StateKey{}, 0, parent, true});
                    return false;
                }
                StateKey k = codec.Encode(child);
                if (!sink(Child{k, k.Hash(), parent, false})) return false;
            }
        return true;
    };

    const unsigned threads = options.threads > 0
                                 ? static_cast<unsigned>(options.threads)
                                 : std::max(1u, std::thread::hardware_concurrency());
    auto stopped = [&] {
        if (!options.stop || !options.stop->load(std::memory_order_relaxed)) return false;
        r.states = set.Size();
        return true;
    };
    constexpr size_t kBlock = 65536;  // states expanded before their children are merged
    std::vector<std::vector<Child>> chunks;
    BoardModel cur = start, child;
    for (;;) {
        set = StateSet();
        set.Insert(codec.Encode(start), StateSet::kNoParent);
        // The smallest depth plus bound of a state left unexpanded this round.
        int next = MovesLowerBound::kNever;
        // False for a state that cannot win within the limit; it is left unexpanded.
        auto within = [&](size_t i, int depth, int& smallest) {
            if (!lower) return true;
            int f = depth + lower->Of(set.Key(i), depth);
            if (f <= limit) return true;
            smallest = std::min(smallest, f);
            return false;
        };
        size_t begin = 0, end = 1;
        for (int depth = 0; begin < end; ++depth) {
            for (size_t from = begin; from < end; from += kBlock) {
                const size_t to = std::min(end, from + kBlock);
                const size_t n = to - from;
                const size_t parts = threads > 1 && n >= std::max<size_t>(options.splitFrom, 2)
                                         ? std::min<size_t>(threads, std::max<size_t>(n / 1024, 2))
                                         : 1;
                // A child goes into the set in the order one thread meets them: the same
                // states, parents and counts whatever the number of threads. False: stop.
                auto merge = [&](const Child& c) {
                    if (c.won) {
                        r.minMoves = depth + 1;
                        r.states = earlier + set.Size();
                        if (options.wantPath) r.path = RebuildPath(start, codec, set, c.parent);
                        r.status = Status::Solved;
                        return false;
                    }
                    if (set.Insert(c.key, c.hash, c.parent) &&
                        earlier + set.Size() >= options.maxStates) {
                        r.states = earlier + set.Size();
                        r.status = Status::Unknown;
                        return false;
                    }
                    return true;
                };
                if (parts == 1) {
                    // A state's children at a time, merged two states later: meanwhile
                    // their table entries, then the keys those point to, are fetched. The
                    // set only grows past the wave being expanded, so the order of merges
                    // (and all that follows from it) is the same as merging at once.
                    RecordSearch::State st;
                    if (chunks.size() < 3) chunks.resize(3);
                    for (size_t i = from; i < to + 2; ++i) {
                        if (i < to) {
                            std::vector<Child>& batch = chunks[i % 3];
                            batch.clear();
                            if ((i & 255) == 0 && stopped()) return finish(Status::Unknown);
                            if (within(i, depth, next)) {
                                auto keep = [&](const Child& c) {
                                    batch.push_back(c);
                                    return true;
                                };
                                expand(i, depth, set.Key(i), keep, st, cur, child);
                                for (const Child& c : batch)
                                    if (!c.won) set.Prefetch(c.hash);
                            }
                        }
                        if (i >= from + 1 && i - 1 < to)
                            for (const Child& c : chunks[(i - 1) % 3])
                                if (!c.won) set.PrefetchKey(c.hash);
                        if (i >= from + 2)
                            for (const Child& c : chunks[(i - 2) % 3])
                                if (!merge(c)) return finish(r.status);
                    }
                    continue;
                }
                if (stopped()) return finish(Status::Unknown);
                if (chunks.size() < parts) chunks.resize(parts);
                std::vector<int> nexts(parts, MovesLowerBound::kNever);
                // Each part expands its own range of the wave into a list and stops at its
                // first winning move, where the merge stops too.
                ParallelFor(parts, threads, [&](size_t p) {
                    std::vector<Child>& out = chunks[p];
                    out.clear();
                    RecordSearch::State st;
                    BoardModel pcur = start, pchild;
                    auto keep = [&](const Child& c) {
                        out.push_back(c);
                        return true;
                    };
                    const size_t e = from + n * (p + 1) / parts;
                    for (size_t i = from + n * p / parts; i < e; ++i) {
                        if (!within(i, depth, nexts[p])) continue;
                        if (!expand(i, depth, set.Key(i), keep, st, pcur, pchild)) break;
                    }
                });
                for (int f : nexts)
                    next = std::min(next, f);
                for (size_t p = 0; p < parts; ++p) {
                    const std::vector<Child>& part = chunks[p];
                    for (size_t j = 0; j < part.size(); ++j) {
                        if (j + 8 < part.size()) set.Prefetch(part[j + 8].hash);
                        if (!merge(part[j])) return finish(r.status);
                    }
                }
            }
            begin = end;
            end = set.Size();
        }
        // Nothing was left out for the limit: every board that can still win was searched.
        if (next >= MovesLowerBound::kNever) {
            r.states = earlier + set.Size();
            return finish(Status::Unsolvable);
        }
        earlier += set.Size();
        limit = next;
    }
}

}  // namespace rm
