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
        // With booms: the records after the move's count-down of own counts (the same for
        // every move of the state), and the slots whose count went down.
        std::array<uint32_t, BoardModel::kMaxTrees> next{};
        uint32_t counted = 0;
        uint32_t present = 0;  // bit i: boom i is on the board (a move can only take it off)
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
        if (!general_) return;
        // A tree that holds a boom before the move loses a step of its own count (kept at
        // 0 and above, as the key keeps it).
        st.next = st.rec;
        st.counted = 0;
        st.present = 0;
        for (int s = 0; s < n_; ++s)
            for (uint32_t q = st.rec[s] & perchMask_[s]; q; q >>= 4)
                if ((q & 15u) >= kBoomKind) st.present |= 1u << ((q & 15u) - kBoomKind);
        for (int s = 0; s < n_; ++s) {
            if (!own_[s] || (st.rec[s] >> (4 * perches_[s])) == 0 ||
                !Booms(st.rec[s] & perchMask_[s]))
                continue;
            st.next[s] -= 1u << (4 * perches_[s]);
            st.counted |= 1u << s;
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
            const uint32_t topMask = ~(15u << (4 * (st.top[f] - 1)));
            uint32_t from = st.rec[f] & topMask;
            // A tree a bird has just left has an empty perch: it is not complete.
            const int left = st.completeCount - st.complete[f];
            for (; targets; targets &= targets - 1) {
                int b = std::countr_zero(targets);
                if (earlierTwin[b] & ~(1u << a)) continue;
                int t = order_[b];
                uint32_t to = st.rec[t] | (bird << (4 * (st.land[t] - 1)));
                // The tree landed on is complete when all its perches hold the bird's kind.
                int complete = left - st.complete[t] +
                               ((to & perchMask_[t]) == bird * ones_[t] && bird <= 10u);
                if (complete >= need_) {
                    if (!visit(true, StateKey{})) return;
                    continue;
                }
                if (general_) {
                    StateKey key;
                    // Own counts sit above the perches: the landing leaves them alone.
                    if (!Settle(st, f, st.next[f] & topMask, t,
                                st.next[t] | (bird << (4 * (st.land[t] - 1))), spent, key))
                        continue;  // a boom went off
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
    // The top bit of each nibble of `perches` (a record's perches) that holds a boom (11..15:
    // 8 with 4, or 8 with 2 and 1).
    static uint32_t Booms(uint32_t perches) {
        return perches & (perches << 1 | (perches << 2 & perches << 3)) & 0x88888888u;
    }
    static bool Complete(uint32_t r, int perches);
    static uint32_t Describe(uint32_t r, int p, bool teng);
    static const uint16_t* Table16();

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
    // Packs records that are in each group's order but for the slots of `dirty`, which are
    // merged into place when the codec is canonical.
    StateKey PackDirty(const std::array<uint32_t, BoardModel::kMaxTrees>& rec,
                       uint32_t dirty) const;
    // Packs records in key order as StateCodec::Encode does.
    StateKey PackOut(const std::array<uint32_t, BoardModel::kMaxTrees>& out) const;

    const StateCodec& codec_;
    int n_ = 0, need_ = 1, hiddenComplete_ = 0;
    std::array<int, BoardModel::kMaxTrees> perches_{}, width_{}, order_{}, position_{};
    std::array<int, BoardModel::kMaxTrees> bit_{};  // where each slot's record starts in a key
    std::array<uint32_t, BoardModel::kMaxTrees> perchMask_{};
    std::array<uint32_t, BoardModel::kMaxTrees> ones_{};  // 1 on each perch (0 with fewer than 2)
    std::array<bool, BoardModel::kMaxTrees> teng_{}, loop_{}, own_{};
    bool all16_ = true;
    bool hasLoops_ = false;
    bool hasBooms_ = false;
    bool general_ = false;  // booms or own counts: every move takes Settle
    int boomCount_ = 0;
    int checks_ = 1;  // boom checks after each move: one per loop tree, at least one
    std::array<int, StateCodec::kMaxBooms> startSteps_{};
    const uint16_t* table16_ = nullptr;
    std::array<std::pair<int, int>, BoardModel::kMaxTrees> group_{};
    uint32_t loopSlots_ = 0;
};

// The moves' work on the records, here to be inlined into the search.

inline StateKey RecordSearch::Pack(const State& st, int f, uint32_t from, int t,
                                   uint32_t to) const {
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

inline StateKey RecordSearch::Pack16(const State& st, int f, uint32_t from, int t,
                                     uint32_t to) const {
    std::array<uint16_t, 17> out{};
    if (!codec_.Canonical()) {
        for (int s = 0; s < n_; ++s)
            out[s] = static_cast<uint16_t>(s == f ? from : s == t ? to : st.rec[s]);
    } else {
        // Without branches on the records: each record that stays moves by the records
        // taken out before it and put in before it in its own group; the two put in go
        // after the records of their group that are smaller (and `to` after an equal
        // `from`). Equal records are alike, so the order among them does not matter.
        const int gf = group_[f].first, gt = group_[t].first;
        const bool same = gf == gt;
        int atFrom = gf + (same && to < from), atTo = gt + (same && from <= to);
        for (int s = 0; s < n_; ++s) {
            const uint32_t v = st.rec[s];
            const int g = group_[s].first;
            const bool inF = g == gf && s != f && s != t, inT = g == gt && s != f && s != t;
            atFrom += inF && v < from;
            atTo += inT && v < to;
            const int at =
                s - (inF && s > f) - (inT && s > t) + (inF && from <= v) + (inT && to <= v);
            // The records taken out go to a spare place past the key.
            out[s != f && s != t ? at : 16] = static_cast<uint16_t>(v);
        }
        out[atFrom] = static_cast<uint16_t>(from);
        out[atTo] = static_cast<uint16_t>(to);
    }
    StateKey key;
    std::memcpy(key.w.data(), out.data(), sizeof key.w);
    return key;
}

inline StateKey RecordSearch::PackTurned(const State& st, int f, uint32_t from, int t,
                                         uint32_t to) const {
    std::array<uint32_t, BoardModel::kMaxTrees> rec = st.rec;
    rec[f] = from;
    rec[t] = to;
    for (int s = 0; s < n_; ++s)
        if (loop_[s]) rec[s] = Turn(rec[s], perches_[s]);
    return PackDirty(rec, loopSlots_ | 1u << f | 1u << t);
}

inline StateKey RecordSearch::PackDirty(const std::array<uint32_t, BoardModel::kMaxTrees>& rec,
                                        uint32_t dirty) const {
    if (!codec_.Canonical()) return PackOut(rec);
    std::array<uint32_t, BoardModel::kMaxTrees> out;
    int k = 0;
    for (const auto& [b, e] : codec_.Groups()) {
        const uint32_t mine = dirty & ((1u << e) - (1u << b));
        if (!mine) {
            for (int s = b; s < e; ++s)
                out[k++] = rec[s];
            continue;
        }
        // The changed records sorted (there are few), then merged with the others, which
        // keep their order.
        std::array<uint32_t, BoardModel::kMaxTrees> add;
        int adds = 0;
        for (uint32_t m = mine; m; m &= m - 1) {
            uint32_t v = rec[std::countr_zero(m)];
            int j = adds++;
            for (; j > 0 && add[j - 1] > v; --j)
                add[j] = add[j - 1];
            add[j] = v;
        }
        int next = 0;
        for (int s = b; s < e; ++s) {
            if (mine >> s & 1u) continue;
            const uint32_t v = rec[s];
            while (next < adds && add[next] <= v)
                out[k++] = add[next++];
            out[k++] = v;
        }
        while (next < adds)
            out[k++] = add[next++];
    }
    return PackOut(out);
}

inline StateKey RecordSearch::PackOut(
    const std::array<uint32_t, BoardModel::kMaxTrees>& out) const {
    StateKey key;
    if (all16_ && std::endian::native == std::endian::little) {
        std::array<uint16_t, 16> w{};
        for (int s = 0; s < n_; ++s)
            w[s] = static_cast<uint16_t>(out[s]);
        std::memcpy(key.w.data(), w.data(), sizeof w);
        return key;
    }
    // As StateCodec::Put lays records out, without its branch: the part that spills into
    // the next word is shifted out to nothing when there is none.
    std::array<uint64_t, 5> w{};
    for (int s = 0; s < n_; ++s) {
        const uint64_t v = out[s];
        const int word = bit_[s] >> 6, off = bit_[s] & 63;
        w[word] |= v << off;
        w[word + 1] |= (v >> 1) >> (63 - off);
    }
    std::memcpy(key.w.data(), w.data(), sizeof key.w);
    return key;
}

inline bool RecordSearch::Settle(const State& st, int f, uint32_t from, int t, uint32_t to,
                                 uint32_t spent, StateKey& key) const {
    std::array<uint32_t, BoardModel::kMaxTrees> rec = st.next;
    rec[f] = from;
    rec[t] = to;
    uint32_t dirty = st.counted | 1u << f | 1u << t;
    if (hasLoops_) {
        for (int s = 0; s < n_; ++s)
            if (loop_[s]) rec[s] = Turn(rec[s], perches_[s]);
        dirty |= loopSlots_;
    }
    if (hasBooms_) {
        // The booms alone on perch 1 (they leave the board).
        uint32_t good = 0;
        std::array<int8_t, StateCodec::kMaxBooms> alone{};
        for (int s = 0; s < n_; ++s) {
            uint32_t r = (rec[s] & perchMask_[s]) - kBoomKind;
            if (r <= 15u - kBoomKind) {
                good |= 1u << r;
                alone[r] = static_cast<int8_t>(s);
            }
        }
        uint32_t present = st.present;
        // Each check goes through the booms in order: the first alone on perch 1 leaves and
        // ends the check; one out of steps before it explodes.
        for (int c = 0; c < checks_; ++c) {
            const uint32_t first = good & (~good + 1);
            if (present & spent & (first - 1)) return false;
            if (!first) continue;
            const int i = std::countr_zero(first);
            rec[alone[i]] &= ~15u;
            dirty |= 1u << alone[i];
            present &= ~first;
            good &= ~first;
        }
    }
    key = PackDirty(rec, dirty);
    return true;
}

}  // namespace rm
