#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/ProjectConsts.h"
#include "engine/mvc/Facade.h"
#include "game/MapFixture.h"
#include "support/TestDir.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

namespace fs = std::filesystem;

// Pictures of the map for looking at, from data folders prepared beforehand (savetool):
//   ROOSTMERE_MAP_SHOTS=DIR  with DIR/<name>/Data.txt for each picture wanted.
// Each folder gives DIR/<name>.png (the map with its form, 1 s in) and DIR/<name>-bars.png (the
// letterbox bars in); the "all levels" one also DIR/<name>-top.png at the top bound.
// Skipped without the variable.
TEST(MapScreenshots, FromPreparedSaves) {
    const char* dir = std::getenv("ROOSTMERE_MAP_SHOTS");
    if (!dir) GTEST_SKIP() << "set ROOSTMERE_MAP_SHOTS to a folder of prepared data folders";
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_directory() || !fs::exists(entry.path() / "Data.txt")) continue;
        std::string name = entry.path().filename().string();
        test::TestDir tmp;
        const fs::path work = tmp / "data";
        fs::copy(entry.path(), work, fs::copy_options::recursive);
        {
            test::GameHarness game(work);
            game.Start();
            game.Frames(1);
            UIManager::GetInstance()->ShowUIForms(ProjectConsts::LevelSelectPanel);
            game.Seconds(1);
            EXPECT_TRUE(game.Screenshot(fs::path(dir) / (name + ".png")));
            if (ProjectConfig::TopYpos > 0) {
                test::MapGame::SetCameraY(ProjectConfig::TopYpos);
                game.Seconds(0.5);
                EXPECT_TRUE(game.Screenshot(fs::path(dir) / (name + "-top.png")));
            }
            Facade::Instance().SendNotification(ProjectConsts::Msg_ShowBlackLine, true);
            game.Seconds(1.1);
            EXPECT_TRUE(game.Screenshot(fs::path(dir) / (name + "-bars.png")));
        }
    }
}

}  // namespace
}  // namespace rm
