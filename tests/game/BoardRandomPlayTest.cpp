// A seeded random player: taps trees, swaps birds, undoes, restarts and skips on real levels
// with quick, uneven timing. After each settle every perch must show the piece its code names
// and every bird kind must keep its count; the times the rules' model, played beside the scene,
// disagreed with the board at a rest are reported. ROOSTMERE_BOARD_SOAK_ACTIONS sets the number
// of actions (scripts/board-soak.sh runs the long version).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "core/GlobalDataProxy.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/mvc/Facade.h"
#include "engine/time/Time.h"
#include "play/LevelControl.h"
#include "play/TreeData.h"
#include "support/BoardCheck.h"
#include "support/GameHarness.h"

namespace rm {
namespace {

struct SoakReport {
    long actions = 0, settles = 0, mismatches = 0, countErrors = 0, stuck = 0, modelMismatches = 0;
};

class RandomPlayer {
  public:
    RandomPlayer(test::GameHarness& game, uint32_t seed) : game_(game), rng_(seed) {}

    void PlayLevel(int level, long actions, SoakReport& r) {
        Open(level);
        for (long i = 0; i < actions; ++i) {
            Act();
            ++r.actions;
            game_.Frames(Pick(0, 12));
            if (Board().IsInvoking("Clear")) {
                // Won: back to the first wave of a fresh board.
                Settle(r);
                CountModelMismatches(r);
                Open(level);
            } else if (i % 25 == 24) {
                Settle(r);
                game_.log().Clear();
            }
            if (HasFatalFailure()) return;
        }
        Settle(r);
        CountModelMismatches(r);
        game_.log().Clear();
    }

  private:
    // The board plays the rules' model beside the scene and counts the rests at which the
    // two disagree; read before the board goes.
    void CountModelMismatches(SoakReport& r) {
        if (game_.Board()) r.modelMismatches += Board().StepMismatches();
        modelSeen_ = 0;
    }
    int modelSeen_ = 0;
    static bool HasFatalFailure() { return ::testing::Test::HasFatalFailure(); }
    LevelControl& Board() { return *game_.Board(); }
    std::shared_ptr<GlobalDataProxy> Progress() {
        return Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    }
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    void Open(int level) {
        Progress()->SetLevelData(level - 1, 1);
        game_.OpenLevel(level);
        ASSERT_NE(game_.Board(), nullptr);
        game_.Seconds(3.5);
    }
    std::vector<int> ShownTrees() {
        std::vector<int> out;
        for (size_t t = 0; t < Board().TreeObjects().size(); ++t)
            if (Board().TreeObjects()[t] && Board().TreeObjects()[t]->activeSelf())
                out.push_back(static_cast<int>(t));
        return out;
    }
    void TapRandomTree() {
        auto shown = ShownTrees();
        if (shown.empty()) return;
        int t = shown[Pick(0, static_cast<int>(shown.size()) - 1)];
        Note("t" + std::to_string(t));
        game_.TapTree(t);
    }
    void TapRandomBird() {
        auto shown = ShownTrees();
        if (shown.empty()) return;
        int t = shown[Pick(0, static_cast<int>(shown.size()) - 1)], p = Pick(1, 4);
        Note("b" + std::to_string(t) + "." + std::to_string(p));
        game_.TapBird(t, p);
    }
    void Send(const char* name, std::string body = {}) {
        Note(std::string(name) + ":" + body);
        if (body.empty())
            Facade::Instance().SendNotification(name);
        else
            Facade::Instance().SendNotification(name, std::move(body));
    }
    std::string history_;
    void Note(const std::string& s) { history_ += s + " "; }
    void Act() {
        int roll = Pick(0, 99);
        Note("@" + std::to_string(Time::frameCount()));
        if (roll < 62) {
            TapRandomTree();
        } else if (roll < 80) {
            TapRandomBird();  // reaches a bird only while an exchange is choosing
        } else if (roll < 86) {
            if (Progress()->ExchangeNum() < 2) Progress()->AddExchangeItem(3);
            Send(ProjectConsts::Reg_ExchangeCommand, "start");
        } else if (roll < 89) {
            Send(ProjectConsts::Reg_ExchangeCommand, "stop");
        } else if (roll < 91) {
            Note("select");
            Board().StartBirdSelect();  // a new choice at any moment, also while one is open
        } else if (roll < 97) {
            Send(ProjectConsts::Reg_UndoCommand);
        } else if (roll < 99) {
            Send(ProjectConsts::Reg_RestartCommand);
        } else {
            Send(ProjectConsts::Reg_SkipLevelCommand);
        }
    }
    void Settle(SoakReport& r) {
        int frames = 0;
        while (!test::BoardSettled(Board()) && frames < 60 * 12) {
            if (Board().CanStopExchange()) Send(ProjectConsts::Reg_ExchangeCommand, "stop");
            game_.Frames(1);
            ++frames;
            if (Board().IsInvoking("Clear")) return;  // won while settling: counted next time
        }
        if (!test::BoardSettled(Board())) {
            ++r.stuck;
            ADD_FAILURE() << "the board never settled (level " << ProjectConfig::CurrentLevelNum
                          << " wave " << Board().CurrentWave()
                          << "): " << test::SettleBlocker(Board()) << "\n  after " << history_;
            return;
        }
        ++r.settles;
        auto bad = test::BoardMismatches(Board());
        r.mismatches += static_cast<long>(bad.size());
        std::string log;
        if (!bad.empty())
            for (auto& l : game_.log().Lines())
                log += "\n    " + l;
        for (auto& b : bad)
            ADD_FAILURE() << b << " on level " << ProjectConfig::CurrentLevelNum << " wave "
                          << Board().CurrentWave() << "\n  after " << history_ << log;
        if (Board().StepMismatches() != modelSeen_) {
            modelSeen_ = Board().StepMismatches();
            std::string said;
            for (auto& l : game_.log().Lines())
                if (l.find("board: the rules") != std::string::npos) said += "\n    " + l;
            // Reported, not failed: the board still counts booms by where their objects hang
            // while flights are shown, where the rules count them by their codes (BoardModel.h).
            std::printf("the rules' model left the board on level %d%s\n  after %s\n",
                        ProjectConfig::CurrentLevelNum, said.c_str(), history_.c_str());
        }
        history_.clear();
        auto now = test::KindCounts(Board()), start = test::StartKindCounts(Board());
        bool countsKept = now[0] <= start[0];  // good booms leave the board
        for (int k = 1; k <= 10; ++k)
            countsKept = countsKept && now[k] == start[k];
        if (!countsKept) {
            ++r.countErrors;
            ADD_FAILURE() << "kind counts changed on wave " << Board().CurrentWave();
        }
    }

    test::GameHarness& game_;
    std::mt19937 rng_;
};

TEST(BoardRandomPlayTest, EveryPerchMatchesItsCodeAfterEverySettle) {
    long total = 2100;
    if (const char* n = std::getenv("ROOSTMERE_BOARD_SOAK_ACTIONS")) total = std::atol(n);
    const std::vector<int> levels = {11, 22, 36, 37, 38, 39, 40};
    test::GameHarness game;
    game.Start();
    game.Frames(2);
    Log::SetEcho(false);
    SoakReport r;
    RandomPlayer player(game, 20261224);
    for (int level : levels) {
        player.PlayLevel(level, total / static_cast<long>(levels.size()), r);
        if (::testing::Test::HasFatalFailure()) return;
    }
    Log::SetEcho(true);
    std::printf(
        "board soak: %ld actions, %ld settles, %ld mismatches, %ld model mismatches, %ld count "
        "errors, %ld stuck\n",
        r.actions, r.settles, r.mismatches, r.modelMismatches, r.countErrors, r.stuck);
    EXPECT_EQ(r.mismatches, 0);
    EXPECT_EQ(r.countErrors, 0);
    EXPECT_EQ(r.stuck, 0);
}

}  // namespace
}  // namespace rm
