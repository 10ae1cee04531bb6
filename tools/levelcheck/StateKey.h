#pragma once

#include <array>
#include <cstdint>

namespace rm {

// A packed board state: up to 256 bits of tree records (see StateCodec).
struct StateKey {
    std::array<uint64_t, 4> w{};

    bool operator==(const StateKey& o) const = default;

    uint64_t Hash() const {
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (uint64_t x : w) {
            h = (h ^ x) * 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
        }
        return h * 0x94D049BB133111EBull;
    }
};

}  // namespace rm
