// Pictures of the board for looking at: a level with both rows at rest, a flight down and a
// flight up between the rows, a swap between the rows, and the win hop, at 1080x1920,
// 1080x2400 and 1440x1920. Written only when ROOSTMERE_BOARD_PICTURES names a folder:
//   ROOSTMERE_BOARD_PICTURES=/tmp/board build/debug/tests/test_game --gtest_filter='BoardPictures*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/ProjectConsts.h"
#include "engine/mvc/Facade.h"
#include "play/LevelControl.h"
#include "support/GameHarness.h"

namespace rm {
namespace {

TEST(BoardPicturesTest, RestFlightsSwapAndWinHop) {
    const char* dir = std::getenv("ROOSTMERE_BOARD_PICTURES");
    if (!dir) GTEST_SKIP() << "set ROOSTMERE_BOARD_PICTURES to a folder to write the pictures";
    std::filesystem::create_directories(dir);
    for (auto [w, h] : {std::pair{1080, 1920}, {1080, 2400}, {1440, 1920}}) {
        test::GameHarness game;
        game.assetsDir = ROOSTMERE_TEST_DATA;
        game.frameWidth = w;
        game.frameHeight = h;
        game.Start();
        game.Frames(2);
        auto shot = [&](const std::string& what) {
            EXPECT_TRUE(
                game.Screenshot(std::filesystem::path(dir) / (what + "_" + std::to_string(w) + "x" +
                                                              std::to_string(h) + ".png")));
        };
        game.OpenLevel(3);  // trees 0-3 hang in the upper row, 4-6 stand in the lower one
        game.Seconds(3.5);
        shot("rest");
        game.TapTree(0);
        game.TapTree(4);  // the 2 flies down onto the vine of its kind
        game.Seconds(0.2);
        shot("flight_down");
        game.Seconds(1);
        game.TapTree(6);
        game.TapTree(2);  // the 5 flies up onto the empty hanging tree
        game.Seconds(0.2);
        shot("flight_up");
        game.Seconds(1);
        Facade::Instance().SendNotification(ProjectConsts::Reg_ExchangeCommand,
                                            std::string("start"));
        game.Seconds(0.6);
        game.TapBird(1, 1);
        game.TapBird(5, 1);
        game.Seconds(1.5);  // half way
        shot("swap_between_rows");
        game.Seconds(1.5);
        shot("after_swap");
        game.OpenLevel(2);  // one full tree wins each wave
        game.Seconds(3.5);
        game.Board()->SkipLevel();
        game.Seconds(4);
        game.TapTree(0);
        game.TapTree(2);
        game.Seconds(0.5);
        game.TapTree(1);
        game.TapTree(0);
        game.Seconds(0.75);  // the winning landing, then the hop
        shot("win_hop");
    }
}

}  // namespace
}  // namespace rm
