// Past the forty: the map's entries, endless levels played one after another, the daily
// puzzle and its streak, and what a kill or a relaunch leaves of their progress.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/EndlessStore.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/io/AtomicFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/MapFixture.h"
#include "map/LevelSelectPanel.h"
#include "play/EndlessPlay.h"
#include "play/LevelBoard.h"
#include "play/LevelControl.h"
#include "screens/LevelPanel.h"
#include "screens/LoadingPanel.h"
#include "screens/StartPanel.h"
#include "support/SeenShows.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

using C = ProjectConsts;
constexpr int64_t kToday = 20'000;  // a fixed day, so the daily puzzle is the same every run

// The cast gives null both for a form that isn't there and for one of another type, and a missing
// UIManager gives null too, so callers have a single pointer to test. Leaving T out asks for the
// plain BaseUIForm, which is enough for Shown.
template <class T = BaseUIForm>
T* Form(const char* name) {
    UIManager* ui = UIManager::GetInstance();
    return dynamic_cast<T*>(ui ? ui->FindForm(name) : nullptr);
}

// Judged by activeInHierarchy, so a form that is itself switched on but sits under a hidden parent
// counts as not shown.
bool Shown(const char* name) {
    BaseUIForm* f = Form(name);
    return f && f->gameObject()->activeInHierarchy();
}

// A missing text reads as "(none)", so a comparison fails with a readable value instead of
// dereferencing null.
std::string TextOf(const Ref<Text>& t) {
    return t ? t->text : std::string("(none)");
}

// A player with levels 1..won complete (their shows seen) and, when given, an Endless.txt.
struct Player {
    test::GameHarness game;
    // `seen`: the levels whose shows were seen (default: all those won).
    explicit Player(int won, const std::string& endless = "", int seen = -1) {
        // The day and the files are set before Start, so the game comes up with them in place.
        // Player(10, "", 9), for example, has ten levels complete but nine shows seen, which
        // leaves level 10's show owed.
        EndlessPlay::Get().SetTodayForTests(kToday);
        test::WriteSave(game.DataFile(), test::StatesWithComplete(won));
        test::MarkShowsSeen(game.dataDir(), seen < 0 ? won : seen);
        // An empty text writes no Endless.txt at all, rather than an empty one.
        if (!endless.empty()) AtomicFile::Write(EndlessFile(), endless);
        game.Start();
        game.Frames(2);
    }
    // EndlessPlay::Get() outlives the Player, so a fixed day left in it would carry over into the
    // next test.
    ~Player() { EndlessPlay::Get().SetTodayForTests(std::nullopt); }
    std::filesystem::path EndlessFile() const { return game.dataDir() / EndlessStore::kFileName; }
    // Reads the file afresh on each call, so the tests check what reached the disk and not what
    // the game holds in memory. A file that is missing or can't be decoded gives a default
    // EndlessProgress.
    EndlessProgress Saved() const {
        auto text = AtomicFile::ReadAll(EndlessFile());
        auto d = EndlessProgress::Decode(text ? *text : std::string());
        return d.progress ? *d.progress : EndlessProgress{};
    }
    LevelSelectPanel* map() const { return Form<LevelSelectPanel>(C::LevelSelectPanel); }
    LevelPanel* hud() const { return Form<LevelPanel>(C::LevelPanel); }
    // Needs the start screen to be coming up, so call it after a start or a restart. A failed
    // ASSERT in here leaves this helper but not the test that called it.
    void ToMap() {
        game.Seconds(3);
        auto* start = Form<StartPanel>(C::StartPanel);
        ASSERT_TRUE(start && start->button_start);
        ASSERT_TRUE(game.Tap(start->button_start->gameObject()));
        game.Seconds(1.5);  // the slide over
        ASSERT_TRUE(Shown(C::LevelSelectPanel));
    }
    // Follows a load to its end; the level is dealt on a worker in real time.
    void Load() {
        // One frame first, so that a load just asked for can bring its panel up. The worker runs
        // on the real clock while frames are simulated, so without the sleep the loop could use up
        // its frames before the level is dealt. 60000 frames at 200 microseconds allow it at least
        // 12 seconds. With no loading panel the loop is skipped.
        game.Frames(1);
        auto* loading = Form<LoadingPanel>(C::LoadingPanel);
        for (int f = 0; f < 60000 && loading && loading->IsLoading(); ++f) {
            game.Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        game.Seconds(1);
    }
    void Tap(const Ref<Button>& b) {
        ASSERT_TRUE(b && b->gameObject()->activeInHierarchy());
        ASSERT_TRUE(game.Tap(b->gameObject()));
        Load();
        game.Seconds(3.5);  // the trees in, the caption gone
    }
    // Looks the board up again on each frame and repeats BeginnerWin whenever the board isn't
    // locked, so a level that needs several calls still gets to Won(). The limit of 3600 frames is
    // a minute of game time.
    void Win() {
        for (int f = 0; f < 60 * 60; ++f) {
            LevelControl* board = FindLevelBoard();
            ASSERT_NE(board, nullptr);
            if (board->Won()) return;
            if (!board->Locked()) board->BeginnerWin();
            game.Frames(1);
        }
        FAIL() << "the level was not won";
    }
    // The board's way on 2 s after the win, and the load.
    void After() {
        // The extra 0.1 s carries the wait past the board's own 2 s, so the way on has been taken
        // before Load starts watching.
        game.Seconds(2.1);
        Load();
    }
};

TEST(EndlessPlay, TheMapOffersTheDailyAfterLevelTenAndMoreLevelsAfterAllForty) {
    struct Case {
        int won;
        bool daily, more;
    } cases[] = {{1, false, false},
                 {9, false, false},
                 {10, true, false},
                 {39, true, false},
                 {40, true, true}};
    // The cases stand on both sides of each threshold, 9 and 10 for the daily puzzle, 39 and 40
    // for more levels. Each one starts a new game from its own save.
    for (const Case& c : cases) {
        SCOPED_TRACE("levels won: " + std::to_string(c.won));
        Player p(c.won);
        p.ToMap();
        LevelSelectPanel* map = p.map();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->button_daily->gameObject()->activeSelf(), c.daily);
        EXPECT_EQ(map->button_moreLevels->gameObject()->activeSelf(), c.more);
        if (c.more) {
            EXPECT_EQ(TextOf(map->text_moreLevelsLine), "Level 41");
        }
        // The map's controls go with the letterbox bars and come back with them.
        map->UiHide();
        EXPECT_FALSE(map->button_daily->gameObject()->activeSelf());
        EXPECT_FALSE(map->button_moreLevels->gameObject()->activeSelf());
        // Showing the controls again must bring back what this player had, not switch everything
        // on: with 10 levels won the daily button returns and the other stays hidden.
        map->UiShow();
        EXPECT_EQ(map->button_daily->gameObject()->activeSelf(), c.daily);
        EXPECT_EQ(map->button_moreLevels->gameObject()->activeSelf(), c.more);
    }
}

TEST(EndlessPlay, TheEntriesWaitWhileAShowHoldsTheMap) {
    // Level 10's chain show is still owed: it plays as the map comes up.
    Player p(10, "", 9);
    p.ToMap();
    GameObject* ctrl = GameObject::FindWithTag("_TagLeavesCtrl");
    ASSERT_NE(ctrl, nullptr);
    // Without a show in progress the refusal checked below would prove nothing.
    ASSERT_FALSE(ctrl->GetComponent<LeavesCtrl>()->leavesClickable()) << "no show is playing";
    p.game.log().Clear();
    // Calls the handler directly instead of tapping, so the refusal has to come from the handler
    // itself. The log was cleared just before, so a loading line from earlier can't be mistaken
    // for this click's.
    p.map()->DailyOnClick();
    p.game.Seconds(0.5);
    EXPECT_NE(ProjectConfig::CurrentLevelNum, EndlessPlay::kDailyLevelNum);
    EXPECT_FALSE(p.game.log().Contains("LoadingPanel: loading code 1001"));
    EXPECT_TRUE(Shown(C::LevelSelectPanel));
}

TEST(EndlessPlay, AnEndlessWinGoesOnToTheNextLevelAndLeavesDataTxtAlone) {
    Player p(40);
    const auto dataBefore = AtomicFile::ReadAll(p.game.DataFile());
    p.ToMap();
    p.Tap(p.map()->button_moreLevels);
    ASSERT_EQ(ProjectConfig::CurrentLevelNum, 41);
    ASSERT_NE(FindLevelBoard(), nullptr);
    EXPECT_TRUE(Shown(C::LevelPanel));
    EXPECT_EQ(TextOf(p.hud()->text_levelName), "Level 41");
    EXPECT_TRUE(p.hud()->text_levelName->gameObject()->activeInHierarchy());

    p.Win();
    // Read before After(), so the progress must be on disk at the win itself and not at the move
    // to the next level.
    EndlessProgress saved = p.Saved();
    EXPECT_EQ(saved.next, 42);
    EXPECT_EQ(saved.levelVersions.count(41), 1u);
    EXPECT_FALSE(saved.seen.empty()) << "the waves met are kept, so none comes back";
    p.After();
    EXPECT_EQ(ProjectConfig::CurrentLevelNum, 42);
    ASSERT_NE(FindLevelBoard(), nullptr);
    EXPECT_TRUE(Shown(C::LevelPanel));
    EXPECT_FALSE(Shown(C::LevelSelectPanel));
    EXPECT_EQ(TextOf(p.hud()->text_levelName), "Level 42");
    EXPECT_TRUE(p.game.log().Contains("LoadingPanel: loading code 1001"));

    // A second win from a level reached without the map, to show that the chain carries on from 42
    // to 43.
    p.Win();
    p.After();
    EXPECT_EQ(p.Saved().next, 43);
    EXPECT_EQ(ProjectConfig::CurrentLevelNum, 43);
    EXPECT_EQ(AtomicFile::ReadAll(p.game.DataFile()), dataBefore)
        << "Data.txt holds the forty only";
}

TEST(EndlessPlay, ARelaunchMidLevelKeepsTheLevelsWonAndOffersTheSameLevelAgain) {
    Player p(40, "roostmere-endless 1\nnext 45\nlevel 44 1\n");
    p.ToMap();
    EXPECT_EQ(TextOf(p.map()->text_moreLevelsLine), "Level 45");
    p.Tap(p.map()->button_moreLevels);
    ASSERT_EQ(ProjectConfig::CurrentLevelNum, 45);
    // Killed in the middle of level 45: nothing was won, nothing is lost.
    p.game.Restart();
    p.game.Frames(2);
    p.ToMap();
    EXPECT_EQ(p.Saved().next, 45);
    EXPECT_EQ(p.Saved().levelVersions.count(44), 1u);
    EXPECT_EQ(TextOf(p.map()->text_moreLevelsLine), "Level 45");
}

TEST(EndlessPlay, TheDailyPuzzleCarriesTheStreakOnAndIsOneADay) {
    // Yesterday's was won on a streak of 2: today's makes it 3.
    Player p(10, "roostmere-endless 1\nnext 41\ndaily " + std::to_string(kToday - 1) + " 2 2\n");
    const auto dataBefore = AtomicFile::ReadAll(p.game.DataFile());
    p.ToMap();
    EXPECT_EQ(TextOf(p.map()->text_dailyLine), "Streak 2");
    p.Tap(p.map()->button_daily);
    ASSERT_EQ(ProjectConfig::CurrentLevelNum, EndlessPlay::kDailyLevelNum);
    ASSERT_NE(FindLevelBoard(), nullptr);
    EXPECT_EQ(TextOf(p.hud()->text_levelName), "Daily · streak 2");
    p.Win();
    p.After();
    // Back to the map, where the entry says it is done for today.
    EXPECT_TRUE(Shown(C::LevelSelectPanel));
    EndlessProgress saved = p.Saved();
    // The saved day was 19999 and today is 20000, the day right after it, so the streak goes from
    // 2 to 3.
    EXPECT_EQ(saved.dailyLast, kToday);
    EXPECT_EQ(saved.dailyStreak, 3);
    EXPECT_EQ(saved.next, 41) << "the daily puzzle is not an endless level";
    EXPECT_EQ(TextOf(p.map()->text_dailyLine), "Done! Streak 3");
    EXPECT_FALSE(p.map()->button_daily->interactable());
    EXPECT_EQ(AtomicFile::ReadAll(p.game.DataFile()), dataBefore);
}

TEST(EndlessPlay, EveryPlayerGetsTheSameDailyPuzzleOnADay) {
    // No Player here, so the seed is asked for without a save, and the fixed day has to be cleared
    // by hand.
    EndlessPlay::Get().SetTodayForTests(kToday);
    EndlessSeries::Seed a = EndlessPlay::Get().SeedFor(EndlessPlay::kDailyLevelNum);
    EndlessPlay::Get().SetTodayForTests(kToday + 1);
    EndlessSeries::Seed b = EndlessPlay::Get().SeedFor(EndlessPlay::kDailyLevelNum);
    EndlessPlay::Get().SetTodayForTests(std::nullopt);
    EXPECT_TRUE(a.daily);
    EXPECT_EQ(a.number, kToday) << "the seed is the day, nothing of the player's";
    EXPECT_NE(a, b);
}

TEST(EndlessPlay, NamesOnTheHud) {
    struct Case {
        int level, streak;
        const char* name;
    } cases[] = {{12, 0, ""},
                 {40, 0, ""},
                 {41, 0, "Level 41"},
                 {1234, 0, "Level 1234"},
                 {EndlessPlay::kDailyLevelNum, 0, "Daily puzzle"},
                 {EndlessPlay::kDailyLevelNum, 5, "Daily · streak 5"}};
    // Level 40 is the last with an empty name and 41 the first with one. A daily streak of 0 is
    // left out of the name.
    for (const Case& c : cases)
        EXPECT_EQ(LevelPanel::LevelName(c.level, c.streak), c.name) << c.level;
    EXPECT_EQ(LevelSelectPanel::DailyLine(false, 0), "A new puzzle every day");
    EXPECT_EQ(LevelSelectPanel::DailyLine(true, 1), "Done! Streak 1");
}

}  // namespace
}  // namespace rm
