#include "play/StateSet.h"

namespace rm {

namespace {
// The hash's high half is both the slot (its low bits) and the tag kept in the entry, so the
// table grows without rehashing a key.
uint64_t Tag(uint64_t hash) {
    return hash & 0xFFFFFFFF00000000ull;
}
size_t Slot(uint64_t hash) {
    return static_cast<size_t>(hash >> 32);
}
}  // namespace

StateSet::StateSet() : table_(1u << 12, 0), mask_((1u << 12) - 1) {}

bool StateSet::Contains(const StateKey& key) const {
    uint64_t h = key.Hash(), tag = Tag(h);
    for (size_t i = Slot(h) & mask_;; i = (i + 1) & mask_) {
        uint64_t e = table_[i];
        if (e == 0) return false;
        if (Tag(e) == tag && keys_[(e & 0xFFFFFFFFu) - 1] == key) return true;
    }
}

bool StateSet::Insert(const StateKey& key, uint64_t h, uint32_t parent) {
    uint64_t tag = Tag(h);
    size_t i = Slot(h) & mask_;
    for (;; i = (i + 1) & mask_) {
        uint64_t e = table_[i];
        if (e == 0) break;
        if (Tag(e) == tag && keys_[(e & 0xFFFFFFFFu) - 1] == key) return false;
    }
    keys_.push_back(key);
    parents_.push_back(parent);
    table_[i] = tag | static_cast<uint64_t>(keys_.size());
    if (keys_.size() * 2 > table_.size()) Grow();
    return true;
}

void StateSet::Prefetch(uint64_t hash) const {
    __builtin_prefetch(&table_[Slot(hash) & mask_]);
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
