// What a win, a quit or a kill leaves behind: the level's pop-ups, the map's once-only
// shows and the review prompt, and a save whose levels are complete out of order.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/GlobalDataCodec.h"
#include "core/OnceOnly.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/PrefStore.h"
#include "engine/mvc/Facade.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "game/MapFixture.h"
#include "map/LeavesCtrl.h"
#include "play/LevelBoard.h"
#include "play/LevelControl.h"
#include "screens/LevelPanel.h"
#include "screens/LoadingPanel.h"
#include "screens/StartPanel.h"
#include "support/CanvasPaths.h"
#include "support/SeenShows.h"
#include "ui/UIManager.h"
#include "ui/UIMaskMgr.h"

namespace rm {
namespace {

using test::At;

using C = ProjectConsts;

template <class T = BaseUIForm>
T* Form(const char* name) {
    UIManager* ui = UIManager::GetInstance();
    return dynamic_cast<T*>(ui ? ui->FindForm(name) : nullptr);
}

bool Shown(const char* name) {
    BaseUIForm* f = Form(name);
    return f && f->gameObject()->activeInHierarchy();
}

bool MaskShown() {
    GameObject* m = UIMaskMgr::GetInstance()->maskPanel();
    return m && m->activeSelf();
}

bool ShowSpent(int index) {
    return PrefStore::Global().GetInt(OnceOnly::ShowKey(index)) != 0;
}

std::string SeenLine(int index) {
    return "the show of level index " + std::to_string(index) + " has been seen through";
}

std::string StartLine(int index) {
    return "the show of level index " + std::to_string(index) + " starts";
}

// A player with levels 1..won complete (and what came with them seen), playing on.
struct Player {
    test::GameHarness game;
    explicit Player(int won, int exchange = 2) {
        GlobalDataCodec::Record r;
        r.levelState = test::StatesWithComplete(won);
        r.exchangeNum = exchange;
        auto bytes = GlobalDataCodec::Write(r);
        AtomicFile::Write(game.DataFile(), std::string(bytes.begin(), bytes.end()));
        test::MarkShowsSeen(game.dataDir(), won);
        game.Start();
        game.Frames(2);
    }
    LevelPanel* hud() const { return Form<LevelPanel>(C::LevelPanel); }
    void Open(int level) {
        UIManager::GetInstance()->CloseUIForms(C::StartPanel);
        game.OpenLevel(level);
        game.Seconds(3.5);  // the trees in, the caption gone
    }
    // Wins the level on screen wave by wave; `asTheLastBirdFlies` runs just before the
    // last wave is won (a tap that lands while the completing bird is in the air).
    void Win(const std::function<void()>& asTheLastBirdFlies = {}) {
        for (int f = 0; f < 60 * 60; ++f) {
            LevelControl* board = FindLevelBoard();
            ASSERT_NE(board, nullptr);
            if (board->Won()) return;
            if (!board->Locked()) {
                if (board->CurrentWave() == board->WaveCount() - 1 && asTheLastBirdFlies)
                    asTheLastBirdFlies();
                board->BeginnerWin();
            }
            game.Frames(1);
        }
        FAIL() << "the level was not won";
    }
    // Follows a load to its end (the scene's art is drawn on worker threads in real time).
    void Load() {
        auto* loading = Form<LoadingPanel>(C::LoadingPanel);
        for (int f = 0; f < 60000 && loading && loading->IsLoading(); ++f) {
            game.Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        game.Seconds(1);  // the 0.1 s hand-over and its slide
    }
    // The board's way back 2 s after the win, and the load.
    void Return() {
        game.Seconds(2.1);
        Load();
    }
    // From the start screen onto the map by its start button.
    void ToMap() {
        game.Seconds(3);
        auto* start = Form<StartPanel>(C::StartPanel);
        ASSERT_TRUE(start && start->button_start);
        ASSERT_TRUE(game.Tap(start->button_start->gameObject()));
        game.Seconds(0.5);
        ASSERT_TRUE(Shown(C::LevelSelectPanel));
    }
    // Quits during whatever plays and starts again.
    void Relaunch() {
        game.Restart();
        game.Frames(2);
        game.log().Clear();
    }
};

TEST(WinAftermath, APopUpOpenedAsTheLastBirdFliesStaysWithItsLevel) {
    for (const char* popUp : {C::SkipLevelPanel, C::GetItemPanel}) {
        SCOPED_TRACE(popUp);
        Player p(5, /*exchange=*/0);  // level 6 next: its first win asks for a rating
        p.Open(6);
        auto offer = [&p, popUp] {
            if (popUp == std::string(C::GetItemPanel)) {
                p.hud()->tempUndoNums = 0;
                p.hud()->UndoAction.Invoke();
            } else {
                p.hud()->SkipAction.Invoke();
            }
        };
        p.Win(offer);
        ASSERT_TRUE(Shown(popUp));
        p.Return();
        // On the map: the review alone, over the map; the offer went with the level.
        ASSERT_TRUE(Shown(C::LevelSelectPanel));
        EXPECT_TRUE(Shown(C::ReviewPanel));
        EXPECT_FALSE(Shown(popUp));
        EXPECT_EQ(UIManager::GetInstance()->ShowCurrentUIFormsCount(), 2);
        ASSERT_TRUE(p.game.Tap(At("PopUp/ReviewPanel(Clone)/button_close")));
        p.game.Seconds(1);  // and its slide
        EXPECT_FALSE(Shown(C::ReviewPanel));
        EXPECT_FALSE(MaskShown());
        EXPECT_TRUE(p.game.Tap(test::MapGame::Leaf(7)));  // the map takes taps again
        p.Load();
        ASSERT_NE(FindLevelBoard(), nullptr);
        EXPECT_EQ(ProjectConfig::CurrentLevelNum, 7);
        // The next level: the same button offers again.
        p.game.Seconds(3);
        offer();
        EXPECT_TRUE(Shown(popUp));
        EXPECT_TRUE(MaskShown());
    }
}

TEST(WinAftermath, ThePauseMenusWayOutDuringTheWinningFlightSpendsNothing) {
    struct Case {
        const char* button;
        bool toMap;
    };
    for (const Case& c :
         {Case{"msg/button_toLevelSelect", true}, Case{"msg/button_toMain", false}}) {
        SCOPED_TRACE(c.button);
        Player p(1);  // level 2 next: its first win brings bird 1's show
        p.Open(2);
        p.Win([&p] { p.hud()->MenuAction.Invoke(); });
        p.game.Seconds(0.5);  // past the menu's slide
        ASSERT_TRUE(p.game.Tap(At(std::string("PopUp/MenuPanel(Clone)/") + c.button)));
        p.Return();  // the board's own return comes while that load runs
        EXPECT_FALSE(p.game.log().Contains("is ignored"));
        EXPECT_FALSE(ShowSpent(1));
        if (!c.toMap) {
            ASSERT_TRUE(Shown(C::StartPanel));
            EXPECT_FALSE(p.game.log().Contains(StartLine(1)));
            p.ToMap();
        }
        // The map entry plays what the win earned, and its end spends it.
        EXPECT_TRUE(p.game.log().Contains(StartLine(1)));
        p.game.Seconds(7.5);
        EXPECT_TRUE(ShowSpent(1));
        EXPECT_EQ(p.game.log().Count(SeenLine(1)), 1);
    }
}

TEST(WinAftermath, AShowCutOffByAQuitPlaysAtTheNextMapEntryAndOnlyThere) {
    struct Case {
        const char* when;
        std::function<void(Player&)> upTo;  // from the win to the moment of the quit
    };
    const Case cases[] = {
        {"in the 2 s after the win", [](Player& p) { p.game.Seconds(1); }},
        {"during the load",
         [](Player& p) {
             p.game.Seconds(2.1);
             ASSERT_TRUE(Form<LoadingPanel>(C::LoadingPanel)->IsLoading());
         }},
        {"mid-show",
         [](Player& p) {
             p.Return();
             ASSERT_TRUE(p.game.log().Contains(StartLine(9)));
             p.game.Seconds(3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Player p(9);  // level 10 next: its first win opens the first chain
        p.Open(10);
        p.Win();
        c.upTo(p);
        EXPECT_FALSE(ShowSpent(9));
        p.Relaunch();
        EXPECT_FALSE(ShowSpent(9));
        p.ToMap();
        EXPECT_EQ(p.game.log().Count(StartLine(9)), 1);
        p.game.Seconds(7);
        EXPECT_TRUE(ShowSpent(9));
        EXPECT_EQ(p.game.log().Count(SeenLine(9)), 1);
        // Seen through: never again.
        p.Relaunch();
        p.ToMap();
        EXPECT_FALSE(p.game.log().Contains("starts"));
    }
}

TEST(WinAftermath, TheReviewQuestionCutOffByAQuitIsAskedAgainUntilAnswered) {
    Player p(5);  // level 6 next: its first win asks for a rating
    p.Open(6);
    p.Win();
    p.Return();
    ASSERT_TRUE(Shown(C::ReviewPanel));
    EXPECT_FALSE(OnceOnly::Spent(OnceOnly::ReviewKey));
    p.Relaunch();
    p.ToMap();
    ASSERT_TRUE(Shown(C::ReviewPanel));
    p.game.Seconds(1);
    ASSERT_TRUE(p.game.Tap(At("PopUp/ReviewPanel(Clone)/button_close")));
    EXPECT_TRUE(OnceOnly::Spent(OnceOnly::ReviewKey));
    p.Relaunch();
    p.ToMap();
    EXPECT_FALSE(Shown(C::ReviewPanel));
}

TEST(WinAftermath, TheFinalShowCutOffAtAnyMomentEndsSeenThroughOnce) {
    Player p(39);
    p.Open(40);
    p.Win();
    p.Return();
    ASSERT_TRUE(p.game.log().Contains(StartLine(39)));
    // Quit early, mid-flight and a second before its last step; each start plays it again.
    for (double quitAt : {1.0, 20.0, 44.0}) {
        SCOPED_TRACE(quitAt);
        p.game.Seconds(quitAt);
        EXPECT_FALSE(ShowSpent(39));
        p.Relaunch();
        p.ToMap();
        EXPECT_EQ(p.game.log().Count(StartLine(39)), 1);
    }
    p.game.Seconds(46);
    EXPECT_TRUE(ShowSpent(39));
    EXPECT_EQ(p.game.log().Count(SeenLine(39)), 1);
    p.Relaunch();
    p.ToMap();
    EXPECT_FALSE(p.game.log().Contains("starts"));
    // The ending stands: the big bird at the top.
    GameObject* fpx = GameObject::Find("fpx");
    ASSERT_NE(fpx, nullptr);
    EXPECT_EQ(fpx->parent(), GameObject::Find("fpxEndingPos"));
}

TEST(WinAftermath, WhatIsOwedFollowsTheSaveAndTheFlags) {
    test::GameHarness game;
    game.Start();
    auto with = [](int won, std::initializer_list<int> alsoComplete) {
        auto s = test::StatesWithComplete(won);
        for (int i : alsoComplete)
            s[static_cast<size_t>(i)] = 3;
        return std::vector<int>(s.begin(), s.end());
    };
    struct Case {
        const char* what;
        std::vector<int> states;
        std::vector<int> spent;  // show indexes seen through
        bool reviewSpent;
        std::optional<int> show;
        bool review;
    };
    const std::vector<int> allShows(ProjectConfig::AnimationLevelNums.begin(),
                                    ProjectConfig::AnimationLevelNums.end());
    std::vector<int> allButFinal = allShows;
    std::erase(allButFinal, 39);
    const Case cases[] = {
        {"a new player", with(0, {}), {}, false, std::nullopt, false},
        {"level 1 won, its show cut off", with(1, {}), {}, false, 0, false},
        {"level 10 won: the highest first", with(10, {}), {0}, true, 9, false},
        {"level 6 won, the shows seen", with(6, {}), {0, 1, 3}, false, std::nullopt, true},
        {"the review answered", with(6, {}), {0, 1, 3}, true, std::nullopt, false},
        {"level 40 alone is not the end", with(5, {39}), {0, 1, 3}, true, std::nullopt, false},
        {"all forty: the final show", with(40, {}), allButFinal, true, 39, false},
        {"all forty, a bird's show left: the ending took it", with(40, {}),
         [&] {
             auto s = allShows;
             std::erase(s, 28);
             return s;
         }(),
         true, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrefStore& prefs = PrefStore::Global();
        for (int i : allShows)
            prefs.SetInt(OnceOnly::ShowKey(i), 0);
        for (int i : c.spent)
            prefs.SetInt(OnceOnly::ShowKey(i), 1);
        prefs.SetInt(OnceOnly::ReviewKey, c.reviewSpent ? 1 : 0);
        EXPECT_EQ(OnceOnly::DueShow(c.states), c.show);
        EXPECT_EQ(OnceOnly::ReviewDue(c.states), c.review);
    }
    game.Stop();
}

TEST(WinAftermath, ASaveWithLevelFortyCompleteAndGapsShowsEachLeafAsItsOwn) {
    auto states = test::StatesWithComplete(5);
    states[39] = 3;
    test::MapGame m(&states);
    auto errors = [&m] {
        int n = 0;
        for (const LogRecord& r : m.game.log().Records())
            n += r.level == LogLevel::Error;
        return n;
    };
    // Leaf 40 shows its completion, though the stars have not opened it.
    GameObject* leaf40 = test::MapGame::Leaf(40);
    ASSERT_NE(leaf40, nullptr);
    EXPECT_NE(leaf40->GetComponent<SpriteRenderer>()->material->kind(), MaterialKind::GreyScale);
    EXPECT_TRUE(test::MapGame::Path("levels/leave40/ui_star")->activeSelf());
    EXPECT_FALSE(test::MapGame::Path("levels/leave7/ui_star")->activeSelf());
    // Not the ending: the big bird sleeps at the foot, the resting birds sit at their
    // places, and their shows have the birds they fly.
    EXPECT_NE(GameObject::Find("fpx")->parent(), GameObject::Find("fpxEndingPos"));
    for (int n = 1; n <= 10; ++n)
        EXPECT_NE(test::MapGame::Path("birdStartPos/bird" + std::to_string(n) + "/bird" +
                                      std::to_string(n) + "(Clone)"),
                  nullptr)
            << n;
    EXPECT_FALSE(OnceOnly::ShowDue(39, states));
    UIManager::GetInstance()->ShowUIForms(C::LevelSelectPanel);
    Facade::Instance().SendNotification(C::Reg_ShowAnimationCommand, 1);
    m.game.Seconds(7.5);
    EXPECT_EQ(errors(), 0);
    EXPECT_TRUE(ShowSpent(1));
}

}  // namespace
}  // namespace rm
