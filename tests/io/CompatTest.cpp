#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "engine/io/Compat.h"

namespace rm {
namespace {

// The web build reads floating-point numbers with StrtodFromChars; here it must agree with the
// standard library's from_chars on where the number ends, the error and the value.
template <class T>
void ExpectSameAsStandard(const std::string& text) {
    T mine = -7, theirs = -7;
    const char* b = text.data();
    const char* e = b + text.size();
    auto m = StrtodFromChars(b, e, mine);
    auto s = std::from_chars(b, e, theirs);
    EXPECT_EQ(m.ptr - b, s.ptr - b) << '"' << text << '"';
    EXPECT_EQ(m.ec, s.ec) << '"' << text << '"';
    if (std::isnan(theirs))
        EXPECT_TRUE(std::isnan(mine)) << '"' << text << '"';
    else
        EXPECT_EQ(mine, theirs) << '"' << text << '"';
}

TEST(CompatTest, StrtodFromCharsReadsAsFromCharsDoes) {
    for (const char* text :
         {"12",  "-3.5",  "0.25px",   ".5",  "5.",      "-0",           "1e3", "1e", "1e+", "2E-2x",
          "inf", "-inf",  "infinity", "nan", "1e999",   "-1e999",       "",    "-",  " 1",  "+1",
          "px",  "0x1p3", "-0x10",    "1,5", "150 0 0", "3.4028235e38", "1e39"}) {
        ExpectSameAsStandard<float>(text);
        ExpectSameAsStandard<double>(text);
    }
}

}  // namespace
}  // namespace rm
