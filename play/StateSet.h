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
    bool Insert(const StateKey& key, uint64_t hash, uint32_t parent);
    bool Contains(const StateKey& key) const;
    // Asks for the table entry of `hash` ahead of an Insert (it is usually not in cache).
    void Prefetch(uint64_t hash) const;

    size_t Size() const { return keys_.size(); }
    const StateKey& Key(size_t i) const { return keys_[i]; }
    uint32_t Parent(size_t i) const { return parents_[i]; }

  private:
    void Grow();

    std::vector<StateKey> keys_;
    std::vector<uint32_t> parents_;
    // index + 1 in the low half (0 = free), the key's hash's high half in the high half: most
    // probes are settled without touching the key.
    std::vector<uint64_t> table_;
    size_t mask_;
};

}  // namespace rm
