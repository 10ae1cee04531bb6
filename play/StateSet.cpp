/*
 * Looks keys up and doubles the table, both by stepping on from the slot the hash gives.
 */
#include "play/StateSet.h"

namespace rm {

StateSet::StateSet() : table_(1u << 14, 0), mask_((1u << 14) - 1) {}

bool StateSet::Contains(const StateKey& key) const {
    uint64_t h = key.Hash(), tag = Tag(h);
    // A free entry always turns up, because Insert keeps the table at most half full.
    for (size_t i = Slot(h) & mask_;; i = (i + 1) & mask_) {
        uint64_t e = table_[i];
        if (e == 0) return false;
        if (Tag(e) == tag && keys_[(e & 0xFFFFFFFFu) - 1] == key) return true;
    }
}

void StateSet::Grow() {
    std::vector<uint64_t> bigger(table_.size() * 2, 0);
    size_t mask = bigger.size() - 1;
    for (uint64_t e : table_) {
        if (e == 0) continue;
        size_t i = Slot(e) & mask;
        while (bigger[i] != 0)
            i = (i + 1) & mask;
        bigger[i] = e;
    }
    table_.swap(bigger);
    mask_ = mask;
}

}  // namespace rm
