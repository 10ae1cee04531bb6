// Peak heap of the progress reader on files built to amplify memory. This program counts
// every allocation, so it holds only tests that measure memory.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/GlobalDataCodec.h"
#include "support/NrbfStream.h"

namespace {

std::atomic<size_t> g_live{0};
std::atomic<size_t> g_peak{0};

void* Allocate(size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    size_t live = g_live += malloc_usable_size(p);
    size_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return p;
}

void Release(void* p) {
    if (!p) return;
    g_live -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

void* operator new(size_t n) {
    return Allocate(n);
}
void* operator new[](size_t n) {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, size_t) noexcept {
    Release(p);
}

namespace rm {
namespace {

using Bytes = std::vector<uint8_t>;

using Stream = test::NrbfStream;

// A class of 3000 members declared once (a byte each), then objects of it by ClassWithId
// (9 bytes each), nested as deep as the reader allows.
Bytes SharedMetadataNested() {
    const int members = 3000;
    Stream s;
    s.header().library(2);
    s.u8(3).i32(1).str("GlobalData").i32(members).str("LevelState").str("ExchangeNum");
    for (int i = 2; i < members; ++i)
        s.str("");
    s.i32(2);
    for (int depth = 0; depth < 40; ++depth)
        s.u8(1).i32(10 + depth).i32(1);
    return s.b;
}

// A valid record with a third member: an array of objects sharing one class whose name is
// 3000 bytes long, 10 bytes each.
Bytes SharedMetadataAccepted() {
    Stream s;
    s.header().library(2);
    s.u8(5).i32(1).str("GlobalData").i32(3).str("LevelState").str("ExchangeNum").str("Junk");
    s.u8(7).u8(0).u8(5).u8(8).u8(8).i32(2);
    s.u8(9).i32(3).i32(4);
    const int objects = 300;
    s.u8(16).i32(4).i32(objects);
    s.u8(5).i32(100).str(std::string(3000, 'x')).i32(1).str("m").u8(2).i32(2).u8(10);
    for (int i = 1; i < objects; ++i)
        s.u8(1).i32(100 + i).i32(100).u8(10);
    return s.intArray(3, 40, 3).end().b;
}

TEST(CodecMemory, ObjectsShareTheirClassMetadata) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"nested objects of one wide class", SharedMetadataNested(), false},
        {"many objects of one long-named class", SharedMetadataAccepted(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LT(c.bytes.size(), 8u * 1024) << "a few kilobytes";
        const size_t before = g_live.load();
        g_peak = before;
        auto r = GlobalDataCodec::Read(c.bytes);
        const size_t peak = g_peak.load() - before;
        EXPECT_EQ(r.ok, c.accepted) << r.error;
        if (r.ok) {
            EXPECT_EQ(r.record.exchangeNum, 4);
        }
        // Linear in the input, with a small factor; copying the metadata per object cost
        // over a thousand times the file here.
        EXPECT_LT(peak, 64 * c.bytes.size() + 64 * 1024)
            << peak << " bytes at peak for a file of " << c.bytes.size();
        std::printf("%s: %zu bytes, peak %zu (%.0fx)\n", c.what, c.bytes.size(), peak,
                    static_cast<double>(peak) / static_cast<double>(c.bytes.size()));
    }
}

}  // namespace
}  // namespace rm
