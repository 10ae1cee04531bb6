#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/AppRunner.h"
#include "app/ArtSheet.h"
#include "engine/assets/Resources.h"
#include "engine/io/DataDir.h"
#include "engine/io/Log.h"

namespace rm {
namespace {

namespace fs = std::filesystem;

class AppRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("roostmere-app-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    AppOptions Headless() {
        AppOptions o;
        o.headless = true;
        o.width = 216;
        o.height = 384;
        o.dataDir = (dir_ / "data").string();
        return o;
    }
    fs::path dir_;
};

TEST_F(AppRunnerTest, HeadlessScreenshotIsAPngOfTheFrame) {
    AppOptions o = Headless();
    o.screenshot = (dir_ / "shot.png").string();
    o.at = 1;
    AppRunner runner(o);
    ASSERT_EQ(runner.Run(), 0);
    SDL_Surface* raw = IMG_Load(o.screenshot->c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    EXPECT_EQ(img->w, 216);
    EXPECT_EQ(img->h, 384);
    // The level map, not a blank frame: many colours, all opaque.
    std::set<uint32_t> colours;
    bool opaque = true;
    for (int y = 0; y < img->h; y += 4)
        for (int x = 0; x < img->w; x += 4) {
            auto* p = static_cast<uint8_t*>(img->pixels) + y * img->pitch + 4 * x;
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
            opaque = opaque && p[3] == 255;
        }
    SDL_FreeSurface(img);
    EXPECT_GT(colours.size(), 50u);
    EXPECT_TRUE(opaque);
    // The data folder was made where asked.
    EXPECT_TRUE(fs::is_directory(dir_ / "data"));
}

TEST_F(AppRunnerTest, FirstRunCreatesTheProgressFileAndTheNextReadsItBack) {
    AppOptions o = Headless();
    o.seconds = 2;
    {
        LogCapture log;
        ASSERT_EQ(AppRunner(o).Run(), 0);
        EXPECT_TRUE(log.Contains("新用户数据创建成功"));
    }
    fs::path data = dir_ / "data" / "Data.txt";
    ASSERT_TRUE(fs::exists(data));
    EXPECT_EQ(fs::file_size(data), 324u);
    LogCapture log;
    ASSERT_EQ(AppRunner(o).Run(), 0);
    EXPECT_TRUE(log.Contains("用户数据反序列化成功"));
    EXPECT_FALSE(log.Contains("新用户数据创建成功"));
}

// A clean start, fresh or on an existing folder, has nothing to warn about: a warning at
// every start would hide the ones that matter.
TEST_F(AppRunnerTest, ACleanStartLogsNoWarning) {
    AppOptions o = Headless();
    o.seconds = 3;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        LogCapture log;
        ASSERT_EQ(AppRunner(o).Run(), 0);
        for (const LogRecord& r : log.Records())
            EXPECT_LT(r.level, LogLevel::Warning) << r.text;
    }
}

// The game names itself to the engine: without --data-dir, ROOSTMERE_DATA_DIR picks the folder.
TEST_F(AppRunnerTest, DataFolderFromTheGamesEnvironmentVariable) {
    AppOptions o = Headless();
    o.dataDir.reset();
    o.seconds = 0.5;
    const fs::path folder = dir_ / "from-env";
    const char* old = std::getenv("ROOSTMERE_DATA_DIR");
    const std::string saved = old ? old : "";
    ::setenv("ROOSTMERE_DATA_DIR", folder.c_str(), 1);
    const int rc = AppRunner(o).Run();
    if (old)
        ::setenv("ROOSTMERE_DATA_DIR", saved.c_str(), 1);
    else
        ::unsetenv("ROOSTMERE_DATA_DIR");
    ASSERT_EQ(rc, 0);
    EXPECT_TRUE(fs::exists(folder / "Data.txt"));
}

TEST_F(AppRunnerTest, LevelOptionOpensThatLevelAfterStartUp) {
    AppOptions o = Headless();
    o.seconds = 0.5;
    o.level = 1;
    LogCapture log;
    ASSERT_EQ(AppRunner(o).Run(), 0);
    EXPECT_TRUE(log.Contains("roostmere: opening level 1"));
    EXPECT_FALSE(log.Contains("could not be loaded"));
}

TEST_F(AppRunnerTest, ArtSheetHoldsEverySprite) {
    AppOptions o;
    o.artSheet = (dir_ / "sheet.png").string();
    LogCapture log;
    ASSERT_EQ(AppRunner(o).Run(), 0);
    auto sprites = Resources::AllSpritePaths().size();
    auto cells = ArtSheet::Cells();
    EXPECT_GT(sprites, 100u);
    // Every sprite has its own cell after the put-together birds.
    EXPECT_EQ(cells.size(), sprites + 23);
    EXPECT_TRUE(log.Contains("art sheet of " + std::to_string(sprites) + " sprites in " +
                             std::to_string(cells.size()) + " cells"));
    EXPECT_FALSE(log.Contains("Resources: cannot"));
    SDL_Surface* img = IMG_Load(o.artSheet->c_str());
    ASSERT_NE(img, nullptr) << IMG_GetError();
    EXPECT_EQ(img->w, ArtSheet::Width());
    EXPECT_EQ(img->h, ArtSheet::Height(static_cast<int>(cells.size())));
    SDL_FreeSurface(img);
}

TEST_F(AppRunnerTest, UnwritableScreenshotFailsTheRun) {
    AppOptions o = Headless();
    o.screenshot = (dir_ / "no-such-folder" / "shot.png").string();
    LogCapture log;
    AppRunner runner(o);
    EXPECT_EQ(runner.Run(), 1);
    EXPECT_TRUE(log.Contains("cannot save"));
    EXPECT_FALSE(fs::exists(o.screenshot.value()));
}

// A data folder that cannot be used ends the run with 2, as a bad option does, and says why.
TEST_F(AppRunnerTest, UnusableDataDirFailsTheRun) {
    fs::path file = dir_ / "plain-file";
    { std::ofstream(file) << "x"; }
    const std::pair<std::string, const char*> cases[] = {
        {file.string(), "Not a directory"},
        {"/dev/null", "Not a directory"},
        {(file / "below").string(), "Not a directory"},
    };
    for (const auto& [folder, reason] : cases) {
        SCOPED_TRACE(folder);
        AppOptions o = Headless();
        o.dataDir = folder;
        o.seconds = 0.1;
        LogCapture log;
        AppRunner runner(o);
        EXPECT_EQ(runner.Run(), AppRunner::kDataDirError);
        EXPECT_TRUE(log.Contains("cannot use " + folder)) << testing::PrintToString(log.Lines());
        EXPECT_TRUE(log.Contains(reason));
    }
}

// A folder the player may not enter is unusable too; root enters every folder.
TEST_F(AppRunnerTest, DataDirWithoutPermissionFailsTheRun) {
    if (::geteuid() == 0) GTEST_SKIP() << "root enters every folder";
    fs::path folder = dir_ / "closed";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::none);
    AppOptions o = Headless();
    o.dataDir = folder.string();
    LogCapture log;
    AppRunner runner(o);
    EXPECT_EQ(runner.Run(), AppRunner::kDataDirError);
    EXPECT_TRUE(log.Contains("Permission denied")) << testing::PrintToString(log.Lines());
    fs::permissions(folder, fs::perms::owner_all);
}

// A folder that can be read but not written: said once at start-up; the game still runs.
TEST_F(AppRunnerTest, ReadOnlyDataDirIsSaidOnceAndTheGamePlaysOn) {
    fs::path folder = dir_ / "read-only";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // Root writes through permission bits, but not into sysfs.
    if (::geteuid() == 0) folder = "/sys";
    auto probe = DataDir::Open(folder, DataDir::Source::CommandLine);
    if (!probe || !probe->WriteProblem()) GTEST_SKIP() << "no read-only folder here";
    AppOptions o = Headless();
    o.dataDir = folder.string();
    o.seconds = 0.2;
    LogCapture log;
    AppRunner runner(o);
    EXPECT_EQ(runner.Run(), 0);
    EXPECT_EQ(log.Count("cannot be written"), 1) << testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("will not be saved"));
}

}  // namespace
}  // namespace rm
