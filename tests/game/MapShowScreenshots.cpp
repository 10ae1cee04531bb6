#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ProjectConsts.h"
#include "engine/mvc/Facade.h"
#include "game/MapFixture.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

namespace fs = std::filesystem;

// Pictures of the map shows for looking at: ROOSTMERE_SHOW_SHOTS=DIR gives DIR/<show>-<t>.png
// at the given seconds into each show (the opening, the chain show of level 10, the bird show of
// level 2, the final show), from prepared saves, with the map's form up as after a first win.
// Skipped without the variable.
TEST(MapShowScreenshots, Strips) {
    const char* dir = std::getenv("ROOSTMERE_SHOW_SHOTS");
    if (!dir) GTEST_SKIP() << "set ROOSTMERE_SHOW_SHOTS to a folder for the pictures";
    struct Strip {
        const char* name;
        int complete, levelNum;
        std::vector<double> at;
    };
    const Strip strips[] = {{"opening", 1, 0, {2, 8, 12}},
                            {"chain", 10, 9, {2, 3, 4.5}},
                            {"bird", 2, 1, {3, 4, 5}},
                            {"final", 40, 39, {9, 15, 20, 30, 41}}};
    for (const Strip& s : strips) {
        test::MapGame m = test::MapGame::Complete(s.complete);
        UIManager::GetInstance()->ShowUIForms(ProjectConsts::LevelSelectPanel);
        m.game.Frames(2);
        Facade::Instance().SendNotification(ProjectConsts::Reg_ShowAnimationCommand, s.levelNum);
        int done = 0;
        for (double t : s.at) {
            int frame = static_cast<int>(t * 60 + 0.5);
            m.game.Frames(frame - done);
            done = frame;
            std::string tag = std::to_string(t);
            tag = tag.substr(0, tag.find_last_not_of('0') + 1);
            if (tag.back() == '.') tag.pop_back();
            EXPECT_TRUE(
                m.game.Screenshot(fs::path(dir) / (std::string(s.name) + "-" + tag + ".png")));
        }
    }
}

}  // namespace
}  // namespace rm
