#include "engine/io/JsonDuplicateKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace rm {
namespace {

TEST(JsonDuplicateKeys, FindsTheSecondOfTwoEqualKeysInOneObject) {
    struct Case {
        std::string text;
        int line;  // 0: none found
        std::string key;
    };
    const Case cases[] = {
        {R"({"a": 1, "b": 2})", 0, ""},
        {R"({"a": 1, "a": 2})", 1, "a"},
        // The same key in sibling and nested objects is no duplicate.
        {R"({"a": {"a": 1}, "b": [{"x": 1}, {"x": 2}], "c": {"x": {"x": 0}}})", 0, ""},
        {"{\"a\": [{\"x\": 1,\n\"y\": 2,\n\"x\": 3}]}", 3, "x"},
        // After an inner object closes, its keys are gone; the outer object's are not.
        {"{\"a\": {\"b\": 1},\n \"b\": 2,\n \"a\": 3}", 3, "a"},
        // Keys compare decoded; escaped newlines in strings are not lines.
        {"{\"s\": \"one\\ntwo\\n\",\n\"\\u0073\": 1}", 2, "s"},
        {"{\"k\\u00e9\": 1, \"ké\": 2}", 1, "ké"},
        {"{\n\n\n\"a\"\n:\n1,\n\"a\"\n: 2}", 7, "a"},
        {R"({"a": 1, "a": 2, "a": 3})", 1, "a"},
        // Not JSON: left to the caller's parser.
        {R"({"a": 1, "a")", 0, ""},
        {R"({"a": 1, "a": 2} trailing)", 0, ""},
        {"", 0, ""},
        {"[1, 2, 3]", 0, ""},
    };
    for (const Case& c : cases) {
        auto found = JsonDuplicateKeys::Find(c.text);
        if (c.line == 0) {
            EXPECT_FALSE(found) << c.text;
            continue;
        }
        ASSERT_TRUE(found) << c.text;
        EXPECT_EQ(found->line, c.line) << c.text;
        EXPECT_EQ(found->key, c.key) << c.text;
    }
}

}  // namespace
}  // namespace rm
