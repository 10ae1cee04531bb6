/*
 * Checks how the player's progress, 40 level states and one exchange number, is turned into a .NET
 * binary stream and back. The first test pins the written bytes and reads them back. The second
 * builds streams by hand in other layouts that carry the same data, and each must read as the same
 * values. The third damages a good stream or builds a bad one, and each must be refused with an
 * error text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/GlobalDataCodec.h"
#include "support/NrbfStream.h"

namespace rm {
namespace {

using Bytes = std::vector<uint8_t>;

// Level 1 has state 2, ten later levels have 1 and the rest 0. The indexes count from 0, so 6 is
// level 7.
std::vector<int32_t> NewPlayerLevels() {
    std::vector<int32_t> v(40, 0);
    v[0] = 2;
    for (int i : {6, 13, 17, 23, 26, 29, 32, 35, 37, 38})
        v[i] = 1;
    return v;
}

using Stream = test::NrbfStream;

// Header, library, class record, member values, array record header: 163 bytes.
const char kHexPrefix[] =
    "0001000000ffffffff01000000000000000c0200000046417373656d626c792d4353686172702c205665"
    "7273696f6e3d302e302e302e302c2043756c747572653d6e65757472616c2c205075626c69634b657954"
    "6f6b656e3d6e756c6c05010000000a476c6f62616c44617461020000000a4c6576656c53746174650b45"
    "786368616e67654e756d07000808020000000903000000020000000f030000002800000008";

TEST(GlobalDataCodec, NewPlayerFileIsByteExact) {
    Bytes out = GlobalDataCodec::Write({NewPlayerLevels(), 2});
    // The size is 163 bytes before the values, 40 values of 4 bytes and one closing byte: 163 +
    // 160 + 1 = 324.
    ASSERT_EQ(out.size(), 324u);
    // Everything up to the array's values, then the 40 values, then MessageEnd.
    std::string hex;
    // Two hex digits and the terminating zero.
    char buf[3];
    for (size_t i = 0; i < 163; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", out[i]);
        hex += buf;
    }
    EXPECT_EQ(hex, kHexPrefix);
    auto levels = NewPlayerLevels();
    for (int i = 0; i < 40; ++i) {
        int32_t v;
        // The values start at the odd offset 163, so they are copied out instead of being read
        // through an int pointer. The copy keeps the stream's little-endian order, so the
        // comparison expects a host of the same kind.
        std::memcpy(&v, &out[163 + 4 * i], 4);
        EXPECT_EQ(v, levels[i]) << i;
    }
    EXPECT_EQ(out.back(), 0x0b);

    auto back = GlobalDataCodec::Read(out);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.record.levelState, levels);
    EXPECT_EQ(back.record.exchangeNum, 2);
}

TEST(GlobalDataCodec, AcceptsWhatOtherWritersEmit) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // Members in the other order, auto-property names, odd ids, array before the class
    // (a backward reference), library id 7.
    {
        Stream s;
        // The root id 5 given to the header is the class record's id, and the array with id 9
        // comes first, so the class later refers back to something already read.
        s.header(5).library(7).intArray(9, 40, 3);
        s.u8(5)
            .i32(5)
            .str("GlobalData")
            .i32(2)
            .str("<ExchangeNum>k__BackingField")
            .str("<LevelState>k__BackingField")
            .u8(0)
            .u8(7)
            .u8(8)
            .u8(8)
            .i32(7);
        // The values follow the order of the member names above: ExchangeNum is 4, then comes the
        // reference to array 9.
        s.i32(4).u8(9).i32(9).end();
        cases.push_back({"reordered, backing fields, backward reference", s.b});
    }
    // ClassWithMembers (no type info): values are typed records; BinaryArray of rank 1.
    {
        Stream s;
        s.header().library(2);
        s.u8(3).i32(1).str("GlobalData").i32(2).str("LevelState").str("ExchangeNum").i32(2);
        // Without type information each value carries its own record: a reference to array 3, then
        // a typed Int32 holding 4.
        s.u8(9).i32(3).u8(8).u8(8).i32(4);
        s.u8(7).i32(3).u8(0).i32(1).i32(40).u8(0).u8(8);
        // The first level is 3 and the other 39 are 0, the same content that the other streams
        // carry.
        s.i32(3);
        for (int i = 1; i < 40; ++i)
            s.i32(0);
        s.end();
        cases.push_back({"class without types, binary array", s.b});
    }
    // ClassWithMembers with ExchangeNum as a bare Int32, as .NET writes it when types are
    // written only where needed; in either member order, with either member naming.
    for (bool exchangeFirst : {false, true}) {
        for (const char* suffix : {"", ">k__BackingField"}) {
            // An empty suffix gives the plain name. Otherwise the opening bracket is added here,
            // making "<LevelState>k__BackingField".
            auto name = [&](const char* m) {
                return *suffix ? std::string("<") + m + suffix : std::string(m);
            };
            Stream s;
            s.header().library(2);
            s.u8(3).i32(1).str("GlobalData").i32(2);
            // The 4 is written without a record byte, so the reader can only know its type from
            // the member's name. The values must be written in the same order as the names.
            if (exchangeFirst)
                s.str(name("ExchangeNum")).str(name("LevelState")).i32(2).i32(4).u8(9).i32(3);
            else
                s.str(name("LevelState")).str(name("ExchangeNum")).i32(2).u8(9).i32(3).i32(4);
            s.intArray(3, 40, 3).end();
            cases.push_back({"class without types, bare Int32", s.b});
        }
    }
    // Over-long length prefix for the class name (10 written in two bytes).
    {
        Stream s;
        s.header().library(2);
        // Each length byte gives seven bits and its top bit says that another follows: 0x8a gives
        // 10 and goes on, 0x00 adds nothing.
        s.u8(5).i32(1).u8(0x8a).u8(0x00);
        for (char c : std::string("GlobalData"))
            s.u8(static_cast<uint8_t>(c));
        s.i32(2).str("LevelState").str("ExchangeNum").u8(7).u8(0).u8(8).u8(8).i32(2);
        s.u8(9).i32(3).i32(4).intArray(3, 40, 3).end();
        cases.push_back({"over-long length prefix", s.b});
    }
    for (auto& c : cases) {
        auto r = GlobalDataCodec::Read(c.bytes);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_EQ(r.record.exchangeNum, 4) << c.what;
        EXPECT_EQ(r.record.levelState.size(), 40u) << c.what;
        EXPECT_EQ(r.record.levelState[0], 3) << c.what;
    }
}

TEST(GlobalDataCodec, RefusesMalformedStreamsCleanly) {
    Bytes good = GlobalDataCodec::Write({NewPlayerLevels(), 2});
    // Each helper works on its own copy, so one good stream serves all the damaged cases.
    auto patched = [&](size_t at, uint8_t v) {
        Bytes b = good;
        b[at] = v;
        return b;
    };
    auto cut = [&](size_t n) { return Bytes(good.begin(), good.begin() + n); };
    auto padded = [&](size_t n) {
        Bytes b = good;
        b.resize(n, 0);
        return b;
    };
    // `typed`: ClassWithMembersAndTypes; otherwise ClassWithMembers with bare values, which
    // is read only for the known class and members.
    auto classWith = [](const std::string& name, const std::vector<std::string>& members,
                        int arrayLen, bool typed = true) {
        // Builds a stream that is well formed in every other way, so that a refusal comes from the
        // name, the members or the array length that the case changed.
        Stream s;
        s.header().library(2);
        s.u8(typed ? 5 : 3).i32(1).str(name).i32(static_cast<int32_t>(members.size()));
        for (auto& m : members)
            s.str(m);
        if (typed) {
            // LevelState is declared as a primitive array and any other member as a primitive.
            // Each then needs one more byte for the element type, written by the next loop.
            for (auto& m : members)
                s.u8(m == "LevelState" ? 7 : 0);
            for (size_t i = 0; i < members.size(); ++i)
                s.u8(8);
        }
        s.i32(2);
        for (auto& m : members) {
            if (m == "LevelState")
                s.u8(9).i32(3);
            else
                s.i32(1);
        }
        // The array is written even when the reference to it is fixed at id 3, so only its length
        // can be at fault.
        s.intArray(3, arrayLen).end();
        return s.b;
    };
    auto untypedWith = [&](const std::string& name, const std::vector<std::string>& members) {
        return classWith(name, members, 40, false);
    };
    Stream nullArray;
    nullArray.header().library(2);
    nullArray.u8(5)
        .i32(1)
        .str("GlobalData")
        .i32(2)
        .str("LevelState")
        .str("ExchangeNum")
        .u8(7)
        .u8(0)
        .u8(8)
        .u8(8)
        .i32(2)
        .u8(10)
        .i32(2)
        .end();
    Stream dup;
    // The second library record repeats id 2, which must be unique within the stream.
    dup.header().library(2).library(2);
    Stream dangling;
    dangling.header().library(2);
    dangling.u8(5)
        .i32(1)
        .str("GlobalData")
        .i32(2)
        .str("LevelState")
        .str("ExchangeNum")
        .u8(7)
        .u8(0)
        .u8(8)
        .u8(8)
        .i32(2)
        .u8(9)
        .i32(77)
        .i32(2)
        .end();
    Stream deep;  // object arrays nested in each other far beyond any real record
    deep.header().library(2);
    // Each array has one element, and that element is the next array, so the reader goes one level
    // deeper every time.
    for (int i = 0; i < 100; ++i)
        deep.u8(16).i32(10 + i).i32(1);
    Stream hugeArray;  // claims two billion entries
    // The stream ends right after the claimed length, so the reader has to compare the claim with
    // the bytes left before it makes room for the values.
    hugeArray.header().library(2).u8(15).i32(3).i32(0x7fffffff).u8(8).end();
    Stream hugeMembers;
    hugeMembers.header().library(2).u8(5).i32(1).str("GlobalData").i32(0x7fffffff);

    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The patched offsets add up record sizes: the header takes 17 bytes and the library record
    // 76. Byte 43 of the class record, offset 136, is then the first member's type, and byte 45
    // the first primitive type. A change to the written layout moves them.
    std::vector<Case> cases = {
        {"empty", {}},
        {"truncated in the header", cut(10)},
        {"truncated in the array", cut(200)},
        {"missing MessageEnd", cut(good.size() - 1)},
        {"not a header first", patched(0, 5)},
        {"unknown record type", patched(17, 0x42)},
        {"unknown member type", patched(17 + 76 + 43, 9)},
        {"unknown primitive type", patched(17 + 76 + 45, 4)},
        {"another class", classWith("GlobalDatb", {"LevelState", "ExchangeNum"}, 40)},
        {"missing member", classWith("GlobalData", {"LevelState"}, 40)},
        {"39 levels", classWith("GlobalData", {"LevelState", "ExchangeNum"}, 39)},
        {"41 levels", classWith("GlobalData", {"LevelState", "ExchangeNum"}, 41)},
        {"untyped, another class", untypedWith("GlobalDatb", {"LevelState", "ExchangeNum"})},
        {"untyped, a third member", untypedWith("GlobalData", {"LevelState", "ExchangeNum", "X"})},
        {"untyped, another member", untypedWith("GlobalData", {"LevelState", "Exchange"})},
        {"good, but padded past the size cap", padded(64 * 1024 + 1)},
        {"null LevelState", nullArray.b},
        {"duplicate library id", dup.b},
        {"dangling reference", dangling.b},
        {"deep nesting", deep.b},
        {"array length beyond the data", hugeArray.b},
        {"member count beyond the data", hugeMembers.b},
    };
    // Zeros after the end of the message are ignored up to 65536 bytes in all. One byte more is
    // refused, which shows that the size alone decides the padded case in the table.
    EXPECT_TRUE(GlobalDataCodec::Read(padded(64 * 1024)).ok) << "at the cap is fine";
    for (auto& c : cases) {
        auto r = GlobalDataCodec::Read(c.bytes);
        EXPECT_FALSE(r.ok) << c.what;
        // A refusal without a text would leave the caller nothing to report, so the message is
        // required too.
        EXPECT_FALSE(r.error.empty()) << c.what;
        if (std::getenv("SHOW_ERRORS")) std::printf("%s: %s\n", c.what, r.error.c_str());
    }
}

}  // namespace
}  // namespace rm
