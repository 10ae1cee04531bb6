#include "play/RecordSearch.h"

#include <vector>

namespace rm {

RecordSearch::RecordSearch(const BoardModel& start, const StateCodec& codec) : codec_(codec) {
    const auto& slots = codec.Slots();
    n_ = static_cast<int>(slots.size());
    for (int s = 0; s < n_; ++s) {
        const BoardModel::Tree& tree = start.TreeAt(slots[s].tree);
        perches_[s] = slots[s].perches;
        perchMask_[s] = (1u << (4 * slots[s].perches)) - 1;
        own_[s] = slots[s].ownCount;
        width_[s] = StateCodec::Width(slots[s].perches, slots[s].ownCount);
        teng_[s] = tree.leafType == LeafType::teng;
        loop_[s] = tree.leafType == LeafType::loop;
        hasLoops_ = hasLoops_ || loop_[s];
        all16_ = all16_ && width_[s] == 16;
        general_ = general_ || own_[s];
        order_[s] = s;
    }
    for (const auto& [b, e] : codec.Groups())
        for (int s = b; s < e; ++s)
            group_[s] = {b, e};
    // Moves are tried in tree order, as BoardModel's search tries them.
    std::sort(order_.begin(), order_.begin() + n_,
              [&](int a, int b) { return slots[a].tree < slots[b].tree; });
    for (int a = 0; a < n_; ++a)
        position_[order_[a]] = a;
    table16_ = Table16();
    std::vector<bool> isSlot(BoardModel::kMaxTrees, false);
    for (const auto& sl : slots)
        isSlot[sl.tree] = true;
    int loops = 0;
    for (int t = 0; t < start.TreeCount(); ++t) {
        if (!isSlot[t] && BoardRules::IsComplete(start.TreeAt(t).codes)) ++hiddenComplete_;
        // Hidden loop trees turn too, and each turn is followed by a check.
        if (start.TreeAt(t).leafType == LeafType::loop) ++loops;
    }
    checks_ = std::max(loops, 1);
    boomCount_ = codec.BoomCount();
    hasBooms_ = boomCount_ > 0;
    general_ = general_ || hasBooms_;
    for (int i = 0; i < boomCount_; ++i)
        startSteps_[i] = codec.StartSteps(i);
    need_ = start.Need();
}

bool RecordSearch::Complete(uint32_t r, int perches) {
    if (perches < 2) return false;
    uint32_t first = r & 15u;
    if (first < 1 || first > 10) return false;
    for (int k = 2; k <= perches; ++k)
        if (Nib(r, k) != first) return false;
    return true;
}

uint32_t RecordSearch::Describe(uint32_t r, int p, bool teng) {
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

// Every record of a tree of four perches described once per run (512 KB).
const uint32_t* RecordSearch::Table16() {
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

StateKey RecordSearch::Pack(const State& st, int f, uint32_t from, int t, uint32_t to) const {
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

StateKey RecordSearch::Pack16(const State& st, int f, uint32_t from, int t, uint32_t to) const {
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

StateKey RecordSearch::PackTurned(const State& st, int f, uint32_t from, int t, uint32_t to) const {
    std::array<uint32_t, BoardModel::kMaxTrees> rec = st.rec;
    rec[f] = from;
    rec[t] = to;
    for (int s = 0; s < n_; ++s)
        if (loop_[s]) rec[s] = Turn(rec[s], perches_[s]);
    return PackSorted(rec);
}

StateKey RecordSearch::PackSorted(std::array<uint32_t, BoardModel::kMaxTrees>& rec) const {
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

bool RecordSearch::Settle(const State& st, int f, uint32_t from, int t, uint32_t to, uint32_t spent,
                          StateKey& key) const {
    std::array<uint32_t, BoardModel::kMaxTrees> rec = st.rec;
    rec[f] = from;
    rec[t] = to;
    // A tree that held a boom before the move loses a step of its own count (kept at 0 and
    // above, as the key keeps it).
    for (int s = 0; s < n_; ++s) {
        if (!own_[s]) continue;
        uint32_t count = st.rec[s] >> (4 * perches_[s]);
        if (count == 0) continue;
        uint32_t r = st.rec[s] & perchMask_[s];
        bool held = false;
        for (int k = 0; k < perches_[s] && !held; ++k)
            held = ((r >> (4 * k)) & 15u) >= kBoomKind;
        if (held) rec[s] -= 1u << (4 * perches_[s]);
    }
    if (hasLoops_)
        for (int s = 0; s < n_; ++s)
            if (loop_[s]) rec[s] = Turn(rec[s], perches_[s]);
    if (hasBooms_) {
        // Where the booms are, and which stand alone on perch 1 (they leave the board).
        uint32_t present = 0, good = 0;
        std::array<int8_t, StateCodec::kMaxBooms> alone{};
        for (int s = 0; s < n_; ++s) {
            uint32_t r = rec[s] & perchMask_[s];
            for (uint32_t q = r; q; q >>= 4)
                if ((q & 15u) >= kBoomKind) present |= 1u << ((q & 15u) - kBoomKind);
            if (r >= kBoomKind && r <= 15u) {
                good |= 1u << (r - kBoomKind);
                alone[r - kBoomKind] = static_cast<int8_t>(s);
            }
        }
        // Each check goes through the booms in order: the first alone on perch 1 leaves and
        // ends the check; one out of steps before it explodes.
        for (int c = 0; c < checks_; ++c) {
            const uint32_t first = good ? good & (~good + 1) : 0;
            if (present & spent & (first - 1)) return false;
            if (!first) continue;
            const int i = std::countr_zero(first);
            rec[alone[i]] &= ~15u;
            present &= ~first;
            good &= ~first;
        }
    }
    key = PackSorted(rec);
    return true;
}

}  // namespace rm
