/*
 * Feeds script text to ScriptDriverParser::Parse and checks the command list or the error that
 * comes back. A good line must yield one command with its op, text, seconds and points; a bad one
 * must yield a message, the number of the offending line and no commands. No game or world is
 * started, so every result is decided from the text. The later tests cover two limits: the game
 * time a whole script may ask for, and how much of a long text an error may quote.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ScriptDriverParser.h"

namespace rm {
namespace {

using Op = ScriptDriverCommand::Op;

TEST(ScriptDriverParserTest, ReadsEachCommand) {
    struct Case {
        const char* line;
        Op op;
        const char* text;
        double seconds;
        Vec2 from, to;
    };
    // A row lists all the results, so a field the command does not use must stay at its default. A
    // tap at a point fills only `from`, a drag fills `from`, `to` and `seconds`, and a tap by path
    // fills only `text`.
    const Case cases[] = {
        {"wait 1.5", Op::Wait, "", 1.5, {}, {}},
        {"wait 0", Op::Wait, "", 0, {}, {}},
        {"tap tree3", Op::TapPath, "tree3", 0, {}, {}},
        // Names keep their blanks; a path may start at a root only.
        {"tap Canvas(Clone)/Normal/Main Button  ",
         Op::TapPath,
         "Canvas(Clone)/Normal/Main Button",
         0,
         {},
         {}},
        {"tap /levels/leave2", Op::TapPath, "/levels/leave2", 0, {}, {}},
        {"tap 540 960", Op::TapPoint, "", 0, {540, 960}, {}},
        {"tap 0 1920", Op::TapPoint, "", 0, {0, 1920}, {}},
        // Two words that are not both numbers are a path.
        {"tap 12 birds", Op::TapPath, "12 birds", 0, {}, {}},
        {"drag 100 1800 100.5 200 0.75", Op::Drag, "", 0.75, {100, 1800}, {100.5f, 200}},
        {"key Space", Op::Key, "Space", 0, {}, {}},
        {"key AC Back", Op::Key, "AC Back", 0, {}, {}},
        {"key h", Op::Key, "h", 0, {}, {}},
        {"shot out/level 2.png", Op::Shot, "out/level 2.png", 0, {}, {}},
        {"expect level2(Clone)/tree1", Op::Expect, "level2(Clone)/tree1", 0, {}, {}},
        {"expect-log 临时数据等于空", Op::ExpectLog, "临时数据等于空", 0, {}, {}},
        {"expect-not PopUp/MenuPanel(Clone)", Op::ExpectNot, "PopUp/MenuPanel(Clone)", 0, {}, {}},
        {"expect-no-log hint: tree", Op::ExpectNoLog, "hint: tree", 0, {}, {}},
        // A '#' inside a word is kept; after a blank it starts a comment.
        {"expect-log tree#1 moved # the first tree", Op::ExpectLog, "tree#1 moved", 0, {}, {}},
        {"\tquit\r", Op::Quit, "", 0, {}, {}},
    };
    for (const Case& c : cases) {
        auto r = ScriptDriverParser::Parse(c.line);
        // These two checks are ASSERTs because the code below reads commands[0], which does not
        // exist when the line failed to parse.
        ASSERT_TRUE(r.ok()) << c.line << " -> " << r.error;
        ASSERT_EQ(r.commands.size(), 1u) << c.line;
        const ScriptDriverCommand& cmd = r.commands[0];
        EXPECT_EQ(cmd.op, c.op) << c.line;
        EXPECT_EQ(cmd.text, c.text) << c.line;
        EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds) << c.line;
        EXPECT_EQ(cmd.from, c.from) << c.line;
        EXPECT_EQ(cmd.to, c.to) << c.line;
    }
}

TEST(ScriptDriverParserTest, NumbersLinesPastCommentsAndBlankLines) {
    auto r = ScriptDriverParser::Parse("# open level 2\n\nwait 3\r\n   # settle\ntap tree1\n");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 2u);
    EXPECT_EQ(r.commands[0].line, 3);
    EXPECT_EQ(r.commands[1].line, 5);
    // An empty script is valid and simply has nothing to do.
    EXPECT_TRUE(ScriptDriverParser::Parse("").ok());
}

TEST(ScriptDriverParserTest, RejectsBadLinesWithTheirNumber) {
    struct Case {
        const char* line;
        const char* fragment;
    };
    // Command names are case sensitive, so 'Wait' is unknown. Ranges are probed just outside their
    // ends: 1081 for x, -1 for y, 3601 for a time. An argument that is only a comment counts as
    // missing.
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"Wait 1", "unknown command 'Wait'"},
        {"wait", "wait needs one time"},
        {"wait 1 2", "wait needs one time"},
        {"wait -1", "'-1' is not a time"},
        {"wait soon", "'soon' is not a time"},
        {"wait nan", "'nan' is not a time"},
        {"wait 1e9", "'1e9' is not a time"},
        {"tap", "tap needs"},
        {"tap 1081 5", "x '1081' is not a design pixel (0 to 1080)"},
        {"tap 5 -1", "y '-1' is not a design pixel (0 to 1920)"},
        // Numbers that are no use are bad points, not paths of objects named "nan nan".
        {"tap nan nan", "x 'nan' is not a design pixel"},
        {"tap 5 inf", "y 'inf' is not a design pixel"},
        {"tap -infinity 5", "x '-infinity' is not a design pixel"},
        {"tap 1e999 1", "x '1e999' is not a design pixel"},
        {"drag 1 nan 3 4 1", "y 'nan' is not a design pixel"},
        {"wait inf", "'inf' is not a time"},
        {"wait 3601", "'3601' is not a time in seconds (0 to 3600)"},
        // Control characters are escaped, not echoed to the terminal.
        {"key \x1b[2J", "'\\x1b[2J' is not an SDL key name"},
        {"tap a//b", "empty name"},
        {"tap a/", "empty name"},
        {"tap /", "needs a scene path"},
        {"drag 1 2 3 4", "drag needs X1 Y1 X2 Y2 SECONDS"},
        {"drag 1 2 3 2000 1", "y '2000'"},
        {"drag 1 2 3 4 -1", "'-1' is not a time"},
        {"key", "key needs"},
        {"key NoSuchKey", "'NoSuchKey' is not an SDL key name"},
        {"shot", "shot needs"},
        {"expect", "needs a scene path"},
        {"expect-log", "expect-log needs"},
        {"expect-log # only a comment", "expect-log needs"},
        {"expect-not a//b", "empty name"},
        {"expect-no-log", "expect-no-log needs"},
        {"quit now", "quit takes nothing"},
    };
    for (const Case& c : cases) {
        auto r = ScriptDriverParser::Parse(std::string("wait 1\n# fine so far\n") + c.line);
        EXPECT_FALSE(r.ok()) << c.line;
        EXPECT_EQ(r.errorLine, 3) << c.line;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << c.line << " -> " << r.error;
        EXPECT_TRUE(r.commands.empty()) << c.line;
    }
    // The length is given because a plain C string would end at the NUL. 7 characters for the
    // first line, 5 for "tap a" and 1 for the NUL make 13.
    auto nul = ScriptDriverParser::Parse(std::string("wait 1\ntap a\0b\n", 13));
    EXPECT_EQ(nul.errorLine, 2);
    EXPECT_NE(nul.error.find("NUL"), std::string::npos);
}

// Together, waits, drags, taps and keys may take an hour of game time; the line that passes it
// is named, whatever mix of commands gets there.
TEST(ScriptDriverParserTest, RefusesAScriptThatRunsPastTheLimit) {
    // `line` is the line to be blamed, the first whose time takes the total past the limit.
    struct Case {
        std::string script;
        int line;
    };
    std::string taps;
    // A tap takes two frames of 1/60 s, so 3600 * 30 taps fill the 3600 s exactly and the one
    // added here is the first over.
    for (int i = 0; i < 3600 * 30 + 1; ++i)
        taps += "tap 1 1\n";
    const Case cases[] = {
        {"wait 3600\nwait 0.5\n", 2},
        {"wait 1800\n# half\ndrag 1 1 2 2 1799.91\nkey Space\nkey Space\nkey Space\nkey H\nkey H\n",
         7},
        {"wait 3599.99\ntap tree1\n", 2},
        {taps, 3600 * 30 + 1},
    };
    for (const Case& c : cases) {
        auto r = ScriptDriverParser::Parse(c.script);
        // Only the start is printed on failure, since the script of taps is over 860,000
        // characters long.
        EXPECT_FALSE(r.ok()) << c.script.substr(0, 60);
        EXPECT_EQ(r.errorLine, c.line) << c.script.substr(0, 60);
        EXPECT_NE(r.error.find("over the limit of 3600 s"), std::string::npos) << r.error;
    }
    // Right at the limit is fine.
    EXPECT_TRUE(ScriptDriverParser::Parse("wait 3600\n").ok());
    // The waits leave 0.1 s, enough for the two frames of the tap.
    EXPECT_TRUE(ScriptDriverParser::Parse("wait 1800\nwait 1799.9\ntap tree1\n").ok());
}

// A long path, key name or log text is quoted as a short excerpt, never in full.
TEST(ScriptDriverParserTest, QuotesLongTextShort) {
    const std::string huge(1 << 20, 'a');
    // One oversized text for each kind of complaint: a key name, a path with an empty name, an
    // unknown command, a time and a coordinate.
    for (const std::string& line : {"key " + huge, "tap a//" + huge, "frobnicate" + huge,
                                    "wait " + huge, "tap 1 " + std::string(1 << 20, '9')}) {
        auto r = ScriptDriverParser::Parse(line);
        EXPECT_FALSE(r.ok());
        EXPECT_LT(r.error.size(), 500u) << r.error.substr(0, 100);
        // The excerpt gives the full size in bytes, so a reader can tell that the text was cut.
        EXPECT_NE(r.error.find("bytes)"), std::string::npos) << r.error.substr(0, 300);
    }
}

}  // namespace
}  // namespace rm
