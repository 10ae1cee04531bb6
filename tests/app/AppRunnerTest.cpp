#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "app/AppRunner.h"
#include "app/ArtSheet.h"
#include "app/CommandLine.h"
#include "app/DataDirClaim.h"
#include "engine/assets/Resources.h"
#include "engine/io/DataDir.h"
#include "engine/io/DataDirLock.h"
#include "engine/io/FileFaults.h"
#include "engine/io/Log.h"
#include "support/TestDir.h"

namespace rm {
namespace {

namespace fs = std::filesystem;

class AppRunnerTest : public ::testing::Test {
  protected:
    AppOptions Headless() {
        AppOptions o;
        o.headless = true;
        o.width = 216;
        o.height = 384;
        o.dataDir = (dir_ / "data").string();
        return o;
    }
    test::TestDir tmp_;
    fs::path dir_ = tmp_.Path();
};

TEST_F(AppRunnerTest, HeadlessScreenshotIsAPngOfTheFrame) {
    AppOptions o = Headless();
    o.screenshot = (dir_ / "shot.png").string();
    o.at = 1;
    AppRunner runner(o);
    ASSERT_EQ(runner.Run(), 0);
    SDL_Surface* raw = IMG_Load(o.screenshot->c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // Converting to RGBA32 fixes the byte order as red, green, blue, alpha, so the pixel checks do
    // not depend on how the PNG was loaded.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    EXPECT_EQ(img->w, 216);
    EXPECT_EQ(img->h, 384);
    // The level map, not a blank frame: many colours, all opaque.
    std::set<uint32_t> colours;
    bool opaque = true;
    for (int y = 0; y < img->h; y += 4)
        for (int x = 0; x < img->w; x += 4) {
            // Rows are pitch bytes apart, which may be more than 4 * w. Sampling every fourth
            // pixel both ways checks 54 by 96 points of the 216 by 384 frame.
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
        // The block ends this capture before the second run, whose log must not contain the
        // message about newly created data.
        LogCapture log;
        ASSERT_EQ(AppRunner(o).Run(), 0);
        EXPECT_TRUE(log.Contains("新用户数据创建成功"));
    }
    fs::path data = dir_ / "data" / "Data.txt";
    ASSERT_TRUE(fs::exists(data));
    // Pins the size of the saved data: a change to what is stored shows up here and affects files
    // players already have.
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
    // Copied because setenv may invalidate the pointer from getenv. Later old is only compared
    // with null, to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    ::setenv("ROOSTMERE_DATA_DIR", folder.c_str(), 1);
    const int rc = AppRunner(o).Run();
    // Restored before the assertion, since a failing ASSERT leaves the test at once and the
    // changed variable would reach later tests.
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
    // The opening message alone proves only the attempt, so a load failure is ruled out as well.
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
    // The parent folder is never created, so saving must fail, while the data folder is still
    // usable. The exit code is therefore 1 and not kDataDirError.
    o.screenshot = (dir_ / "no-such-folder" / "shot.png").string();
    LogCapture log;
    AppRunner runner(o);
    EXPECT_EQ(runner.Run(), 1);
    EXPECT_TRUE(log.Contains("cannot save"));
    EXPECT_FALSE(fs::exists(o.screenshot.value()));
}

// A picture replaces only a regular file: a folder, a FIFO or a device node (a real one made
// here when root) is refused before the run starts, with exit 2, and is left as it was.
TEST_F(AppRunnerTest, PicturesGoOnlyWhereNothingOrARegularFileIs) {
    fs::create_directory(dir_ / "folder");
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    std::vector<std::pair<std::string, std::string>> targets = {{"folder", "a directory"},
                                                                {"fifo", "a FIFO"}};
    if (::geteuid() == 0 && ::mknod((dir_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        targets.push_back({"null", "a character device"});
    for (const auto& [name, kind] : targets) {
        for (bool sheet : {false, true}) {
            SCOPED_TRACE(name + (sheet ? " art sheet" : " screenshot"));
            const fs::path target = dir_ / name;
            const auto type = fs::symlink_status(target).type();
            AppOptions o = Headless();
            (sheet ? o.artSheet : o.screenshot) = target.string();
            LogCapture log;
            EXPECT_EQ(AppRunner(o).Run(), CommandLine::kUsageError);
            EXPECT_TRUE(log.Contains(std::string(sheet ? "--art-sheet " : "--screenshot ") +
                                     target.string() + ": it is " + kind))
                << testing::PrintToString(log.Lines());
            EXPECT_EQ(fs::symlink_status(target).type(), type);
            EXPECT_FALSE(fs::exists(dir_ / "data")) << "refused before the data folder";
        }
    }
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
    // A long folder name is quoted short.
    AppOptions o = Headless();
    o.dataDir = (file / std::string(1 << 20, 'd')).string();
    LogCapture log;
    EXPECT_EQ(AppRunner(o).Run(), AppRunner::kDataDirError);
    ASSERT_FALSE(log.Records().empty());
    for (const LogRecord& r : log.Records())
        EXPECT_LT(r.text.size(), 1000u) << r.text.substr(0, 200);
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
    // Access is given back so that TearDown can open and remove the folder. The checks above are
    // EXPECT and not ASSERT, so this line is reached even when one fails.
    fs::permissions(folder, fs::perms::owner_all);
}

// A folder that can be read but not written: said once at start-up; the game still runs.
TEST_F(AppRunnerTest, ReadOnlyDataDirIsSaidOnceAndTheGamePlaysOn) {
    fs::path folder = dir_ / "read-only";
    fs::create_directories(folder);
    // Read and enter, but no write: the folder can be opened, so this is not the unusable case
    // that ends the run.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // Root writes through permission bits, but not into sysfs.
    if (::geteuid() == 0) folder = "/sys";
    auto probe = DataDir::Open(folder, DataDir::Source::CommandLine);
    // Asks the file system itself, since permission bits do not guarantee a refusal everywhere.
    // Where writing works, or the folder cannot be opened, the test has nothing to show and is
    // skipped.
    if (!probe || !probe->WriteProblem()) GTEST_SKIP() << "no read-only folder here";
    AppOptions o = Headless();
    o.dataDir = folder.string();
    o.seconds = 0.2;
    LogCapture log;
    AppRunner runner(o);
    EXPECT_EQ(runner.Run(), 0);
    // An exact count, so a warning repeated at every save attempt would fail too.
    EXPECT_EQ(log.Count("cannot be written"), 1) << testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("will not be saved"));
}

// A second game on a folder another game has leaves it alone: exit 2 before anything in it is
// read or written, and one line that says why and who has it. Any kind of run.
TEST_F(AppRunnerTest, AFolderAnotherGameHasIsRefusedUntouched) {
    fs::create_directories(dir_ / "data");
    DataDirLock other = DataDirLock::Take(dir_ / "data" / DataDirClaim::kLockFile);
    ASSERT_EQ(other.state(), DataDirLock::State::Held);
    fs::path script = dir_ / "t.script";
    std::ofstream(script) << "wait 1\n";
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        AppOptions o = Headless();
        o.seconds = 1;
        if (kind == 1) {
            o.seconds.reset();
            o.script = script.string();
        }
        if (kind == 2) o.autoplay = true;
        LogCapture log;
        EXPECT_EQ(AppRunner(o).Run(), AppRunner::kDataDirError);
        EXPECT_TRUE(log.Contains("is in use by another game (process " +
                                 std::to_string(::getpid()) + "); this one leaves it alone"))
            << testing::PrintToString(log.Lines());
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_ / "data"))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{DataDirClaim::kLockFile});
    }
    // Once the other game is gone, the folder is this run's.
    other = DataDirLock();
    AppOptions o = Headless();
    o.seconds = 0.2;
    EXPECT_EQ(AppRunner(o).Run(), 0);
    EXPECT_TRUE(fs::exists(dir_ / "data" / "Data.txt"));
}

// SIGTERM or SIGINT ends a headless run after the frame it comes in, as closing a window does:
// what was not saved yet is saved (here the new player's file, whose first write failed), a
// script that had not ended exits 1, and the signal's old action is back afterwards.
TEST_F(AppRunnerTest, QuitSignalsEndAHeadlessRunAndSaveFirst) {
    fs::path script = dir_ / "t.script";
    std::ofstream(script) << "wait 3000\n";
    struct Case {
        int signal;
        bool script;
        int code;
    };
    for (const Case& c :
         {Case{SIGTERM, false, 0}, Case{SIGINT, false, 0}, Case{SIGTERM, true, 1}}) {
        SCOPED_TRACE(std::to_string(c.signal) + (c.script ? " script" : ""));
        fs::remove_all(dir_ / "data");
        AppOptions o = Headless();
        if (c.script)
            o.script = script.string();
        else
            o.seconds = 3000;
        auto fault = std::make_unique<FileFaults::Scope>(FileFaults::Op::Write, "Data.txt", ENOSPC);
        std::atomic<bool> started{false};
        // Runs on the game's thread: the disk "recovers" once the game is up.
        int sink = Log::AddSink([&](const LogRecord& r) {
            if (r.text.find("first frame drawn") != std::string::npos) {
                fault.reset();
                started = true;
            }
        });
        std::thread sender([&] {
            while (!started)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ::kill(::getpid(), c.signal);
        });
        LogCapture log;
        const auto begin = std::chrono::steady_clock::now();
        const int code = AppRunner(o).Run();
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        sender.join();
        Log::RemoveSink(sink);
        EXPECT_EQ(code, c.code);
        EXPECT_LT(took, 60) << "ended by the signal, not by its time";
        const std::string name = c.signal == SIGTERM ? "SIGTERM" : "SIGINT";
        EXPECT_TRUE(log.Contains("roostmere: " + name + ": saving and ending the run"));
        EXPECT_EQ(log.Contains("stopped by " + name + " before the run's end"), c.script);
        EXPECT_TRUE(log.Contains("could not be created")) << "the first write failed";
        EXPECT_TRUE(fs::exists(dir_ / "data" / "Data.txt")) << "saved on the way out";
        struct sigaction now {};
        ::sigaction(c.signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}

// --seconds bounds a monkey or an autoplay run: past it the run ends with exit 1 and says so.
TEST_F(AppRunnerTest, SecondsBoundTheMonkeyAndTheAutoplay) {
    for (int monkey = 0; monkey < 2; ++monkey) {
        SCOPED_TRACE(monkey);
        AppOptions o = Headless();
        o.seconds = 2;
        if (monkey)
            o.monkey = 100000;
        else
            o.autoplay = true;
        LogCapture log;
        EXPECT_EQ(AppRunner(o).Run(), 1);
        EXPECT_TRUE(log.Contains("out of time: the run may take 2 s of game time (--seconds)"))
            << testing::PrintToString(log.Lines());
    }
}

}  // namespace
}  // namespace rm
