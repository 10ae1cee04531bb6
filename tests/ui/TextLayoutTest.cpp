/*
 * Checks where text is broken into lines, using a made-up width function so that no font is
 * needed. One table holds the text, the limit and the expected lines of each case.
 */
#include <gtest/gtest.h>

#include "engine/ui/TextLayout.h"

namespace rm {
namespace {

// Every code point is 10 px wide (a UTF-8 continuation byte adds nothing).
int Width(std::string_view s) {
    // Continuation bytes have the top bits 10, so counting the other bytes counts code points.
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) n += 10;
    return n;
}

TEST(TextLayoutTest, BreaksAtNewlinesWordsAndInsideLongWords) {
    struct Case {
        const char* what;
        std::string text;
        int maxWidth;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"fits", "Wave 3", 100, {"Wave 3"}},
        {"no limit", "a long line that would wrap", 0, {"a long line that would wrap"}},
        {"newlines kept, CRLF too", "one\r\ntwo\n\nfour", 100, {"one", "two", "", "four"}},
        {"between words, spaces dropped at the break",
         "tap a tree to pick",
         80,
         {"tap a", "tree to", "pick"}},
        {"a word wider than the line is cut; its tail shares a line",
         "abcdefghij x",
         40,
         {"abcd", "efgh", "ij x"}},
        {"multi-byte code points are never split",
         "\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96",
         20,
         {"\xe4\xbd\xa0\xe5\xa5\xbd", "\xe4\xb8\x96"}},
        {"narrower than one character still makes progress", "abc", 5, {"a", "b", "c"}},
        {"empty", "", 50, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // At a limit of 80, "tap a" takes 50 and adding " tree" would make 100, so the line ends
        // there. A limit of 0 means no wrapping.
        EXPECT_EQ(TextLayout::Wrap(c.text, c.maxWidth, Width), c.want);
    }
}

}  // namespace
}  // namespace rm
