#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppRunner.h"
#include "app/ScriptDriverInvariants.h"
#include "app/ScriptDriverMonkey.h"
#include "app/ScriptDriverWatch.h"
#include "core/ProjectConsts.h"
#include "engine/assets/AssetPaths.h"
#include "engine/io/Log.h"
#include "engine/io/PrefStore.h"
#include "engine/mvc/Facade.h"
#include "engine/time/Time.h"
#include "game/MapFixture.h"
#include "map/LoadLevelSelectCommand.h"
#include "play/LevelControl.h"
#include "support/GameHarness.h"
#include "support/TestDir.h"
#include "ui/UIManager.h"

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
    EXPECT_EQ(inv.CheckBoard(), "");
    EXPECT_EQ(inv.CheckDataFile(), "");

    // A move keeps every kind; a bird that turns into another kind does not.
    ASSERT_TRUE(game.TapTree(2));
    ASSERT_TRUE(game.TapTree(0));
    game.Seconds(1);
    EXPECT_EQ(inv.CheckBoard(), "");
    LevelControl* board = game.Board();
    // Corrupted behind the board's back, as a fault would.
    int& code = const_cast<int&>(board->Wave(1).birdsData[0]);
    int kind = code;
    code = kind == 1 ? 2 : 1;
    std::string broken = inv.CheckBoard();
    EXPECT_NE(broken.find("the birds of wave 1 are not the ones it began with: now "),
              std::string::npos)
        << broken;
    code = kind;
    EXPECT_EQ(inv.CheckBoard(), "");

    // The progress file: cut short, then gone.
    std::string saved;
    {
        std::ifstream in(game.DataFile(), std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(game.DataFile(), std::ios::binary) << saved.substr(0, saved.size() / 2);
    EXPECT_NE(inv.CheckDataFile().find("is not a valid progress file"), std::string::npos);
    fs::remove(game.DataFile());
    EXPECT_NE(inv.CheckDataFile().find("cannot be read"), std::string::npos);
    EXPECT_EQ(inv.dataReads(), 3);

    // Error lines: only once watching, and not those known.
    Log::Error("written at boot");
    EXPECT_EQ(inv.CheckLog(), "");
    inv.AllowErrors({"path=prefabs/UI/MenuPanel"});
    inv.WatchLog();
    Log::Error("资源找不到 path=prefabs/UI/MenuPanel");
    EXPECT_EQ(inv.CheckLog(), "");
    EXPECT_EQ(inv.allowedErrors(), 1);
    Log::Error("RenderDevice: cannot save");
    Log::Error("a second one");
    EXPECT_EQ(inv.CheckLog(), "an error line: RenderDevice: cannot save");
}

TEST(ScriptDriverInvariantsTest, TheProgressNeverGoesBack) {
    struct Case {
        int level, was, is;
        bool back;
    };
    const Case cases[] = {
        {2, 0, 2, false},
        {2, 1, 2, false},
        {2, 2, 1, false},  // closed, then open (1 = 2)
        {2, 2, 4, false},
        {2, 4, 9, false},
        {2, 9, 3, false},  // waves on, then complete
        {2, 3, 3, false},
        {2, 3, 9, true},
        {2, 3, 2, true},
        {2, 6, 5, true},
        {2, 4, 2, true},
        {2, 2, 0, true},
        {40, 3, 0, true},
        {1, 8, 4, false},  // the tutorial begins at its first
                           // wave whatever was saved
        {1, 3, 4, true},
        {1, 4, 2, true},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> before(40, 3), now(40, 3);
        before[static_cast<size_t>(c.level - 1)] = c.was;
        now[static_cast<size_t>(c.level - 1)] = c.is;
        std::string back = ScriptDriverInvariants::WentBack(before, now);
        EXPECT_EQ(!back.empty(), c.back) << "level " << c.level << ": " << c.was << " to " << c.is;
        if (c.back) {
            EXPECT_EQ(back, "the progress went back: level " + std::to_string(c.level) +
                                " was at state " + std::to_string(c.was) + " and is now at " +
                                std::to_string(c.is));
        }
    }

    // Read from the file as the monkey reads it, once every change.
    test::GameHarness game;
    ScriptDriverInvariants inv(game.DataFile());
    test::WriteSave(game.DataFile(), test::StatesWithComplete(5));
    EXPECT_EQ(inv.CheckDataFile(), "");
    test::WriteSave(game.DataFile(), test::StatesWithComplete(6));
    EXPECT_EQ(inv.CheckDataFile(), "");
    test::WriteSave(game.DataFile(), test::StatesWithComplete(4));
    EXPECT_NE(inv.CheckDataFile().find("level 5 was at state 3 and is now at"), std::string::npos);
}

// A once-only flag is spent only after what it stands for: a show seen to its end (or left),
// the review pop-up shown.
TEST(ScriptDriverWatchTest, AFlagStoredBeforeItsShowOrPromptBreaks) {
    auto m = test::MapGame::Complete(12);
    UIManager::GetInstance()->ShowUIForms(ProjectConsts::LevelSelectPanel);
    m.game.Frames(2);
    PrefStore& prefs = PrefStore::Global();
    ScriptDriverWatch watch;
    EXPECT_EQ(watch.Check(), "");

    // Stored with no show at all.
    prefs.SetInt(LoadLevelSelectCommand::AnimationStateKey(12), 1);
    EXPECT_EQ(watch.Check(),
              "the once-only flag LevelAnimationState12 was stored, but the show of level 13 has "
              "not begun");
    EXPECT_EQ(watch.Check(), "");  // said once

    // Stored while the show plays, then after it ended.
    Facade::Instance().SendNotification(ProjectConsts::Reg_ShowAnimationCommand, 11);
    m.game.Seconds(1);
    prefs.SetInt(LoadLevelSelectCommand::AnimationStateKey(11), 1);
    EXPECT_NE(watch.Check().find("the show of level 12 is still playing"), std::string::npos);
    prefs.SetInt(LoadLevelSelectCommand::AnimationStateKey(11), 0);
    EXPECT_EQ(watch.Check(), "");
    m.game.Seconds(8);
    EXPECT_EQ(watch.Check(), "");
    prefs.SetInt(LoadLevelSelectCommand::AnimationStateKey(11), 1);
    EXPECT_EQ(watch.Check(), "");
    EXPECT_EQ(watch.showsStarted(), 1);
    EXPECT_EQ(watch.showsSeen(), 1);

    // The review prompt: its flag before its pop-up, then after it.
    prefs.SetInt(LoadLevelSelectCommand::HasReviewKey, 1);
    EXPECT_EQ(watch.Check(),
              "the once-only flag hasReview was stored, but the review pop-up has not shown");
    prefs.SetInt(LoadLevelSelectCommand::HasReviewKey, 0);
    UIManager::GetInstance()->ShowUIForms(ProjectConsts::ReviewPanel);
    m.game.Frames(2);
    EXPECT_EQ(watch.Check(), "");
    prefs.SetInt(LoadLevelSelectCommand::HasReviewKey, 1);
    EXPECT_EQ(watch.Check(), "");
    EXPECT_EQ(watch.popUpsOpened(), 1);
}

class ScriptDriverMonkeyTest : public ::testing::Test {
  protected:
    // Plays `actions` on level 2 in a fresh data folder; the summary line lands in `summary`.
    int Play(uint32_t seed, long actions, std::string* summary) {
        fs::remove_all(dir_);
        return Run(Options(seed, actions), summary);
    }
    AppOptions Options(uint32_t seed, long actions) const {
        AppOptions o;
        o.headless = true;
        o.width = 108;
        o.height = 192;
        o.dataDir = dir_.string();
        o.level = 2;
        o.monkey = actions;
        o.seed = seed;
        o.monkeyAllow = (fs::path(ROOSTMERE_SOURCE_DIR) / "scripts" / "monkey-allow.txt").string();
        return o;
    }
    int Run(const AppOptions& o, std::string* summary) {
        LogCapture log;
        int code = AppRunner(o).Run();
        for (const std::string& l : log.Lines())
            if (l.starts_with("monkey: seed")) *summary = l;
        for (const LogRecord& r : log.Records())
            if (r.level == LogLevel::Error && r.text.starts_with("monkey:")) *summary = r.text;
        return code;
    }
    test::TestDir tmp_;
    fs::path dir_ = tmp_ / "data";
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

// The monkey watches from the start: a level that cannot be read fails the run even though
// the error comes before the first action.
TEST_F(ScriptDriverMonkeyTest, ALevelThatFailsToLoadFailsTheRun) {
    fs::path assets = dir_ / "assets";
    fs::create_directories(assets / "levels");
    const fs::path real = AssetPaths::Root();
    for (const auto& e : fs::directory_iterator(real))
        if (e.path().filename() != "levels")
            fs::create_directory_symlink(e.path(), assets / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "levels"))
        fs::create_symlink(e.path(), assets / "levels" / e.path().filename());
    fs::remove(assets / "levels" / "level2.json");
    std::ofstream(assets / "levels" / "level2.json") << "{ not a level";
    AssetPaths::SetRoot(assets);
    AppOptions o = Options(3, 5);
    o.dataDir = (dir_ / "data").string();
    std::string summary;
    int code = Run(o, &summary);
    AssetPaths::SetRoot({});
    EXPECT_EQ(code, ScriptDriverMonkey::kBroken) << summary;
    EXPECT_NE(summary.find("an error line: level 2 not loaded"), std::string::npos) << summary;
}

// A flag stored behind the game's back while the monkey plays, with no show at all.
TEST_F(ScriptDriverMonkeyTest, AFlagStoredWithoutItsShowFailsTheRun) {
    fs::remove_all(dir_);
    int listener = Facade::Instance().AddSendListener([](const INotification&) {
        if (Time::time() > 3) PrefStore::Global().SetInt("LevelAnimationState20", 1);
    });
    std::string summary;
    int code = Run(Options(6, 60), &summary);
    Facade::Instance().RemoveSendListener(listener);
    EXPECT_EQ(code, ScriptDriverMonkey::kBroken) << summary;
    EXPECT_NE(summary.find("monkey: the once-only flag LevelAnimationState20 was stored, but the "
                           "show of level 21 has not begun"),
              std::string::npos)
        << summary;
}

// From the start screen with two levels done: the autoplay's turns win levels in the middle of
// random input (the game's known faults, scripts/monkey-known.txt, counted as scripts/monkey.sh
// counts them).
TEST_F(ScriptDriverMonkeyTest, TheWinningMonkeyWinsLevels) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    test::WriteSave(dir_ / "Data.txt", test::StatesWithComplete(2));
    const fs::path scripts = fs::path(ROOSTMERE_SOURCE_DIR) / "scripts";
    {
        std::ofstream allow(dir_ / "allow.txt");
        for (const char* f : {"monkey-allow.txt", "monkey-known.txt"})
            allow << std::ifstream(scripts / f).rdbuf() << "\n";
    }
    AppOptions o = Options(11, 150);
    o.level.reset();
    o.monkeyWin = true;
    o.monkeyAllow = (dir_ / "allow.txt").string();
    std::string summary;
    int code = Run(o, &summary);
    EXPECT_EQ(code, ScriptDriverMonkey::kDone) << summary;
    EXPECT_NE(summary.find("every invariant held"), std::string::npos) << summary;
    size_t won = summary.find(" levels won");
    ASSERT_NE(won, std::string::npos) << summary;
    EXPECT_GE(std::atoi(summary.c_str() + summary.rfind(' ', won - 1) + 1), 1) << summary;
    EXPECT_EQ(test::ReadSave(dir_ / "Data.txt")[2], 3);
}

}  // namespace
}  // namespace rm
