/*
 * Keeps distinct state keys in insertion order with their parents, and finds them through a hash
 * table with linear probing that stores indexes into that list.
 */
#include "tools/levelcheck/StateSet.h"

namespace rm {

StateSet::StateSet() : table_(1u << 12, 0), mask_((1u << 12) - 1) {}

bool StateSet::Contains(const StateKey& key) const {
    for (size_t i = key.Hash() & mask_;; i = (i + 1) & mask_) {
        uint32_t e = table_[i];
        if (e == 0) return false;
        if (keys_[e - 1] == key) return true;
    }
}

bool StateSet::Insert(const StateKey& key, uint32_t parent) {
    size_t i = key.Hash() & mask_;
    for (;; i = (i + 1) & mask_) {
        uint32_t e = table_[i];
        if (e == 0) break;
        if (keys_[e - 1] == key) return false;
    }
    keys_.push_back(key);
    parents_.push_back(parent);
    // The index is stored plus one, because 0 marks an empty slot.
    table_[i] = static_cast<uint32_t>(keys_.size());
    // Staying at most half full guarantees the empty slot that ends a probe.
    if (keys_.size() * 2 > table_.size()) Grow();
    return true;
}

void StateSet::Grow() {
    std::vector<uint32_t> bigger(table_.size() * 2, 0);
    size_t mask = bigger.size() - 1;
    for (size_t n = 0; n < keys_.size(); ++n) {
        size_t i = keys_[n].Hash() & mask;
        while (bigger[i] != 0)
            i = (i + 1) & mask;
        bigger[i] = static_cast<uint32_t>(n + 1);
    }
    table_.swap(bigger);
    mask_ = mask;
}

}  // namespace rm
