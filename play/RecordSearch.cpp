/*
 * Prepares what the search over packed keys reuses for every state. The constructor flattens the
 * start board and the codec's slots into arrays indexed by slot, which Read, Moves and the packing
 * methods then use without going back to the board. Describe condenses one tree's record into 15
 * bits, and Table16 keeps those results for four-perch trees, while Info calls Describe directly
 * for other sizes. The codec is held by reference, so it must outlive this object.
 */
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
        // Moves multiplies this by a bird's kind to get the full tree's record: 3 * 0x1111 =
        // 0x3333. Zero keeps a tree of fewer than two perches from ever matching.
        ones_[s] = slots[s].perches < 2 ? 0u : 0x11111111u & perchMask_[s];
        own_[s] = slots[s].ownCount;
        width_[s] = StateCodec::Width(slots[s].perches, slots[s].ownCount);
        teng_[s] = tree.leafType == LeafType::teng;
        loop_[s] = tree.leafType == LeafType::loop;
        hasLoops_ = hasLoops_ || loop_[s];
        if (loop_[s]) loopSlots_ |= 1u << s;
        all16_ = all16_ && width_[s] == 16;
        general_ = general_ || own_[s];
        order_[s] = s;
        bit_[s] = s ? bit_[s - 1] + width_[s - 1] : 0;
    }
    for (const auto& [b, e] : codec.Groups())
        for (int s = b; s < e; ++s)
            group_[s] = {b, e};
    // Moves are tried in tree order, as BoardModel's search tries them.
    std::sort(order_.begin(), order_.begin() + n_,
              [&](int a, int b) { return slots[a].tree < slots[b].tree; });
    // The inverse of order_: Moves finds twins by slot but marks them by position.
    for (int a = 0; a < n_; ++a)
        position_[order_[a]] = a;
    table16_ = Table16();
    std::vector<bool> isSlot(BoardModel::kMaxTrees, false);
    for (const auto& sl : slots)
        isSlot[sl.tree] = true;
    int loops = 0;
    for (int t = 0; t < start.TreeCount(); ++t) {
        // No record covers such a tree, so Read starts each state's complete count from this
        // number.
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
    // An empty bottom perch or a boom has already failed, so equality with the first is enough.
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
        // A full tree skips this and keeps land at 0, so nothing lands there.
        need = Nib(r, top);
        for (int k = low; k <= p && !land; ++k)
            if (!Nib(r, k)) land = k;
    }
    // Four perches holding 0x0033 give top 2, moving 3, land 3, need 3: 2 + 24 + 384 + 3072 =
    // 3482.
    return static_cast<uint32_t>(top) | moving << 3 | static_cast<uint32_t>(land) << 7 |
           need << 10 | (Complete(r, p) ? 1u : 0u) << 14;
}

// Every record of a tree of four perches described once per run (256 KB).
const uint16_t* RecordSearch::Table16() {
    static const std::vector<uint16_t> table = [] {
        // The upper half, from index 65536, is for teng trees; Info builds the same index.
        std::vector<uint16_t> t(2u << 16);
        for (uint32_t v = 0; v < (1u << 16); ++v) {
            t[v] = static_cast<uint16_t>(Describe(v, 4, false));
            t[(1u << 16) | v] = static_cast<uint16_t>(Describe(v, 4, true));
        }
        return t;
    }();
    return table.data();
}

}  // namespace rm
