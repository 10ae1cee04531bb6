#pragma once

#include <cstdint>

namespace rm {

// The generator's random numbers. Its own (splitmix64) rather than the standard library's
// engines and distributions, whose results differ between the library builds the game ships
// on: a seed must give the same level on every phone and in the browser.
class GenRandom {
  public:
    explicit GenRandom(uint64_t seed) : s_(seed) {}

    uint64_t Next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1 (n >= 1), without the bias of a plain modulo.
    int Below(int n) {
        uint64_t bound = static_cast<uint64_t>(n);
        uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        uint64_t x = Next();
        while (x >= limit)
            x = Next();
        return static_cast<int>(x % bound);
    }
    template <class Vec>
    void Shuffle(Vec& v) {
        for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) {
            int j = Below(i + 1);
            auto t = v[i];
            v[i] = v[j];
            v[j] = t;
        }
    }

    // Mixes numbers into one seed (order matters).
    static uint64_t Mix(uint64_t a, uint64_t b) {
        GenRandom r(a * 0xD1B54A32D192ED03ull ^ b);
        r.Next();
        return r.Next();
    }

  private:
    uint64_t s_;
};

}  // namespace rm
