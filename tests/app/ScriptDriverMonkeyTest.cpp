/*
 * Checks the random-play driver from two sides. The first test calls ScriptDriverInvariants
 * directly on a harness game, damages the board, the progress file and the log one after another,
 * and reads the message each check returns. The fixture tests run the whole application through
 * AppRunner and judge it by its exit code and captured log. There, Play picks the summary line out
 * of the log and Drawn reduces it to the part that can be compared between runs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppRunner.h"
#include "app/ScriptDriverInvariants.h"
#include "app/ScriptDriverMonkey.h"
#include "engine/io/Log.h"
#include "play/LevelControl.h"
#include "support/GameHarness.h"

namespace rm {
namespace {

namespace fs = std::filesystem;

TEST(ScriptDriverInvariantsTest, EachInvariantSaysWhatBroke) {
    test::GameHarness game;
    game.Start();
    game.Frames(2);
    game.OpenLevel(2);
    game.Seconds(3);
    ScriptDriverInvariants inv(game.DataFile());
    // An empty string means the invariant holds. Both checks must pass here first, or the failures
    // provoked below would prove nothing.
    EXPECT_EQ(inv.CheckBoard(), "");
    EXPECT_EQ(inv.CheckDataFile(), "");

    // A move keeps every kind; a bird that turns into another kind does not.
    ASSERT_TRUE(game.TapTree(2));
    ASSERT_TRUE(game.TapTree(0));
    // Gives the move started by the second tap time to play out before the board is checked.
    game.Seconds(1);
    EXPECT_EQ(inv.CheckBoard(), "");
    LevelControl* board = game.Board();
    // A reference into the live board, so assigning to it changes what CheckBoard sees, and the
    // same name can put the old value back.
    int& code = board->Wave(1).birdsData[0];
    int kind = code;
    // Picks a kind that surely differs: 1 becomes 2, and anything else becomes 1.
    code = kind == 1 ? 2 : 1;
    std::string broken = inv.CheckBoard();
    EXPECT_NE(broken.find("the birds of wave 1 are not the ones it began with: now "),
              std::string::npos)
        << broken;
    // With the old kind restored the check passes again, so it compares the present birds with the
    // starting ones and does not hold on to an earlier failure.
    code = kind;
    EXPECT_EQ(inv.CheckBoard(), "");

    // The progress file: cut short, then gone.
    std::string saved;
    {
        // The inner block closes this stream before the same file is opened for writing.
        std::ifstream in(game.DataFile(), std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The temporary stream truncates the file and closes at the end of the statement, so the
    // half-length content is on disk when the next check reads it.
    std::ofstream(game.DataFile(), std::ios::binary) << saved.substr(0, saved.size() / 2);
    EXPECT_NE(inv.CheckDataFile().find("is not a valid progress file"), std::string::npos);
    fs::remove(game.DataFile());
    EXPECT_NE(inv.CheckDataFile().find("cannot be read"), std::string::npos);
    // One read from the start of the test, one of the cut file and one of the missing file: failed
    // reads count too.
    EXPECT_EQ(inv.dataReads(), 3);

    // Error lines: only once watching, and not those known.
    Log::Error("written at boot");
    EXPECT_EQ(inv.CheckLog(), "");
    // An allowed entry is a fragment: it matches the longer error line below, which is then
    // counted instead of reported.
    inv.AllowErrors({"path=prefabs/UI/MenuPanel"});
    inv.WatchLog();
    Log::Error("资源找不到 path=prefabs/UI/MenuPanel");
    EXPECT_EQ(inv.CheckLog(), "");
    EXPECT_EQ(inv.allowedErrors(), 1);
    Log::Error("RenderDevice: cannot save");
    Log::Error("a second one");
    // Two unknown errors are waiting, and the first one written is the one reported.
    EXPECT_EQ(inv.CheckLog(), "an error line: RenderDevice: cannot save");
}

class ScriptDriverMonkeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("roostmere-monkey-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Plays `actions` on level 2 in a fresh data folder; the summary line lands in `summary`.
    int Play(uint32_t seed, long actions, std::string* summary) {
        // One test calls Play several times. Progress left by an earlier run could change the next
        // one and spoil the comparison of seeds.
        fs::remove_all(dir_);
        AppOptions o;
        o.headless = true;
        o.width = 108;
        o.height = 192;
        o.dataDir = dir_.string();
        o.level = 2;
        o.monkey = actions;
        o.seed = seed;
        o.monkeyAllow = (fs::path(ROOSTMERE_SOURCE_DIR) / "scripts" / "monkey-allow.txt").string();
        LogCapture log;
        int code = AppRunner(o).Run();
        for (const std::string& l : log.Lines())
            if (l.starts_with("monkey: seed")) *summary = l;
        // Runs after the search for the summary, so an error from the monkey replaces it and shows
        // up in the failure message of the caller's ASSERT.
        for (const LogRecord& r : log.Records())
            if (r.level == LogLevel::Error && r.text.starts_with("monkey:")) *summary = r.text;
        return code;
    }
    fs::path dir_;
};

// What a seed decides: the actions, their kinds and lengths, and the gaps, so the game time.
std::string Drawn(const std::string& summary) {
    // Cuts from "actions (" up to " of game time", which drops the leading "seed 7, 120 of 120".
    // With the seed number left in, runs of seeds 7 and 8 would differ even if they drew the same
    // actions. If either marker is missing, the whole summary is returned.
    size_t a = summary.find("actions ("), b = summary.find(" of game time");
    return a == std::string::npos || b == std::string::npos ? summary : summary.substr(a, b - a);
}

TEST_F(ScriptDriverMonkeyTest, TheSameSeedDrawsTheSameActions) {
    std::string a, b, c;
    ASSERT_EQ(Play(7, 120, &a), ScriptDriverMonkey::kDone) << a;
    ASSERT_EQ(Play(7, 120, &b), ScriptDriverMonkey::kDone) << b;
    ASSERT_EQ(Play(8, 120, &c), ScriptDriverMonkey::kDone) << c;
    EXPECT_NE(a.find("seed 7, 120 of 120 actions ("), std::string::npos) << a;
    EXPECT_NE(a.find("every invariant held"), std::string::npos) << a;
    EXPECT_EQ(Drawn(a), Drawn(b));
    EXPECT_NE(Drawn(a), Drawn(c));
}

TEST_F(ScriptDriverMonkeyTest, AnUnreadableAllowListIsABadOption) {
    AppOptions o;
    o.headless = true;
    o.dataDir = dir_.string();
    o.monkey = 10;
    // SetUp removes the folder without creating it again, so this file cannot exist.
    o.monkeyAllow = (dir_ / "missing.txt").string();
    LogCapture log;
    EXPECT_EQ(AppRunner(o).Run(), 2);
    EXPECT_TRUE(log.Contains("--monkey-allow " + *o.monkeyAllow + ": no such file"));
}

}  // namespace
}  // namespace rm
