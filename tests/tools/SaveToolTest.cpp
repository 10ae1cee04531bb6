/*
 * Runs the save tool inside the test process through RunSaveTool, with string streams in place of
 * the console, and checks its exit code, its text and the files it leaves. The fixture gives each
 * test a fresh temp directory, so one test cannot see another's files. Success is code 0; bad
 * input and refusals are code 2 with the reason on the error stream.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/ProjectConfig.h"
#include "support/TestDir.h"
#include "tools/savetool/SaveTool.h"

namespace rm {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int code;
    std::string out, err;
};

// The tool runs in this process, so a ProjectConfig value changed by a test is the one the tool
// reads.
ToolRun Tool(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = RunSaveTool(args, out, err);
    return {code, out.str(), err.str()};
}

// A full list of 40 levels, one "3" and then 39 times ",3", so that a "write" given it is refused
// for its target and not for its levels.
std::string All3() {
    std::string levels = "3";
    for (int i = 1; i < 40; ++i)
        levels += ",3";
    return levels;
}

class SaveToolTest : public ::testing::Test {
  protected:
    // Only builds the path and creates nothing, so a name such as "missing" stays absent.
    std::string File(const char* name) { return (dir / name).string(); }
    test::TestDir tmp;
    // Must stay below tmp: members are initialised in the order they are declared, and this one
    // reads tmp.
    fs::path dir = tmp.Path();
};

TEST_F(SaveToolTest, NewWriteAndShowRoundTrip) {
    ASSERT_EQ(Tool({"new", File("Data.txt")}).code, 0);
    EXPECT_EQ(fs::file_size(File("Data.txt")), 324u);
    ToolRun shown = Tool({"show", File("Data.txt")});
    EXPECT_EQ(shown.code, 0);
    EXPECT_EQ(shown.out,
              "{\"LevelState\":[2,0,0,0,0,0,1,0,0,0,0,0,0,1,0,0,0,1,0,0,0,0,0,1,0,0,1,0,0,1,0,0,"
              "1,0,0,1,0,1,1,0],\"ExchangeNum\":2}\n");

    // Entries 0 to 4 are 3 and the other 35 are 0, so the shown list has to turn from 3 to 0 after
    // the fifth number.
    std::string levels = "3";
    for (int i = 1; i < 40; ++i)
        levels += i < 5 ? ",3" : ",0";
    ASSERT_EQ(Tool({"write", File("w.txt"), "--exchange", "9", "--levels", levels}).code, 0);
    EXPECT_NE(Tool({"show", File("w.txt")}).out.find("[3,3,3,3,3,0,"), std::string::npos);
}

TEST_F(SaveToolTest, HelpPrintsTheUsageAndSucceeds) {
    for (const char* flag : {"--help", "-h"}) {
        ToolRun r = Tool({flag});
        EXPECT_EQ(r.code, 0) << flag;
        // rfind from position 0 can match only at the very start, so 0 means the output begins
        // with the usage.
        EXPECT_EQ(r.out.rfind("usage: savetool show FILE", 0), 0u) << r.out;
        EXPECT_EQ(r.err, "") << flag;
    }
}

TEST_F(SaveToolTest, NewWritesTheGamesOwnNewPlayerRecord) {
    // Whatever the game gives a new player, the tool writes: changed here to prove it.
    const auto savedLevels = ProjectConfig::levelState;
    const int savedItems = ProjectConfig::ChangeItemInitNum;
    // The last of the 40 entries. The default list ends in 1,1,0, so this change makes it end in
    // 1,1,1.
    ProjectConfig::levelState[39] = 1;
    ProjectConfig::ChangeItemInitNum = 5;
    ToolRun made = Tool({"new", File("Data.txt")});
    // Put back before the first ASSERT, which leaves the test when it fails and would let the
    // changed values reach later tests.
    ProjectConfig::levelState = savedLevels;
    ProjectConfig::ChangeItemInitNum = savedItems;
    ASSERT_EQ(made.code, 0) << made.err;
    ToolRun shown = Tool({"show", File("Data.txt")});
    EXPECT_NE(shown.out.find(",1,1,1],\"ExchangeNum\":5}"), std::string::npos) << shown.out;
}

TEST_F(SaveToolTest, BadFilesAndArgumentsGiveOneLineAndCode2) {
    std::ofstream(File("junk")) << "not a save";
    std::vector<std::vector<std::string>> bad = {
        {},
        {"show"},
        {"show", File("missing")},
        {"show", File("junk")},
        {"write", File("x"), "--levels", "1,2,3", "--exchange", "1"},
        {"write", File("x"), "--levels", "a,b", "--exchange", "1"},
        {"write", File("x"), "--exchange", "1"},
        {"write", File("x"), "--exchange"},
        {"write", File("x"), "--colour", "red"},
        {"frobnicate", File("x")},
    };
    for (auto& args : bad) {
        ToolRun r = Tool(args);
        // The first case has no arguments at all, so args[0] may be read only after the empty
        // check.
        EXPECT_EQ(r.code, 2) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // Four of the bad "write" calls and the unknown command name this file, and none may leave it
    // behind.
    EXPECT_FALSE(fs::exists(File("x")));
}

// Each refusal says why; none blocks (a FIFO used to hang "show").
TEST_F(SaveToolTest, RefusalsNameTheirReason) {
    ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0600), 0);
    fs::create_directory(File("folder"));
    std::ofstream(File("big")) << "";
    // Grows the empty file to 102400 bytes, the size the expected message quotes.
    fs::resize_file(File("big"), 100 * 1024);
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"show", File("a"), File("b")}, "show takes one FILE, not 2 arguments"},
        {{"new", File("a"), File("b")}, "new takes one FILE, not 2 arguments"},
        {{"show", "/dev/zero"}, "cannot read /dev/zero: not a regular file (a character device)"},
        {{"show", File("fifo")}, "not a regular file (a FIFO)"},
        {{"show", File("folder")}, "not a regular file (a directory)"},
        {{"show", File("missing")}, "cannot open: No such file or directory"},
        {{"show", File("big")}, "too large (102400 bytes; the limit is 65536)"},
        // Written only where nothing is or a regular file is: never over a FIFO or a folder.
        {{"new", File("fifo")}, "will not write " + File("fifo") + ": it is a FIFO"},
        {{"write", File("folder"), "--exchange", "1", "--levels", All3()},
         "will not write " + File("folder") + ": it is a directory"},
    };
    for (const auto& [args, reason] : cases) {
        ToolRun r = Tool(args);
        EXPECT_EQ(r.code, 2) << args[1];
        EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(File("a")));
    // The refused "new" must not have replaced the FIFO with a regular file.
    EXPECT_EQ(fs::status(File("fifo")).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_empty(File("folder")));
}

// A file name or word from the command line is quoted short: a 1 MB one gives a short line.
TEST_F(SaveToolTest, LongArgumentsAreQuotedShort) {
    const std::string huge(1 << 20, 'x');
    // The long word stands in turn as the file name, the command and an option, as each may be
    // quoted in a different message.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"show", huge}, {huge, File("x")}, {"write", File("x"), huge, "1"}}) {
        ToolRun r = Tool(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_LT(r.err.size(), 1000u) << r.err.substr(0, 300);
        EXPECT_NE(r.err.find("... (1048576 bytes)"), std::string::npos) << r.err.substr(0, 300);
    }
}

}  // namespace
}  // namespace rm
