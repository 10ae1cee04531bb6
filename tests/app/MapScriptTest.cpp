#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppRunner.h"
#include "app/ScriptDriver.h"
#include "core/GlobalDataCodec.h"
#include "core/ProjectConfig.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Log.h"
#include "support/SeenShows.h"
#include "support/TestDir.h"

namespace rm {
namespace {

namespace fs = std::filesystem;

// The real game on its map, dragged by --script files. A tap at a fixed point after the drag
// tells where the camera came to rest: the driver logs what lies under the finger.
class MapScriptTest : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(dir_ / "data"); }
    // Runs `script` on the map of a player who has won levels 1..complete.
    int Play(int complete, const std::string& script) {
        GlobalDataCodec::Record r;
        r.levelState.assign(ProjectConfig::levelState.begin(), ProjectConfig::levelState.end());
        for (int i = 0; i < complete; ++i)
            r.levelState[static_cast<size_t>(i)] = 3;
        r.exchangeNum = 2;
        auto bytes = GlobalDataCodec::Write(r);
        AtomicFile::Write(dir_ / "data" / "Data.txt", std::string(bytes.begin(), bytes.end()));
        test::MarkShowsSeen(dir_ / "data", complete);
        fs::path file = dir_ / "map.script";
        std::ofstream(file) << script;
        AppOptions o;
        o.headless = true;
        o.width = 216;
        o.height = 384;
        o.dataDir = (dir_ / "data").string();
        o.script = file.string();
        LogCapture log;
        int code = AppRunner(o).Run();
        lines = log.Lines();
        return code;
    }
    bool Logged(const std::string& fragment) const {
        for (const std::string& l : lines)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    test::TestDir tmp_;
    fs::path dir_ = tmp_.Path();
    std::vector<std::string> lines;
};

// Design pixels: 1080 x 1920 show 10.8 x 19.2 units, the camera's height at y 960. Every
// run first passes the start screen (start is pressable once the title birds are seated).
const std::string kToMap = "wait 3\ntap button_start\nwait 1\n";

TEST_F(MapScriptTest, APullPastTheBottomSpringsBackToTheBound) {
    // Levels 1-30 won: bounds 0 ... -71, the camera starts on -71. The finger pulls the map
    // up 10 units (held at -76), lets go, and the map comes back to -71: leaf 30 (at -74,
    // left of the trunk) is then 3 units below the middle of the screen.
    ASSERT_EQ(Play(30, kToMap + "drag 540 1400 540 400 0.5\nwait 1\ntap 145 1260\nquit\n"),
              ScriptDriver::kDone);
    EXPECT_TRUE(Logged("tap at (145, 1260) design px, on levels/leave30"));
}

TEST_F(MapScriptTest, AFastFlingOvershootsTheTopAndSettlesOnIt) {
    // Levels 1-10 won: the camera starts on leaf 11 (-22). A quick flick down sends the map
    // coasting up past the top; it settles on 0, where leaf 1 sits right of the middle.
    ASSERT_EQ(Play(10, kToMap + "drag 540 500 540 1300 0.1\nwait 2\ntap 935 960\nquit\n"),
              ScriptDriver::kDone);
    EXPECT_TRUE(Logged("tap at (935, 960) design px, on levels/leave1"));
}

}  // namespace
}  // namespace rm
