// The endless series' own progress file: the streak's rules, the text's bounds, and the
// store against files it must not lose.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "core/EndlessStore.h"
#include "engine/io/FileFaults.h"
#include "support/TestDir.h"

namespace rm {
namespace {

namespace fs = std::filesystem;
using Op = FileFaults::Op;

// Reads in binary, so comparisons are byte for byte. A file that can't be opened gives an empty
// string, the same as an empty file.
std::string Bytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes are written before the next line opens a store on them.
void Put(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}
// Searching backwards from position 0 can match only at the start of the name, so this is a prefix
// test, and each match adds 1.
int Backups(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        n += e.path().filename().string().rfind("Endless.txt.damaged-", 0) == 0;
    return n;
}

TEST(EndlessProgress, StreakGrowsDayByDayAndStartsAgainAfterAGap) {
    EndlessProgress p;
    EXPECT_EQ(p.StreakOn(100), 0);
    struct Step {
        int64_t day;
        int streak, best;
    };
    // Same day twice, the next day, a gap, a clock set back, then on again.
    const Step steps[] = {{100, 1, 1}, {100, 1, 1}, {101, 2, 2}, {102, 3, 3},
                          {105, 1, 3}, {90, 1, 3},  {106, 2, 3}};
    // The rows share one progress, so their order matters. Day 90 starts the streak again at 1 but
    // doesn't become the last day played: 106 still counts as the day after 105 and gives 2.
    for (const auto& s : steps) {
        p.CompleteDaily(s.day);
        EXPECT_EQ(p.dailyStreak, s.streak) << s.day;
        EXPECT_EQ(p.dailyBest, s.best) << s.day;
    }
    EXPECT_TRUE(p.DailyDone(106));
    EXPECT_EQ(p.StreakOn(106), 2);  // done today
    EXPECT_EQ(p.StreakOn(107), 2);  // still to play today
    EXPECT_EQ(p.StreakOn(108), 0);  // a day missed
}

TEST(EndlessProgress, LevelsKeepTheirVersionAndTheTextReadsBack) {
    EndlessProgress p;
    // The second digest fills all sixteen hex digits. The first is small and needs leading zeros,
    // since a digest as short as "12ab" is refused on reading.
    p.CompleteLevel(41, 1, {0x1234, 0xfedcba9876543210ull});
    p.CompleteLevel(42, 1, {0x1234});  // met again: remembered once
    EXPECT_EQ(p.next, 43);
    EXPECT_EQ(p.VersionFor(41, 2), 1);  // played under version 1, stays so after an update
    EXPECT_EQ(p.VersionFor(43, 2), 2);
    p.CompleteDaily(20823);
    auto d = EndlessProgress::Decode(p.Encode());
    ASSERT_TRUE(d.progress) << d.error;
    // Equal texts cover whatever Encode writes; the digest list is then compared directly, which
    // also shows that the repeated one was stored once and in order.
    EXPECT_EQ(d.progress->Encode(), p.Encode());
    EXPECT_EQ(d.progress->seen, (std::vector<uint64_t>{0x1234, 0xfedcba9876543210ull}));

    struct Bad {
        const char* what;
        std::string text;
    };
    // A good header makes the line after it the cause of refusal. In "daily 5 4 3" the streak 4
    // exceeds the best 3; the bad digest has the right length and fails only on its last
    // character.
    const std::string head = "roostmere-endless 1\n";
    const std::vector<Bad> bad = {
        {"empty", ""},
        {"another file", "hello\n"},
        {"cut off", head + "next 50"},
        {"next before the forty", head + "next 12\n"},
        {"number with junk", head + "next 50x\n"},
        {"huge number", head + "next 99999999999999999999\n"},
        {"version 0", head + "level 41 0\n"},
        {"streak above best", head + "daily 5 4 3\n"},
        {"short digest", head + "seen 12ab\n"},
        {"digest not hex", head + "seen 0123456789abcdeg\n"},
        {"unknown record", head + "coins 5\n"},
        {"too large", head + std::string(EndlessProgress::kMaxBytes, '\n')},
    };
    for (const auto& b : bad) {
        auto r = EndlessProgress::Decode(b.text);
        EXPECT_FALSE(r.progress) << b.what;
        EXPECT_FALSE(r.error.empty()) << b.what;
        // Damage must not pass for a newer format, because the store moves a damaged file aside
        // but leaves a newer one where it is.
        EXPECT_FALSE(r.newerFormat) << b.what;
    }
    auto later = EndlessProgress::Decode("roostmere-endless 2\nnext 50\n");
    EXPECT_FALSE(later.progress);
    EXPECT_TRUE(later.newerFormat);
}

TEST(EndlessStore, SavesAtomicallyAndStartsAfreshBesideADamagedFile) {
    test::TestDir dir;
    {
        // This store is gone before the next one opens the folder, so the 42 read there can come
        // only from the file.
        EndlessStore s(dir.Path());
        EXPECT_TRUE(s.SavesToFile());
        EXPECT_EQ(s.Progress().next, 41);
        EXPECT_FALSE(fs::exists(s.Path()));  // nothing written before there is progress
        s.Edit().CompleteLevel(41, 1, {7});
        ASSERT_TRUE(s.Save());
    }
    EXPECT_EQ(EndlessStore(dir.Path()).Progress().next, 42);

    // Damaged: the bytes are kept aside, the series starts again, the next save writes anew.
    const std::string junk = "roostmere-endless 1\nnext 4x\n";
    // Overwrites the good save with a valid header and a broken number, which makes it damaged
    // rather than newer.
    Put(dir.Path() / "Endless.txt", junk);
    EndlessStore s(dir.Path());
    EXPECT_TRUE(s.SavesToFile());
    EXPECT_EQ(s.Progress().next, 41);
    EXPECT_EQ(Backups(dir.Path()), 1);
    // The damaged file was moved, not copied, so its old name is free for the next save.
    EXPECT_FALSE(fs::exists(s.Path()));
    for (const auto& e : fs::directory_iterator(dir.Path()))
        if (e.path().filename().string().rfind("Endless.txt.damaged-", 0) == 0) {
            EXPECT_EQ(Bytes(e.path()), junk);
        }
    ASSERT_TRUE(s.Save());
    EXPECT_TRUE(EndlessProgress::Decode(Bytes(s.Path())).progress);
}

TEST(EndlessStore, LeavesAloneWhatItCannotReadMoveOrOwn) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        // Empty when what lies on disk is enough to stop the store; otherwise the file operation
        // made to fail.
        std::optional<Op> fault;
    };
    const std::string kept = "roostmere-endless 1\nnext 4x\n";
    const std::vector<Case> cases = {
        {"a folder in its place", [](const fs::path& f) { fs::create_directory(f); }, {}},
        {"a later game's file",
         [](const fs::path& f) { Put(f, "roostmere-endless 9\nnext 60\n"); },
         {}},
        {"damaged, cannot be moved aside", [&](const fs::path& f) { Put(f, kept); }, Op::MoveAside},
        {"cannot be read now", [&](const fs::path& f) { Put(f, kept); }, Op::Read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestDir dir;
        fs::path file = dir.Path() / "Endless.txt";
        c.make(file);
        // A folder has no bytes to compare, so its text stays empty and the later comparison is
        // skipped.
        std::string before = fs::is_regular_file(file) ? Bytes(file) : "";
        std::optional<FileFaults::Scope> fault;
        // Must be in force before the store is built, because the constructor already reads the
        // file and moves it aside. It lasts through Save and is lifted before the bytes are
        // checked.
        if (c.fault) fault.emplace(*c.fault, "Endless.txt", EACCES);
        EndlessStore s(dir.Path());
        EXPECT_FALSE(s.SavesToFile());
        s.Edit().CompleteLevel(41, 1, {});
        EXPECT_EQ(s.Progress().next, 42);  // play goes on in memory
        // Saving has to fail here, or the new progress would replace a file the store could not
        // take over.
        EXPECT_FALSE(s.Save());
        fault.reset();
        if (!before.empty()) {
            EXPECT_EQ(Bytes(file), before);
        }
        EXPECT_EQ(Backups(dir.Path()), 0);
    }
}

}  // namespace
}  // namespace rm
