// The tutorial played other than as its prompts ask: moves where a tap or the swap is asked,
// Space where a button is asked, restart and undo pressed at any step, and the game after it.
// Run under the asan preset, a hook the tutorial leaves behind shows as a use after free.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/GlobalDataProxy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Keyboard.h"
#include "engine/mvc/Facade.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "play/BoardModel.h"
#include "play/LevelControl.h"
#include "play/Solver.h"
#include "screens/LevelPanel.h"
#include "support/GameHarness.h"
#include "tutorial/BeginnerLevel.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

// What a player may do instead of what a prompt asks.
enum class Answer { Otherwise, Restart, Undo };

class TutorialDetoursTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.Start();
        game.Frames(2);
        game.OpenLevel(1);
        ASSERT_NE(game.Board(), nullptr);
    }
    LevelControl* board() { return game.Board(); }
    LevelPanel* hud() {
        return dynamic_cast<LevelPanel*>(UIManager::GetInstance()->FindForm("LevelPanel"));
    }
    int wave() { return board() ? board()->CurrentWave() : -1; }
    BeginnerLevel* script() { return board() ? board()->GetComponent<BeginnerLevel>() : nullptr; }
    // The hint on screen (its text not faded out), or -1.
    int HintShown() {
        BeginnerLevel* s = script();
        for (int i = 0; s && i < static_cast<int>(s->GuideTexts.size()); ++i) {
            GameObject* g = s->GuideTexts[static_cast<size_t>(i)].get();
            if (!g || !g->activeInHierarchy()) continue;
            Transform* t = g->transform()->Find("text");
            auto* text = t ? t->gameObject()->GetComponent<Text>() : nullptr;
            if (text && text->color.a > 0.5f) return i;
        }
        return -1;
    }
    bool LevelOneWon() {
        auto proxy = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
        return proxy && proxy->GetGlobalData().LevelState[0] == 3;
    }
    static bool Shown(const Ref<Button>& b) {
        return b && b->gameObject()->activeInHierarchy() && b->interactable();
    }
    // Waits up to `limit` seconds for the board to take taps again.
    bool AwaitRest(double limit = 8) {
        for (double t = 0; t < limit; t += 0.1) {
            if (board() && board()->AtRest()) return true;
            game.Seconds(0.1);
        }
        return false;
    }
    // The solver's next move, played by two taps; false when there is none to play.
    bool PlayOneMove() {
        if (!AwaitRest()) return false;
        BoardModel shown;
        if (!board()->Snapshot(shown)) return false;
        Solver::Result r = Solver::Solve(shown);
        if (r.status != Solver::Status::Solved || r.path.empty()) return false;
        if (!game.TapTree(r.path[0].from)) return false;
        game.Seconds(0.3);
        if (!game.TapTree(r.path[0].to)) return false;
        game.Seconds(0.6);
        return true;
    }
    // Plays the current wave by ordinary moves until it changes or the level ends; a board
    // with no way on is mended by one free swap first.
    void WinWaveByMoves(int limit = 40) {
        const int w = wave();
        for (int i = 0; i < limit && board() && wave() == w; ++i)
            if (!PlayOneMove() && !SwapToWinnable()) game.Seconds(0.5);
    }
    // A free swap of the two birds that leave the wave winnable by moves: Space (the swap
    // button's own path); where that is refused, the board's exchange opened directly, as any
    // other path to a swap would (Space once did, with the button hidden).
    bool SwapToWinnable() {
        if (!AwaitRest()) return false;
        BoardModel shown;
        if (!board()->Snapshot(shown)) return false;
        for (int t1 = 0; t1 < shown.TreeCount(); ++t1)
            for (int p1 = 1; p1 <= 4; ++p1)
                for (int t2 = t1; t2 < shown.TreeCount(); ++t2)
                    for (int p2 = 1; p2 <= 4; ++p2) {
                        int a = shown.TreeAt(t1).codes[p1 - 1], b = shown.TreeAt(t2).codes[p2 - 1];
                        if (a <= 0 || b <= 0 || a == b) continue;
                        BoardModel m = shown;
                        auto out = m.ApplyExchange(t1, p1, t2, p2);
                        if (out != BoardModel::Outcome::Won &&
                            Solver::Solve(m).status != Solver::Status::Solved)
                            continue;
                        Keyboard::InjectKeyUp(Key::Space);
                        game.Seconds(0.5);
                        if (board()->Exchange() == LevelControl::ExchangeState::Closed) {
                            board()->OpenExchange(false, 0);
                            game.Seconds(0.2);
                        }
                        bool tapped = game.TapBird(t1, p1);
                        game.Frames(2);
                        if (!tapped || !game.TapBird(t2, p2)) {
                            board()->CloseExchange();
                            return false;
                        }
                        game.Seconds(3);
                        return true;
                    }
        return false;
    }
    // Waves 0 and 1 as prompted, then hands wave 2 onwards to `play`.
    void PromptedOpening() {
        game.Seconds(2.5);
        ASSERT_TRUE(game.TapTree(9));
        game.Seconds(1.6);
        ASSERT_TRUE(game.TapTree(9));
        game.Seconds(6.2);
        ASSERT_TRUE(game.TapTree(9));
        game.Seconds(1.6);
        ASSERT_TRUE(game.TapTree(8));
        game.Seconds(6.5);
        ASSERT_EQ(wave(), 2);
    }
    void AnswerOtherwise(Answer a, int hint) {
        LevelPanel* p = hud();
        if (!p) return;
        switch (a) {
            case Answer::Restart:
                p->RestartButtonOnClick();
                game.Seconds(0.5);
                return;
            case Answer::Undo:
                p->UndoButtonOnClick();
                game.Seconds(0.5);
                return;
            case Answer::Otherwise:
                break;
        }
        if (hint == 6 || hint == 7 || hint == 8) {
            // A button is asked: a move if there is one, and Space (which presses the swap
            // button where it can be pressed, and nothing else).
            PlayOneMove();
            Keyboard::InjectKeyUp(Key::Space);
            game.Seconds(0.5);
        } else {
            // A tap is asked: a move elsewhere (trees 6 to 8 hold no highlighted tree).
            game.TapTree(7);
            game.Seconds(0.3);
            game.TapTree(6);
            game.Seconds(0.6);
        }
    }
    // Does what the prompt on screen asks, or plays on when it can no longer be done.
    void FollowPrompt(int hint) {
        LevelPanel* p = hud();
        BeginnerLevel* s = script();
        switch (hint) {
            case 0:
            case 1:
            case 2:
                game.TapTree(9);
                game.Seconds(0.3);
                return;
            case 3:
                game.TapTree(8);
                game.Seconds(0.3);
                return;
            case 6:
            case 7:
                // Play on while the board can be won; the asked button once it cannot.
                if (!board()->AtRest() || PlayOneMove()) return;
                if (p && hint == 6 && Shown(p->button_restart)) {
                    game.Tap(p->button_restart->gameObject());
                    game.Seconds(3.5);
                } else if (p && hint == 7 && Shown(p->button_undo)) {
                    game.Tap(p->button_undo->gameObject());
                    game.Seconds(0.5);
                }
                return;
            case 8:
                if (p && s->swapLesson() == BeginnerLevel::SwapLesson::Armed &&
                    Shown(p->buttpn_skip) && board()->AtRest()) {
                    game.Tap(p->buttpn_skip->gameObject());
                    game.Frames(3);
                    return;
                }
                break;
            case 9:
                game.TapBird(s->swapFirst().first, s->swapFirst().second);
                game.Frames(3);
                return;
            case 10:
                game.TapBird(s->swapSecond().first, s->swapSecond().second);
                game.Seconds(0.5);
                return;
            default:
                break;
        }
        if (board()->AtRest() && wave() >= 2) {
            // No move left: the swap button, where it is shown (Space presses it).
            if (!PlayOneMove()) {
                Keyboard::InjectKeyUp(Key::Space);
                game.Seconds(0.5);
            }
            return;
        }
        game.Seconds(0.1);
    }
    // After the tutorial's level: level 2, where swap and restart are tapped.
    void PlayLevelTwo() {
        game.OpenLevel(2);
        game.Seconds(3);
        ASSERT_NE(board(), nullptr);
        ASSERT_EQ(board()->GetComponent<BeginnerLevel>(), nullptr);
        ASSERT_TRUE(hud());
        Button* swap = hud()->buttpn_skip.get();
        Button* restart = hud()->button_restart.get();
        ASSERT_TRUE(swap && restart);
        swap->onClick.Invoke();
        game.Seconds(1);
        restart->onClick.Invoke();
        game.Seconds(6);
        hud()->button_undo->onClick.Invoke();
        game.Seconds(1);
        EXPECT_NE(board(), nullptr);
    }
    test::GameHarness game;
};

TEST_F(TutorialDetoursTest, TheSwapWaveWonByMovesLeavesNoHookOnTheHud) {
    PromptedOpening();
    for (int w = 2; w <= 5; ++w) {
        WinWaveByMoves();
        ASSERT_EQ(wave(), w + 1);
    }
    game.Seconds(5.5);  // the swap button is up and hooked
    WinWaveByMoves();
    game.Seconds(4);
    PlayLevelTwo();
}

// Wave 4 passed by a swap instead of its restart button.
TEST_F(TutorialDetoursTest, TheRestartWavePassedByASwapLeavesNoHookOnTheHud) {
    PromptedOpening();
    WinWaveByMoves();
    WinWaveByMoves();
    ASSERT_EQ(wave(), 4);
    game.Seconds(10.5);  // the restart button is up and hooked
    ASSERT_TRUE(SwapToWinnable());
    WinWaveByMoves();
    game.Seconds(4);
    PlayLevelTwo();
}

// Every prompt of the tutorial answered otherwise first: a move where a tap is asked, Space
// where a button is asked, restart and undo (through the HUD's own path, shown or not) at
// each step; then the prompt is followed as far as it still can be. The tutorial must end
// won every time, and level 2 after it must take swap and restart.
TEST_F(TutorialDetoursTest, EveryPromptAnsweredOtherwiseStillEndsTheTutorial) {
    const std::vector<std::vector<Answer>> runs = {
        {Answer::Otherwise},
        {Answer::Restart},
        {Answer::Undo},
        {Answer::Restart, Answer::Undo, Answer::Otherwise},
    };
    for (size_t run = 0; run < runs.size(); ++run) {
        SCOPED_TRACE(run);
        if (run > 0) {
            // A new player again: the same folder, level 1 not yet won.
            game.Stop();
            game.Start();
            game.Frames(2);
            auto proxy = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
            ASSERT_TRUE(proxy);
            proxy->SetLevelData(0, 2);
            game.OpenLevel(1);
            ASSERT_FALSE(LevelOneWon());
        }
        std::string seen;  // the prompts met, for the trace
        std::set<std::string> answered;
        // Game time, not steps: seven waves take about two minutes when played as asked.
        const double start = Time::time();
        auto elapsed = [&] { return Time::time() - start; };
        while (elapsed() < 400 && !LevelOneWon()) {
            BeginnerLevel* s = script();
            if (!s) {
                game.Seconds(0.1);
                continue;
            }
            const int hint = HintShown();
            std::string key = std::to_string(wave()) + ":" + std::to_string(hint) + ":" +
                              std::to_string(static_cast<int>(s->swapLesson()));
            if (hint >= 0 && answered.insert(key).second) {
                seen += key + " ";
                for (Answer a : runs[run])
                    AnswerOtherwise(a, hint);
            } else {
                FollowPrompt(hint);
            }
            game.Seconds(0.1);
        }
        EXPECT_TRUE(LevelOneWon()) << "prompts met: " << seen;
        game.Seconds(4);
        PlayLevelTwo();
    }
}

}  // namespace
}  // namespace rm
