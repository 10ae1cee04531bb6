#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "play/BoardModel.h"
#include "play/StateCodec.h"
#include "play/StateKey.h"

namespace rm {

// The solver's moves worked out on the key's records alone: each state's tops, movable birds
// and landing perches are read once, a move changes two records (then the booms' counts, the
// loop trees' turns and the booms' checks change the others), and the child's key is packed
// from the parent's records. No board is decoded or copied. The moves and their order are
// BoardModel's, so the search meets the same states in the same order as one over boards.
class RecordSearch {
  public:
    RecordSearch(const BoardModel& start, const StateCodec& codec);

    // What one state offers: its records and, per slot, what can leave and land. `moving`
    // and `need` are kinds (every boom is kind kBoomKind); `raw` is the value that leaves.
    struct State {
        std::array<uint32_t, BoardModel::kMaxTrees> rec{};
        std::array<uint8_t, BoardModel::kMaxTrees> top{}, moving{}, raw{}, land{}, need{},
            complete{};
        int completeCount = 0;
    };

    void Read(const StateKey& key, State& st) const {
        int pos = 0;
        st.completeCount = hiddenComplete_;
        for (int s = 0; s < n_; ++s) {
            uint32_t r = all16_ ? static_cast<uint32_t>(key.w[s >> 2] >> (16 * (s & 3))) & 0xFFFFu
                                : StateCodec::Get(key, pos, width_[s]);
            st.rec[s] = r;
            uint32_t info = Info(r, s);
            uint32_t top = info & 7u, raw = (info >> 3) & 15u, need = (info >> 10) & 15u;
            uint32_t moving = raw;
            if (hasBooms_) {
                // A boom leaves only a tree whose own count has steps left.
                if (raw >= kBoomKind)
                    moving = own_[s] && (r >> (4 * perches_[s])) > 0 ? kBoomKind : 0;
                need = std::min(need, kBoomKind);
            }
            st.top[s] = static_cast<uint8_t>(top);
            st.raw[s] = static_cast<uint8_t>(raw);
            st.moving[s] = static_cast<uint8_t>(moving);
            st.land[s] = static_cast<uint8_t>((info >> 7) & 7u);
            st.need[s] = static_cast<uint8_t>(need);
            st.complete[s] = static_cast<uint8_t>((info >> 14) & 1u);
            st.completeCount += st.complete[s];
        }
    }

    // Calls visit(won, key) for every move of the state at `depth`, in BoardModel's order,
    // leaving out moves that lose; stops when visit returns false. Moves whose child is
    // certainly the same board as an earlier move's (with interchangeable trees in the same
    // state: a later source or target equal to an earlier one) are skipped: their keys would
    // only be found again.
    template <class Visit>
    void Moves(const State& st, int depth, Visit&& visit) const {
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
        // Booms that explode badly at the next check if nothing good comes first.
        uint32_t spent = 0;
        for (int i = 0; i < boomCount_; ++i)
            if (startSteps_[i] - (depth + 1) < 1) spent |= 1u << i;
        for (int a = 0; a < n_; ++a) {
            int f = order_[a];
            uint32_t kind = st.moving[f];
            if (!kind || earlierTwin[a]) continue;
            uint32_t targets = (any | ofKind[kind]) & ~(1u << a);
            if (!targets) continue;
            const uint32_t bird = st.raw[f];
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
                if (general_) {
                    StateKey key;
                    if (!Settle(st, f, from, t, to, spent, key)) continue;  // a boom went off
                    if (!visit(false, key)) return;
                    continue;
                }
                if (!visit(false,
                           hasLoops_ ? PackTurned(st, f, from, t, to) : Pack(st, f, from, t, to)))
                    return;
            }
        }
    }

  private:
    // Every boom is one kind for landing; the record values 11..15 tell the booms apart.
    static constexpr uint32_t kBoomKind = 11;

    static uint32_t Nib(uint32_t r, int perch) { return (r >> (4 * (perch - 1))) & 15u; }
    static bool Complete(uint32_t r, int perches);
    static uint32_t Describe(uint32_t r, int p, bool teng);
    static const uint32_t* Table16();

    // What a record offers, packed: top perch (bits 0-2), the value that can leave (3-6),
    // the perch a value can land on (7-9), the value it must be (10-13; 0 any) and whether
    // the tree is complete (bit 14). An own count above the perches is not looked at.
    uint32_t Info(uint32_t r, int s) const {
        if (perches_[s] == 4) return table16_[(teng_[s] ? 1u << 16 : 0u) | (r & 0xFFFFu)];
        return Describe(r, perches_[s], teng_[s]);
    }

    // A loop tree's turn on its record: the perches up to the top one move down one, the
    // bottom one comes back on top (BoardRules::LoopTurn; empty perches are 0). Booms turn
    // with the birds; an own count above the perches stays.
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

    // The child's key: the parent's records with f's and t's replaced, each group of
    // interchangeable trees kept in ascending order (the records come sorted already, so
    // the new values are merged in), packed as StateCodec::Encode packs them.
    StateKey Pack(const State& st, int f, uint32_t from, int t, uint32_t to) const;
    // Pack for records of 16 bits (trees of four perches): they fill the key's words a
    // quarter each, as Put lays them out on a little-endian machine.
    StateKey Pack16(const State& st, int f, uint32_t from, int t, uint32_t to) const;
    // The child's key when loop trees turn after every move: every loop record changes, so
    // the groups they are in are sorted again.
    StateKey PackTurned(const State& st, int f, uint32_t from, int t, uint32_t to) const;
    // The rest of a move on a board with booms or own counts, as BoardModel::ApplyMove does
    // it after the landing: the own counts of trees that held a boom go down, loop trees
    // turn, the booms are checked (`spent`: those out of steps). False when one explodes
    // badly; otherwise the child's key.
    bool Settle(const State& st, int f, uint32_t from, int t, uint32_t to, uint32_t spent,
                StateKey& key) const;
    // Packs records, sorting each group first when the codec is canonical.
    StateKey PackSorted(std::array<uint32_t, BoardModel::kMaxTrees>& rec) const;

    const StateCodec& codec_;
    int n_ = 0, need_ = 1, hiddenComplete_ = 0;
    std::array<int, BoardModel::kMaxTrees> perches_{}, width_{}, order_{}, position_{};
    std::array<uint32_t, BoardModel::kMaxTrees> perchMask_{};
    std::array<bool, BoardModel::kMaxTrees> teng_{}, loop_{}, own_{};
    bool all16_ = true;
    bool hasLoops_ = false;
    bool hasBooms_ = false;
    bool general_ = false;  // booms or own counts: every move takes Settle
    int boomCount_ = 0;
    int checks_ = 1;  // boom checks after each move: one per loop tree, at least one
    std::array<int, StateCodec::kMaxBooms> startSteps_{};
    const uint32_t* table16_ = nullptr;
    std::array<std::pair<int, int>, BoardModel::kMaxTrees> group_{};
};

}  // namespace rm
