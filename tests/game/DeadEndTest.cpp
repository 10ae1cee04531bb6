// The dead-end banner against the exact solver: random plays on every shipped level and wave,
// and where the banner may not show.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "core/GlobalDataProxy.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/mvc/Facade.h"
#include "play/BoardModel.h"
#include "play/LevelControl.h"
#include "play/Solver.h"
#include "support/GameHarness.h"
#include "tutorial/DeadEndWatch.h"
#include "ui/SysDefine.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

class DeadEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.assetsDir = std::string(ROOSTMERE_SOURCE_DIR) + "/assets";
        game.Start();
        game.Frames(2);
    }
    void Open(int level) {
        Facade::Instance()
            .RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME)
            ->SetLevelData(level - 1, 1);
        game.OpenLevel(level);
        ASSERT_NE(game.Board(), nullptr);
        ASSERT_TRUE(Settle()) << "level " << level;
    }
    LevelControl& board() { return *game.Board(); }
    DeadEndWatch& watch() { return *game.Board()->GetComponent<DeadEndWatch>(); }
    bool Settle() { return game.SettleBoard(900); }
    // Half a second of game time at rest, and the worker's answer (it runs on the clock).
    void Rest() {
        game.Seconds(0.5);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((watch().Searching() || !watch().Judged()) &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            game.Frames(1);
        }
        game.Frames(1);
    }
    BoardModel Now() {
        BoardModel m;
        EXPECT_TRUE(board().Snapshot(m));
        return m;
    }
    static bool NoWay(const BoardModel& m) {
        return Solver::Solve(m).status == Solver::Status::Unsolvable;
    }
    bool BannerUp() {
        GameObject* b = watch().banner();
        return watch().Shown() && b && b->activeInHierarchy();
    }
    Transform* Icon(const char* button) {
        GameObject* canvas = GameObject::FindWithTag(SysDefine::SYS_TAG_CANVAS);
        return canvas->transform()->Find(std::string(button) + "/icon");
    }
    // Plays random accepted moves until the exact solver finds no way; false if none came.
    bool PlayIntoACorner(std::mt19937& rng, int moves) {
        for (int i = 0; i < moves; ++i) {
            BoardModel m = Now();
            if (NoWay(m)) return true;
            std::vector<Solver::Move> ok;
            for (int f = 0; f < m.TreeCount(); ++f)
                for (int t = 0; t < m.TreeCount(); ++t) {
                    BoardModel next = m;
                    if (next.ApplyMove(f, t) == BoardModel::Outcome::Played) ok.push_back({f, t});
                }
            if (ok.empty()) return false;
            Solver::Move pick = ok[std::uniform_int_distribution<size_t>(0, ok.size() - 1)(rng)];
            if (!game.TapTree(pick.from) || !game.TapTree(pick.to) || !Settle()) return false;
        }
        return NoWay(Now());
    }

    test::GameHarness game;
};

// Every shipped level but the first, every wave (reached by skipping), random plays from its
// start: at each rest the banner shows exactly when the solver finds no way, and goes with
// the undo that gives the way back.
TEST_F(DeadEndTest, RandomPlaysOnEveryWaveAgreeWithTheSolver) {
    std::mt19937 rng(33);
    int positions = 0, corners = 0;
    for (int level = 2; level <= ProjectConfig::kLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Open(level);
        if (HasFatalFailure()) return;
        for (int wave = 0; wave < board().WaveCount(); ++wave) {
            SCOPED_TRACE("wave " + std::to_string(wave));
            if (wave > 0) {
                Facade::Instance().SendNotification(ProjectConsts::Reg_SkipLevelCommand);
                game.Seconds(1.5);
                ASSERT_TRUE(Settle());
                ASSERT_EQ(board().CurrentWave(), wave);
            }
            for (int step = 0; step < 10; ++step) {
                Rest();
                BoardModel m = Now();
                const bool noWay = NoWay(m);
                ++positions;
                ASSERT_EQ(BannerUp(), noWay) << "after " << step << " moves";
                if (noWay) {
                    ++corners;
                    // Back one move: a board with a way again, and no banner over it.
                    Facade::Instance().SendNotification(ProjectConsts::Reg_UndoCommand);
                    ASSERT_TRUE(Settle());
                    Rest();
                    EXPECT_EQ(BannerUp(), NoWay(Now())) << "after the undo";
                    break;
                }
                std::vector<Solver::Move> ok;
                for (int f = 0; f < m.TreeCount(); ++f)
                    for (int t = 0; t < m.TreeCount(); ++t) {
                        BoardModel next = m;
                        if (next.ApplyMove(f, t) == BoardModel::Outcome::Played)
                            ok.push_back({f, t});
                    }
                if (ok.empty()) break;
                Solver::Move pick =
                    ok[std::uniform_int_distribution<size_t>(0, ok.size() - 1)(rng)];
                ASSERT_TRUE(game.TapTree(pick.from));
                ASSERT_TRUE(game.TapTree(pick.to));
                ASSERT_TRUE(Settle());
            }
        }
    }
    std::cout << "[ dead end ] " << positions << " positions at rest, " << corners
              << " with no way\n";
    EXPECT_GT(corners, 0) << "random plays should find some corners";
}

TEST_F(DeadEndTest, NeverOnTheTutorialLevel) {
    Open(1);
    game.Seconds(1);
    EXPECT_FALSE(watch().Searching());
    EXPECT_FALSE(watch().Judged());
    EXPECT_FALSE(watch().Shown());
}

// A corner on level 11 (a boom that must go off): the banner and the pulsing buttons, hidden
// under a pop-up and during a swap, back when they close, gone with a restart.
TEST_F(DeadEndTest, WhereTheBannerStands) {
    Open(11);
    std::mt19937 rng(7);
    bool cornered = false;
    for (int tries = 0; tries < 20 && !cornered; ++tries) {
        cornered = PlayIntoACorner(rng, 8);
        if (!cornered) {
            Facade::Instance().SendNotification(ProjectConsts::Reg_RestartCommand);
            game.Seconds(1);
            ASSERT_TRUE(Settle());
        }
    }
    ASSERT_TRUE(cornered);
    Rest();
    ASSERT_TRUE(BannerUp());
    game.Seconds(0.3);
    EXPECT_GT(Icon(DeadEndWatch::kUndoButton)->localScale().x, 1.01f) << "undo pulses";
    EXPECT_GT(Icon(DeadEndWatch::kRestartButton)->localScale().x, 1.01f) << "restart pulses";

    UIManager* ui = UIManager::GetInstance();
    ui->ShowUIForms(ProjectConsts::MenuPanel);
    game.Frames(2);
    EXPECT_FALSE(BannerUp()) << "not under the pause menu";
    EXPECT_FLOAT_EQ(Icon(DeadEndWatch::kUndoButton)->localScale().x, 1.0f);
    ui->CloseUIForms(ProjectConsts::MenuPanel);
    game.Seconds(0.5);
    EXPECT_TRUE(BannerUp()) << "back once the menu closes";

    ASSERT_TRUE(board().OpenExchange(false, 0));
    game.Frames(2);
    EXPECT_FALSE(BannerUp()) << "not during a swap";
    ASSERT_TRUE(board().CloseExchange());
    game.Seconds(1);
    ASSERT_TRUE(Settle());
    Rest();
    EXPECT_TRUE(BannerUp()) << "the same board after a swap given up";

    Facade::Instance().SendNotification(ProjectConsts::Reg_RestartCommand);
    game.Frames(1);
    EXPECT_FALSE(BannerUp());
    game.Seconds(1);
    ASSERT_TRUE(Settle());
    Rest();
    EXPECT_FALSE(BannerUp());
    EXPECT_FLOAT_EQ(Icon(DeadEndWatch::kRestartButton)->localScale().x, 1.0f);
}

}  // namespace
}  // namespace rm
