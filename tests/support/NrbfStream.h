#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rm::test {

// A small builder for hand-made progress-file streams, record by record.
struct NrbfStream {
    std::vector<uint8_t> b;
    NrbfStream& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    NrbfStream& i32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // A string with its 7-bit length prefix.
    NrbfStream& str(const std::string& s) {
        size_t n = s.size();
        do {
            uint8_t byte = n & 0x7f;
            n >>= 7;
            u8(n ? byte | 0x80 : byte);
        } while (n);
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    NrbfStream& header(int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    NrbfStream& library(int32_t id) { return u8(12).i32(id).str("Lib"); }
    // An Int32 array record of `n` entries, the first `first` and the rest 0.
    NrbfStream& intArray(int32_t id, int n, int32_t first = 0) {
        u8(15).i32(id).i32(n).u8(8);
        for (int i = 0; i < n; ++i)
            i32(i == 0 ? first : 0);
        return *this;
    }
    NrbfStream& end() { return u8(11); }
};

}  // namespace rm::test
