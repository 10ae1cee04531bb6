#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/GameHarness.h"

namespace rm {
namespace {

namespace fs = std::filesystem;

// The game opens levels from files anyone can edit: a file that once overflowed the stack
// (deep nesting), hung the game (a FIFO) or took gigabytes (100 MB) is refused with a line
// naming it, and the game goes on running.
TEST(HostileLevelGame, RefusedLevelFilesLeaveTheGameRunning) {
    test::GameHarness game;
    const fs::path assets = game.dataDir() / "assets";
    fs::create_directories(assets / "levels");
    std::ofstream(assets / "levels" / "level2.json")
        << "{\"tutorial\": " << std::string(200000, '[') << "}";
    ASSERT_EQ(::mkfifo((assets / "levels" / "level3.json").c_str(), 0600), 0);
    std::ofstream(assets / "levels" / "level4.json") << "{}";
    fs::resize_file(assets / "levels" / "level4.json", 100u << 20);
    game.assetsDir = assets;
    game.Start();
    game.Frames(2);
    const std::pair<int, const char*> cases[] = {
        {2, "(file): nested deeper than 32 levels"},
        {3, "(file): not a regular file (a FIFO)"},
        {4, "(file): too large (104857600 bytes; the limit is 1048576)"},
    };
    for (const auto& [level, problem] : cases) {
        SCOPED_TRACE(level);
        game.log().Clear();
        game.OpenLevel(level);
        game.Seconds(0.5);
        EXPECT_EQ(game.Board(), nullptr);
        const std::string file =
            (assets / "levels" / ("level" + std::to_string(level) + ".json")).string();
        EXPECT_TRUE(game.log().Contains("level " + std::to_string(level) + " not loaded: " + file +
                                        ": " + problem))
            << testing::PrintToString(game.log().Lines());
    }
}

}  // namespace
}  // namespace rm
