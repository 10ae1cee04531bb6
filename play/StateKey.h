#pragma once

#include <array>
#include <cstdint>

namespace rm {

// A packed board state: up to 256 bits of tree records (see StateCodec).
struct StateKey {
    std::array<uint64_t, 4> w{};

    bool operator==(const StateKey& o) const {
        return ((w[0] ^ o.w[0]) | (w[1] ^ o.w[1]) | (w[2] ^ o.w[2]) | (w[3] ^ o.w[3])) == 0;
    }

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
