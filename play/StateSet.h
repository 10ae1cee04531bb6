#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "play/StateKey.h"

namespace rm {

// The states a search has reached, in the order they were first reached, each with the
// index of the state it came from. An open-addressing table of indices finds duplicates.
class StateSet {
  public:
    static constexpr uint32_t kNoParent = 0xFFFFFFFFu;

    StateSet();

    // Adds `key` unless it is already there; returns whether it was added.
    bool Insert(const StateKey& key, uint32_t parent) { return Insert(key, key.Hash(), parent); }
    // The same with the key's hash worked out already (on another thread).
    bool Insert(const StateKey& key, uint64_t hash, uint32_t parent) {
        const uint64_t tag = Tag(hash);
        size_t i = Slot(hash) & mask_;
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
    bool Contains(const StateKey& key) const;
    // Asks for the table entry of `hash` ahead of an Insert (it is usually not in cache).
    void Prefetch(uint64_t hash) const { __builtin_prefetch(&table_[Slot(hash) & mask_]); }
    // Later, once that entry is in cache: asks for the key it points to when its tag is the
    // hash's, so that an Insert that finds the key there need not wait for it either.
    void PrefetchKey(uint64_t hash) const {
        uint64_t e = table_[Slot(hash) & mask_];
        if (e != 0 && Tag(e) == Tag(hash)) __builtin_prefetch(&keys_[(e & 0xFFFFFFFFu) - 1]);
    }

    size_t Size() const { return keys_.size(); }
    const StateKey& Key(size_t i) const { return keys_[i]; }
    uint32_t Parent(size_t i) const { return parents_[i]; }

  private:
    // The hash's high half is both the slot (its low bits) and the tag kept in the entry, so
    // the table grows without rehashing a key.
    static uint64_t Tag(uint64_t hash) { return hash & 0xFFFFFFFF00000000ull; }
    static size_t Slot(uint64_t hash) { return static_cast<size_t>(hash >> 32); }
    void Grow();

    std::vector<StateKey> keys_;
    std::vector<uint32_t> parents_;
    // index + 1 in the low half (0 = free), the key's hash's high half in the high half: most
    // probes are settled without touching the key.
    std::vector<uint64_t> table_;
    size_t mask_;
};

}  // namespace rm
