/*
 * Plays script files through the whole application, headless, and checks the exit code and the log
 * it leaves behind. Each call of Play writes the script to a temporary folder, runs AppRunner on
 * it and keeps the log lines and errors of that run for the test to read. The tests go from a move
 * made by taps, through commands that fail while the game runs, to files refused before it starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppRunner.h"
#include "app/ScriptDriver.h"
#include "engine/io/Log.h"
#include "support/TestDir.h"

namespace rm {
namespace {

namespace fs = std::filesystem;

// The real game, headless at a small frame, played by --script files.
class ScriptRunTest : public ::testing::Test {
  protected:
    // Runs `script` on level `level` (0: none); the error lines land in `errors`.
    int Play(const std::string& script, int level = 2) {
        fs::path file = dir_ / "t.script";
        // The temporary stream closes at the end of this statement, so the script is fully on disk
        // before the run reads it.
        std::ofstream(file) << script;
        AppOptions o;
        o.headless = true;
        // A fifth of the 1080 by 1920 design size. Script coordinates stay in design pixels, so a
        // tap at (760, 1520) is valid although it lies outside this frame.
        o.width = 216;
        o.height = 384;
        // Not emptied between calls: a second Play in the same test finds whatever the first one
        // saved.
        o.dataDir = (dir_ / "data").string();
        o.script = file.string();
        if (level) o.level = level;
        // Must exist before the run to catch its lines. It ends with this call, so what the tests
        // need is copied into the members.
        LogCapture log;
        int code = AppRunner(o).Run();
        // Cleared so that a test looping over cases sees the errors of its latest run only.
        errors.clear();
        lines = log.Lines();
        for (const LogRecord& r : log.Records())
            if (r.level == LogLevel::Error) errors += r.text + "\n";
        return code;
    }
    bool Logged(const std::string& fragment) const {
        for (const std::string& l : lines)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    // Declared before dir_, which is initialised from it; members are built in the order of
    // declaration.
    test::TestDir tmp_;
    fs::path dir_ = tmp_.Path();
    std::string errors;
    std::vector<std::string> lines;
};

TEST_F(ScriptRunTest, TapsByPathAndByDesignPixelMakeAMove) {
    std::string shot = (dir_ / "move.png").string();
    // tree2's middle in design pixels, then tree0 by its path: a yellow bird moves over.
    ASSERT_EQ(Play("wait 3\ntap 760 1520\ntap level2(Clone)/tree0\nwait 1\n"
                   "expect-log 已经选中，有鸟，相同鸟，没满\nshot " +
                   shot + "\n"),
              ScriptDriver::kDone)
        << errors;
    EXPECT_TRUE(Logged("tap at (760, 1520) design px, on level2(Clone)/tree2"));
    // The first tap's line says that nothing was selected and the tree has birds, so it is
    // activated. The line expected in the script belongs to the second tap: already selected, same
    // bird, not full.
    EXPECT_TRUE(Logged("没有选中，格子有鸟，激活"));
    EXPECT_TRUE(fs::file_size(shot) > 1000);
    EXPECT_EQ(errors, "");
}

TEST_F(ScriptRunTest, ExitCodesNameTheLineAndWhatWasFound) {
    struct Case {
        std::string script;
        int code;
        const char* fragment;
    };
    const Case cases[] = {
        {"wait 1\ntap tree9\n", ScriptDriver::kBadLine,
         "t.script:2: tap tree9: nothing at this path: no object is named 'tree9' (scene roots: "},
        {"wait 0.5\nexpect level2(Clone)/tree1/bird9Point\n", ScriptDriver::kNotMet,
         "t.script:2: expect level2(Clone)/tree1/bird9Point: nothing at this path: "
         "'level2(Clone)/tree1' has no child 'bird9Point' (its children: "},
        {"wait 1\nexpect-log 临时数据等于空\n", ScriptDriver::kNotMet,
         "t.script:2: expect-log 临时数据等于空: no such line"},
        {"wait 0.5\nshot " + (fs::path("/nonexistent") / "x.png").string() + "\n",
         ScriptDriver::kFailed, "t.script:2: shot: could not save"},
        // A shot replaces only a regular file: a folder (or a FIFO, a device) stays.
        {"wait 0.5\nshot " + dir_.string() + "\n", ScriptDriver::kFailed,
         "t.script:2: shot: could not save"},
        // Long outside text is quoted short.
        {"wait 0.5\ntap " + std::string(1000000, 'n') + "\n", ScriptDriver::kBadLine,
         "t.script:2: tap nnnnnnnnnn"},
        {"wait 0.5\nexpect-log " + std::string(1000000, 'e') + "\n", ScriptDriver::kNotMet,
         "... (1000000 bytes): no such line"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Play(c.script), c.code) << c.script.substr(0, 80);
        EXPECT_NE(errors.find(c.fragment), std::string::npos) << c.script.substr(0, 80) << "\n"
                                                              << errors.substr(0, 2000);
        // Two of the scripts hold a million characters, so this fails if an error echoes one
        // whole.
        EXPECT_LT(errors.size(), 4000u) << errors.substr(0, 2000);
    }
    // One case aimed its shot at this very folder, which must still be there.
    EXPECT_TRUE(fs::is_directory(dir_));
}

TEST_F(ScriptRunTest, ABadFileStopsBeforeTheGameStarts) {
    // A tap on a missing object gives this same code in mid-game, so the absent Data.txt below is
    // what shows the script was refused earlier.
    EXPECT_EQ(Play("wait 1\n\n# a comment\ntap 5000 1\n"), ScriptDriver::kBadLine);
    EXPECT_NE(errors.find("script " + (dir_ / "t.script").string() +
                          ":4: tap: x '5000' is not a design pixel"),
              std::string::npos)
        << errors;
    EXPECT_FALSE(fs::exists(dir_ / "data" / "Data.txt"));  // nothing ran

    // Set up by hand because Play would write the script file first.
    AppOptions o;
    o.headless = true;
    o.script = (dir_ / "missing.script").string();
    LogCapture log;
    EXPECT_EQ(AppRunner(o).Run(), ScriptDriver::kUnreadable);
    EXPECT_TRUE(log.Contains("missing.script: no such file"));
    // The capture still holds the first run's lines, but the two messages differ, so each check
    // matches its own run.
    o.script = dir_.string();  // a folder
    EXPECT_EQ(AppRunner(o).Run(), ScriptDriver::kUnreadable);
    EXPECT_TRUE(log.Contains("not a regular file"));
}

}  // namespace
}  // namespace rm
