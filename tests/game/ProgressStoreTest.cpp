// The progress store against files it must not lose: damaged, unreadable, not regular,
// huge, written behind its back, left half-written by a crash, or in a folder it cannot
// write (injected: tests may run as root, whom chmod does not stop).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "core/GlobalDataCodec.h"
#include "core/GlobalDataProxy.h"
#include "core/ProjectConfig.h"
#include "engine/core/SceneManager.h"
#include "engine/io/FileFaults.h"
#include "engine/io/Log.h"
#include "engine/io/RegularFile.h"
#include "engine/mvc/Facade.h"
#include "support/GameHarness.h"

namespace rm {
namespace {

namespace fs = std::filesystem;
using Op = FileFaults::Op;

std::shared_ptr<GlobalDataProxy> Progress() {
    return Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
}

std::vector<int32_t> NewPlayerLevels() {
    return {ProjectConfig::levelState.begin(), ProjectConfig::levelState.end()};
}

void WriteRecord(const fs::path& file, int32_t exchangeNum, int32_t level0 = 2) {
    auto levels = NewPlayerLevels();
    levels[0] = level0;
    auto bytes = GlobalDataCodec::Write({levels, exchangeNum});
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::optional<GlobalDataCodec::Record> ReadRecord(const fs::path& file) {
    RegularFileRead f = ReadRegularFile(file, GlobalDataCodec::kMaxBytes);
    if (!f.ok()) return std::nullopt;
    auto r = GlobalDataCodec::Read(std::span<const uint8_t>(
        reinterpret_cast<const uint8_t*>(f.content.data()), f.content.size()));
    if (!r.ok) return std::nullopt;
    return r.record;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int CountDamagedBackups(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        n += e.path().filename().string().rfind("Data.txt.damaged-", 0) == 0;
    return n;
}

// Map loads rebuild the facade, which registers a new progress store.
void ReloadMap(test::GameHarness& game) {
    SceneManager::LoadScene(0);
    game.Frames(2);
}

// A Data.txt the store cannot use and must not touch: the run plays as a new player in
// memory, never writes, and keeps what is played across map loads.
TEST(ProgressStore, AFileItCannotUseIsLeftAsItIsAndTheRunPlaysInMemory) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;  // makes Data.txt
        std::optional<Op> fault;
        int error;
    };
    const Case cases[] = {
        {"damaged, and the folder is read-only",
         [](const fs::path& p) { std::ofstream(p) << "garbage"; }, Op::MoveAside, EROFS},
        {"good but unreadable", [](const fs::path& p) { WriteRecord(p, 9, 3); }, Op::Read, EACCES},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, std::nullopt,
         0},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::GameHarness game;
        c.make(game.DataFile());
        const auto type = fs::status(game.DataFile()).type();
        const std::string before = type == fs::file_type::regular ? Bytes(game.DataFile()) : "";
        std::optional<FileFaults::Scope> fault;
        if (c.fault) fault.emplace(*c.fault, "Data.txt", c.error);

        game.Start();
        game.Frames(1);
        auto p = Progress();
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->SavesToFile());
        EXPECT_EQ(game.log().Count("progress will not be saved"), 1);
        EXPECT_EQ(game.log().Count("新用户数据创建成功"), 0);
        EXPECT_EQ(p->GetGlobalData().LevelState, NewPlayerLevels());
        EXPECT_EQ(p->ExchangeNum(), ProjectConfig::ChangeItemInitNum);

        // Play on: a won level and a used item stay in memory, across map loads.
        p->SetLevelData(0, 3);
        EXPECT_FALSE(p->SerializeData());
        p->AddExchangeItem(-1);
        ReloadMap(game);
        ASSERT_NE(Progress(), p);
        EXPECT_EQ(Progress()->GetGlobalData().LevelState[0], 3);
        EXPECT_EQ(Progress()->ExchangeNum(), ProjectConfig::ChangeItemInitNum - 1);
        game.Stop();

        // Nothing was written over, moved or added.
        EXPECT_EQ(fs::status(game.DataFile()).type(), type);
        if (type == fs::file_type::regular) {
            EXPECT_EQ(Bytes(game.DataFile()), before);
        }
        EXPECT_EQ(CountDamagedBackups(game.dataDir()), 0);
    }
}

TEST(ProgressStore, DamagedOrOversizedFilesAreKeptBeforeANewFileIsWritten) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"cut short",
         [](const fs::path& p) {
             WriteRecord(p, 2);
             fs::resize_file(p, 100);
         }},
        {"one byte over the cap",
         [](const fs::path& p) { std::ofstream(p) << std::string(64 * 1024 + 1, 'x'); }},
        // Sparse: refused by its size alone, before a byte is read.
        {"four gigabytes",
         [](const fs::path& p) {
             std::ofstream(p).close();
             fs::resize_file(p, 4ull << 30);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::GameHarness game;
        c.make(game.DataFile());
        const auto size = fs::file_size(game.DataFile());
        game.Start();
        EXPECT_TRUE(Progress()->SavesToFile());
        EXPECT_EQ(game.log().Count("is damaged"), 1);
        EXPECT_EQ(game.log().Count("新用户数据创建成功"), 1);
        ASSERT_EQ(CountDamagedBackups(game.dataDir()), 1);
        for (const auto& e : fs::directory_iterator(game.dataDir()))
            if (e.path().filename().string().rfind("Data.txt.damaged-", 0) == 0) {
                EXPECT_EQ(fs::file_size(e.path()), size);
            }
        auto rec = ReadRecord(game.DataFile());
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->levelState, NewPlayerLevels());
    }
}

TEST(ProgressStore, MapLoadsReReadTheFileAndNothingIsWrittenUnasked) {
    test::GameHarness game;
    game.Start();
    game.Frames(1);
    // Written behind the game's back (savetool, say): the next map load must read it, and
    // neither that load nor quitting may write memory over it.
    WriteRecord(game.DataFile(), 7);
    const std::string edited = Bytes(game.DataFile());
    ReloadMap(game);
    EXPECT_EQ(Progress()->ExchangeNum(), 7);
    ReloadMap(game);
    EXPECT_EQ(Bytes(game.DataFile()), edited);
    // Quitting writes nothing either: memory (7) would replace this.
    WriteRecord(game.DataFile(), 8);
    const std::string editedAgain = Bytes(game.DataFile());
    game.Stop();
    EXPECT_EQ(Bytes(game.DataFile()), editedAgain);
}

TEST(ProgressStore, FailedWritesAreReportedAndKeptUntilAWriteSucceeds) {
    test::GameHarness game;
    {
        FileFaults::Scope full(Op::Write, "Data.txt", ENOSPC);
        game.Start();
        game.Frames(1);
        EXPECT_EQ(game.log().Count("新用户数据创建成功"), 0);
        EXPECT_EQ(game.log().Count("could not be created"), 1);
        EXPECT_FALSE(fs::exists(game.DataFile()));
        EXPECT_TRUE(Progress()->HasUnsavedChanges());

        // A change made while the disk is full survives the map load that follows.
        Progress()->SetLevelData(0, 3);
        EXPECT_FALSE(Progress()->SerializeData());
        ReloadMap(game);
        EXPECT_EQ(Progress()->GetGlobalData().LevelState[0], 3);
        EXPECT_TRUE(Progress()->HasUnsavedChanges());
    }
    // Room again: the next map load writes what the file lacked.
    ReloadMap(game);
    EXPECT_FALSE(Progress()->HasUnsavedChanges());
    auto rec = ReadRecord(game.DataFile());
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->levelState[0], 3);
}

TEST(ProgressStore, TemporaryFilesLeftByACrashAreRemovedAtLoad) {
    test::GameHarness game;
    WriteRecord(game.DataFile(), 5);
    // No process can have this id (above the kernel's largest pid).
    const fs::path stale = game.dataDir() / "Data.txt.tmp-4194399-0";
    std::ofstream(stale) << "half a record";
    game.Start();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_EQ(Progress()->ExchangeNum(), 5);
}

// The count stays within 0 and INT_MAX: a negative count in the file (down to INT_MIN) reads
// as 0, said once, and neither a sum nor a spend leaves the range.
TEST(ProgressStore, ExchangeCountSaturatesInsteadOfOverflowing) {
    struct Case {
        int32_t stored;
        int change;
        int32_t want;
    };
    for (const Case& c : {Case{INT_MAX, 1, INT_MAX}, Case{INT_MIN, -1, 0}, Case{INT_MIN, 1, 1},
                          Case{-1, 0, 0}, Case{0, -1, 0}, Case{INT_MAX, -1, INT_MAX - 1}}) {
        SCOPED_TRACE(c.stored);
        test::GameHarness game;
        WriteRecord(game.DataFile(), c.stored);
        LogCapture log;
        game.Start();
        EXPECT_EQ(Progress()->ExchangeNum(), std::max(c.stored, 0));
        EXPECT_EQ(log.Count("is below 0; read as 0"), c.stored < 0 ? 1 : 0);
        Progress()->AddExchangeItem(c.change);
        EXPECT_EQ(Progress()->ExchangeNum(), c.want);
        EXPECT_EQ(ReadRecord(game.DataFile())->exchangeNum, c.want);
    }
}

}  // namespace
}  // namespace rm
