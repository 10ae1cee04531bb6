#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/Autoplay.h"
#include "app/AutoplayBoard.h"
#include "app/ScriptDriverPath.h"
#include "core/GlobalDataProxy.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/mvc/Facade.h"
#include "play/BoardModel.h"
#include "play/LevelControl.h"
#include "support/GameHarness.h"

namespace rm {
namespace {

std::string Joined(const LogCapture& log) {
    std::string out;
    for (const std::string& line : log.Lines())
        out += line + "\n";
    return out;
}

std::string SourceAssets() {
    return std::string(ROOSTMERE_SOURCE_DIR) + "/assets";
}

// Frames until the board is at rest (false after ten seconds).
bool UntilAtRest(test::GameHarness& game) {
    for (int i = 0; i < 600 && !game.Board()->AtRest(); ++i)
        game.Frames(1);
    return game.Board()->AtRest();
}

// Some move the board takes that the plan does not begin with.
bool OtherMove(const BoardView& board, int planFrom, int planTo, int* from, int* to) {
    BoardModel shown;
    if (!board.Snapshot(shown)) return false;
    for (int a = 0; a < shown.TreeCount(); ++a)
        for (int b = 0; b < shown.TreeCount(); ++b)
            if (a != b && shown.MoveTarget(a, b) != 0 && (a != planFrom || b != planTo)) {
                *from = a;
                *to = b;
                return true;
            }
    return false;
}

// The board player follows the board as it stands: a bird picked up by someone else is put
// back, a move it did not plan makes it search again from the board, and a new wave too;
// it taps nothing while the board moves.
TEST(AutoplayTest, BoardPlayerFollowsTheBoardAsItStands) {
    test::GameHarness game;
    game.assetsDir = SourceAssets();
    game.Start();
    game.Frames(2);
    game.OpenLevel(5);
    ASSERT_NE(game.Board(), nullptr);
    LevelControl& board = *game.Board();
    AutoplayBoard player;
    // Sliding in: nothing to tap yet.
    game.Frames(1);
    EXPECT_EQ(player.Decide(board).action, AutoplayBoard::Action::Wait);
    ASSERT_TRUE(UntilAtRest(game));

    AutoplayBoard::Next first = player.Decide(board);
    ASSERT_EQ(first.action, AutoplayBoard::Action::Tap);
    EXPECT_EQ(player.solves(), 1);
    // Someone else picks up a bird on another tree: it is put back before anything else.
    int other = first.tree == 0 ? 1 : 0;
    ASSERT_TRUE(game.TapTree(other));
    game.Frames(1);
    AutoplayBoard::Next back = player.Decide(board);
    ASSERT_EQ(back.action, AutoplayBoard::Action::Tap);
    EXPECT_EQ(back.tree, other);
    ASSERT_TRUE(game.TapTree(back.tree));
    player.Tapped();
    game.Frames(1);
    // The board is as planned: the same plan goes on, no new search.
    AutoplayBoard::Next again = player.Decide(board);
    EXPECT_EQ(again.tree, first.tree);
    EXPECT_EQ(player.solves(), 1);

    // A move the plan did not make: the next decision searches from the board.
    ASSERT_TRUE(game.TapTree(again.tree));
    player.Tapped();
    game.Frames(1);
    AutoplayBoard::Next target = player.Decide(board);
    ASSERT_EQ(target.action, AutoplayBoard::Action::Tap);
    ASSERT_TRUE(game.TapTree(again.tree));  // put down instead of moved
    game.Frames(1);
    int from = -1, to = -1;
    ASSERT_TRUE(OtherMove(board, again.tree, target.tree, &from, &to));
    ASSERT_TRUE(game.TapTree(from) && game.TapTree(to));
    game.Frames(1);
    EXPECT_EQ(player.Decide(board).action, AutoplayBoard::Action::Wait);  // the bird flies
    ASSERT_TRUE(UntilAtRest(game));
    ASSERT_EQ(player.Decide(board).action, AutoplayBoard::Action::Tap);
    EXPECT_EQ(player.solves(), 2);

    // From here the player alone plays both waves to the level's end (saved as complete);
    // between the waves it waits for the next one to slide in.
    auto proxy = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    ASSERT_TRUE(proxy);
    auto won = [&] { return proxy->GetGlobalData().LevelState[4] == 3; };
    for (int i = 0; i < 3000 && !won(); ++i) {
        AutoplayBoard::Next n = player.Decide(board);
        ASSERT_NE(n.action, AutoplayBoard::Action::Stuck) << n.why;
        if (n.action == AutoplayBoard::Action::Tap) {
            ASSERT_TRUE(game.TapTree(n.tree));
            player.Tapped();
        }
        game.Frames(1);
    }
    EXPECT_TRUE(won());
    EXPECT_EQ(player.solves(), 3);  // the first plan, after the stray move, the second wave
}

// Whatever holds it up, a run ends: past the screen's limit it exits 1 and says where it was
// and what it waited for.
TEST(AutoplayTest, EndsStuckSayingWhereAndWhatItWaitedFor) {
    test::GameHarness game;
    game.assetsDir = SourceAssets();
    game.Start();
    Autoplay autoplay;
    Autoplay::Io io;
    io.feed = [&](const SDL_Event& e) {
        Vec2 size{static_cast<float>(game.frameWidth), static_cast<float>(game.frameHeight)};
        EventSystem::Get().HandleSDLEvent(e, size, size);
    };
    bool hidden = false;
    for (int i = 0; i < 60 * 120 && !autoplay.finished(); ++i) {
        // The start button never comes up.
        if (!hidden)
            if (GameObject* b = ScriptDriverPath::Find("button_start").object) {
                b->SetActive(false);
                hidden = true;
            }
        autoplay.BeforeFrame(io);
        game.Frames(1);
    }
    ASSERT_TRUE(hidden);
    ASSERT_TRUE(autoplay.finished());
    EXPECT_EQ(autoplay.exitCode(), Autoplay::kStuck);
    EXPECT_TRUE(
        game.log().Contains("autoplay: stuck on the start screen: the start button to take taps ("))
        << Joined(game.log());
    EXPECT_TRUE(game.log().Contains("is not shown) after 30 s")) << Joined(game.log());
}

}  // namespace
}  // namespace rm
