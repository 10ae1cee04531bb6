#include "play/Solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "engine/core/ParallelFor.h"
#include "play/MovesLowerBound.h"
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

// Boards without booms are searched on the key's records alone: each state's tops, movable
// birds and landing perches are worked out once, a move changes two records (and turns the
// loop trees' records), and the child's key is packed from the parent's records. The order of
// states and moves is the general search's, so results are identical.
class PlainSearch {
  public:
    static bool Applies(const BoardModel& start, const StateCodec& codec) {
        if (codec.BoomCount() > 0 || !start.Booms().empty()) return false;
        for (const auto& s : codec.Slots())
            if (s.ownCount) return false;
        return true;
    }

    PlainSearch(const BoardModel& start, const StateCodec& codec) : codec_(codec) {
        const auto& slots = codec.Slots();
        n_ = static_cast<int>(slots.size());
        for (int s = 0; s < n_; ++s) {
            perches_[s] = slots[s].perches;
            width_[s] = StateCodec::Width(slots[s].perches, false);
            teng_[s] = start.TreeAt(slots[s].tree).leafType == LeafType::teng;
            loop_[s] = start.TreeAt(slots[s].tree).leafType == LeafType::loop;
            hasLoops_ = hasLoops_ || loop_[s];
            all16_ = all16_ && width_[s] == 16;
            order_[s] = s;
        }
        for (const auto& [b, e] : codec.Groups())
            for (int s = b; s < e; ++s)
                group_[s] = {b, e};
        // Moves are tried in tree order, as the general search tries them.
        std::sort(order_.begin(), order_.begin() + n_,
                  [&](int a, int b) { return slots[a].tree < slots[b].tree; });
        for (int a = 0; a < n_; ++a)
            position_[order_[a]] = a;
        if (all16_) table16_ = Table16();
        std::vector<bool> isSlot(BoardModel::kMaxTrees, false);
        for (const auto& sl : slots)
            isSlot[sl.tree] = true;
        for (int t = 0; t < start.TreeCount(); ++t)
            if (!isSlot[t] && BoardRules::IsComplete(start.TreeAt(t).codes)) ++hiddenComplete_;
        need_ = start.Need();
    }

    // What one state offers: its records and, per slot, what can leave and land.
    struct State {
        std::array<uint32_t, BoardModel::kMaxTrees> rec{};
        std::array<uint8_t, BoardModel::kMaxTrees> top{}, moving{}, land{}, need{}, complete{};
        int completeCount = 0;
    };

    // What a record offers, packed: top perch (bits 0-2), the bird that can leave (3-6), the
    // perch a bird can land on (7-9), the kind it must be (10-13; 0 any) and whether the tree
    // is complete (bit 14).
    static uint32_t Describe(uint32_t r, int p, bool teng) {
        int low = teng ? 2 : 1, top = 0;
        for (int k = p; k >= low && !top; --k)
            if (Nib(r, k)) top = k;
        uint32_t moving = top ? Nib(r, top) : 0;
        int land = 0;
        uint32_t need = 0;
        if (top == 0) {
            if (teng) {
                // Onto a bare vine tree only the vine bird's kind, on perch 2.
                need = Nib(r, 1);
                land = p >= 2 && need != 0 ? 2 : 0;
            } else {
                land = p >= 1 ? 1 : 0;
            }
        } else if (Nib(r, p) == 0) {  // not full: the lowest empty perch, onto its kind
            need = Nib(r, top);
            for (int k = low; k <= p && !land; ++k)
                if (!Nib(r, k)) land = k;
        }
        return static_cast<uint32_t>(top) | moving << 3 | static_cast<uint32_t>(land) << 7 |
               need << 10 | (Complete(r, p) ? 1u : 0u) << 14;
    }

    uint32_t Info(uint32_t r, int s) const {
        if (table16_) return table16_[(teng_[s] ? 1u << 16 : 0u) | r];
        return Describe(r, perches_[s], teng_[s]);
    }

    // Every record of a tree of four perches described once per run (512 KB).
    static const uint32_t* Table16() {
        static const std::vector<uint32_t> table = [] {
            std::vector<uint32_t> t(2u << 16);
            for (uint32_t v = 0; v < (1u << 16); ++v) {
                t[v] = Describe(v, 4, false);
                t[(1u << 16) | v] = Describe(v, 4, true);
            }
            return t;
        }();
        return table.data();
    }

    void Read(const StateKey& key, State& st) const {
        int pos = 0;
        st.completeCount = hiddenComplete_;
        for (int s = 0; s < n_; ++s) {
            uint32_t r = all16_ ? static_cast<uint32_t>(key.w[s >> 2] >> (16 * (s & 3))) & 0xFFFFu
                                : StateCodec::Get(key, pos, width_[s]);
            st.rec[s] = r;
            uint32_t info = Info(r, s);
            st.top[s] = static_cast<uint8_t>(info & 7u);
            st.moving[s] = static_cast<uint8_t>((info >> 3) & 15u);
            st.land[s] = static_cast<uint8_t>((info >> 7) & 7u);
            st.need[s] = static_cast<uint8_t>((info >> 10) & 15u);
            st.complete[s] = static_cast<uint8_t>((info >> 14) & 1u);
            st.completeCount += st.complete[s];
        }
    }

    // Calls visit(won, key) for every move of the state, in the general search's order;
    // stops when visit returns false. Moves whose child is certainly the same board as an
    // earlier move's (with interchangeable trees in the same state: a later source or
    // target equal to an earlier one) are skipped: their keys would only be found again.
    template <class Visit>
    void Moves(const State& st, Visit&& visit) const {
        // Bit i stands for the tree at position i of the move order.
        uint32_t any = 0;
        std::array<uint32_t, 16> ofKind{};
        std::array<uint32_t, BoardModel::kMaxTrees> earlierTwin{};
        for (int a = 0; a < n_; ++a) {
            int s = order_[a];
            if (st.land[s]) {
                if (st.need[s])
                    ofKind[st.need[s]] |= 1u << a;
                else
                    any |= 1u << a;
            }
        }
        if (codec_.Canonical())
            // Equal records of one group sit side by side (keys keep them sorted).
            for (int s = 1; s < n_; ++s) {
                if (group_[s] != group_[s - 1] || st.rec[s] != st.rec[s - 1]) continue;
                for (int e = s - 1; e >= group_[s].first && st.rec[e] == st.rec[s]; --e) {
                    int ps = position_[s], pe = position_[e];
                    if (pe < ps)
                        earlierTwin[ps] |= 1u << pe;
                    else
                        earlierTwin[pe] |= 1u << ps;
                }
            }
        for (int a = 0; a < n_; ++a) {
            int f = order_[a];
            uint32_t bird = st.moving[f];
            if (!bird || earlierTwin[a]) continue;
            uint32_t targets = (any | ofKind[bird]) & ~(1u << a);
            if (!targets) continue;
            uint32_t from = st.rec[f] & ~(15u << (4 * (st.top[f] - 1)));
            const int fromComplete = static_cast<int>(Info(from, f) >> 14);
            for (; targets; targets &= targets - 1) {
                int b = std::countr_zero(targets);
                if (earlierTwin[b] & ~(1u << a)) continue;
                int t = order_[b];
                uint32_t to = st.rec[t] | (bird << (4 * (st.land[t] - 1)));
                int complete = st.completeCount - st.complete[f] - st.complete[t] + fromComplete +
                               static_cast<int>(Info(to, t) >> 14);
                if (complete >= need_) {
                    if (!visit(true, StateKey{})) return;
                    continue;
                }
                if (!visit(false,
                           hasLoops_ ? PackTurned(st, f, from, t, to) : Pack(st, f, from, t, to)))
                    return;
            }
        }
    }

  private:
    static uint32_t Nib(uint32_t r, int perch) { return (r >> (4 * (perch - 1))) & 15u; }
    static bool Complete(uint32_t r, int perches) {
        if (perches < 2) return false;
        uint32_t first = r & 15u;
        if (first < 1 || first > 10) return false;
        for (int k = 2; k <= perches; ++k)
            if (Nib(r, k) != first) return false;
        return true;
    }

    // The child's key: the parent's records with f's and t's replaced, each group of
    // interchangeable trees kept in ascending order (the records come sorted already, so
    // the new values are merged in), packed as StateCodec::Encode packs them.
    StateKey Pack(const State& st, int f, uint32_t from, int t, uint32_t to) const {
        if (all16_ && std::endian::native == std::endian::little) return Pack16(st, f, from, t, to);
        StateKey key;
        int pos = 0;
        auto put = [&](uint32_t v, int width) { StateCodec::Put(key, pos, v, width); };
        if (!codec_.Canonical()) {
            for (int s = 0; s < n_; ++s)
                put(s == f ? from : s == t ? to : st.rec[s], width_[s]);
            return key;
        }
        for (const auto& [b, e] : codec_.Groups()) {
            const int width = width_[b];
            uint32_t add[2];
            int adds = 0;
            if (f >= b && f < e) add[adds++] = from;
            if (t >= b && t < e) add[adds++] = to;
            if (adds == 2 && add[0] > add[1]) std::swap(add[0], add[1]);
            int next = 0;
            for (int s = b; s < e; ++s) {
                if (s == f || s == t) continue;
                const uint32_t v = st.rec[s];
                while (next < adds && add[next] <= v)
                    put(add[next++], width);
                put(v, width);
            }
            while (next < adds)
                put(add[next++], width);
        }
        return key;
    }

    // Pack for records of 16 bits (trees of four perches): they fill the key's words a
    // quarter each, as Put lays them out on a little-endian machine.
    StateKey Pack16(const State& st, int f, uint32_t from, int t, uint32_t to) const {
        std::array<uint16_t, 16> out{};
        int k = 0;
        if (!codec_.Canonical()) {
            for (int s = 0; s < n_; ++s)
                out[s] = static_cast<uint16_t>(s == f ? from : s == t ? to : st.rec[s]);
        } else {
            for (const auto& [b, e] : codec_.Groups()) {
                uint32_t add[2];
                int adds = 0;
                if (f >= b && f < e) add[adds++] = from;
                if (t >= b && t < e) add[adds++] = to;
                if (adds == 2 && add[0] > add[1]) std::swap(add[0], add[1]);
                int next = 0;
                for (int s = b; s < e; ++s) {
                    if (s == f || s == t) continue;
                    const uint32_t v = st.rec[s];
                    while (next < adds && add[next] <= v)
                        out[k++] = static_cast<uint16_t>(add[next++]);
                    out[k++] = static_cast<uint16_t>(v);
                }
                while (next < adds)
                    out[k++] = static_cast<uint16_t>(add[next++]);
            }
        }
        StateKey key;
        std::memcpy(key.w.data(), out.data(), sizeof out);
        return key;
    }

    // A loop tree's turn on its record: the perches up to the top one move down one, the
    // bottom one comes back on top (BoardRules::LoopTurn; empty perches are 0).
    static uint32_t Turn(uint32_t r, int perches) {
        int l = 0;
        for (int k = perches; k >= 1 && !l; --k)
            if (Nib(r, k)) l = k;
        if (l < 1) return r;
        uint32_t mask = (1u << (4 * l)) - 1;  // l is at most 4
        uint32_t low = r & mask;
        uint32_t turned = (low >> 4) | ((low & 15u) << (4 * (l - 1)));
        return (r & ~mask) | turned;
    }

    // The child's key when loop trees turn after every move: every loop record changes, so
    // the groups they are in are sorted again.
    StateKey PackTurned(const State& st, int f, uint32_t from, int t, uint32_t to) const {
        std::array<uint32_t, BoardModel::kMaxTrees> rec = st.rec;
        rec[f] = from;
        rec[t] = to;
        for (int s = 0; s < n_; ++s)
            if (loop_[s]) rec[s] = Turn(rec[s], perches_[s]);
        StateKey key;
        int pos = 0;
        for (const auto& [b, e] : codec_.Groups()) {
            if (codec_.Canonical())
                for (int i = b + 1; i < e; ++i)
                    for (int j = i; j > b && rec[j - 1] > rec[j]; --j)
                        std::swap(rec[j - 1], rec[j]);
            for (int s = b; s < e; ++s)
                StateCodec::Put(key, pos, rec[s], width_[s]);
        }
        return key;
    }

    const StateCodec& codec_;
    int n_ = 0, need_ = 1, hiddenComplete_ = 0;
    std::array<int, BoardModel::kMaxTrees> perches_{}, width_{}, order_{}, position_{};
    std::array<bool, BoardModel::kMaxTrees> teng_{};
    bool all16_ = true;
    bool hasLoops_ = false;
    std::array<bool, BoardModel::kMaxTrees> loop_{};
    const uint32_t* table16_ = nullptr;
    std::array<std::pair<int, int>, BoardModel::kMaxTrees> group_{};
};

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
    if (start.CompleteCount() >= start.Need()) {
        r.minMoves = 0;
        r.states = 1;
        return finish(Status::Solved);
    }

    std::vector<int> shown;
    for (int t = 0; t < start.TreeCount(); ++t)
        if (start.TreeAt(t).shown) shown.push_back(t);
    const bool plain = options.recordSearch && PlainSearch::Applies(start, codec);
    std::optional<PlainSearch> search;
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
    auto expand = [&](size_t i, int depth, const StateKey& key, auto&& sink, PlainSearch::State& st,
                      BoardModel& cur, BoardModel& child) {
        const auto parent = static_cast<uint32_t>(i);
        if (plain) {
            search->Read(key, st);
            bool go = true;
            search->Moves(st, [&](bool won, const StateKey& k) {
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
                    // A state's children at a time, their table entries asked for first.
                    PlainSearch::State st;
                    std::vector<Child>& batch = chunks.empty() ? chunks.emplace_back() : chunks[0];
                    auto keep = [&](const Child& c) {
                        batch.push_back(c);
                        return true;
                    };
                    for (size_t i = from; i < to; ++i) {
                        if ((i & 255) == 0 && stopped()) return finish(Status::Unknown);
                        if (!within(i, depth, next)) continue;
                        batch.clear();
                        expand(i, depth, set.Key(i), keep, st, cur, child);
                        for (const Child& c : batch)
                            if (!c.won) set.Prefetch(c.hash);
                        for (const Child& c : batch)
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
                    PlainSearch::State st;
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
