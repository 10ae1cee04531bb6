#include "engine/io/Excerpt.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/io/Log.h"

namespace rm {
namespace {

TEST(Excerpt, EscapesAndCutsOutsideText) {
    struct Case {
        std::string text;
        size_t max;
        std::string shown;
    };
    const Case cases[] = {
        {"level2(Clone)/tree3", kExcerptBytes, "level2(Clone)/tree3"},
        {"临时数据等于空", kExcerptBytes, "临时数据等于空"},
        {"", kExcerptBytes, ""},
        {"a\nb\tc\rd", kExcerptBytes, "a\\nb\\tc\\rd"},
        {"\x1b[2J\x7f", kExcerptBytes, "\\x1b[2J\\x7f"},
        {std::string("nul\0byte", 8), kExcerptBytes, "nul\\x00byte"},
        // Bytes that are not UTF-8: a lone continuation, a cut sequence, an overlong slash.
        {"\x80 \xe4\xb8 \xc0\xaf", kExcerptBytes, "\\x80 \\xe4\\xb8 \\xc0\\xaf"},
        {"abcdefghij", 4, "abcd... (10 bytes)"},
        // A cut never splits a character or an escape.
        {"数据数据", 7, "数据... (12 bytes)"},
        {"ab\ncd", 3, "ab... (5 bytes)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Excerpt(c.text, c.max), c.shown) << c.text;
    const std::string huge(1 << 20, 'x');
    const std::string shown = Excerpt(huge);
    EXPECT_EQ(shown, std::string(kExcerptBytes, 'x') + "... (1048576 bytes)");
}

// Whatever a caller forgets to quote short, no log line grows past the cap.
TEST(Excerpt, LogCutsAnOverlongLineBetweenCharacters) {
    Log::SetEcho(false);
    LogCapture log;
    // Two bytes ahead, so the cap falls inside a three-byte character.
    std::string line = "xx";
    while (line.size() <= Log::kMaxLineBytes)
        line += "数";
    Log::Info(line);
    ASSERT_EQ(log.Records().size(), 1u);
    const std::string& got = log.Records()[0].text;
    EXPECT_LE(got.size(), Log::kMaxLineBytes + 40);
    EXPECT_NE(got.find("... (line cut: " + std::to_string(line.size()) + " bytes)"),
              std::string::npos);
    const std::string kept = got.substr(0, got.find("..."));
    EXPECT_EQ(kept.size(), Log::kMaxLineBytes - 2);
    EXPECT_EQ(Excerpt(kept, kept.size()).find("\\x"), std::string::npos)
        << "cut inside a character";
    log.Clear();
    Log::Info(std::string(Log::kMaxLineBytes, 'y'));
    EXPECT_EQ(log.Records()[0].text.size(), Log::kMaxLineBytes) << "a line at the cap is whole";
    Log::SetEcho(true);
}

}  // namespace
}  // namespace rm
