/*
 * Runs AtomicFile against a real directory and judges each operation by what it returns, what is
 * left on disk and, for failures, what LogCapture saw. The tests that touch the disk make their
 * own TestDir, so an exact listing of its entries also proves that no temporary was left. The last
 * two tests turn to the names of temporaries, which carry a process id so that leftovers can be
 * told from files still in use. One test changes process-wide limits and has to put them back, and
 * one forks.
 */
#include "engine/io/AtomicFile.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/Log.h"
#include "support/TestDir.h"

namespace rm {
namespace {

using test::TestDir;

TEST(AtomicFile, WriteReplacesContentAndLeavesNoTemporary) {
    TestDir dir;
    auto file = dir / "save.json";
    ASSERT_TRUE(AtomicFile::Write(file, "first"));
    ASSERT_TRUE(AtomicFile::Write(file, "second, longer than the first"));
    EXPECT_EQ(AtomicFile::ReadAll(file), "second, longer than the first");
    // Empty content is still a file: ReadAll gives an empty string here, not the nullopt it gives
    // for a missing one.
    ASSERT_TRUE(AtomicFile::Write(file, ""));
    EXPECT_EQ(AtomicFile::ReadAll(file), "");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"save.json"});
}

// A write that the system refuses half way (here: the file size limit, as a
// full disk would) must leave the old content and no temporary file.
TEST(AtomicFile, FailedWriteKeepsOldContent) {
    TestDir dir;
    auto file = dir / "save.json";
    const std::string old = "old content";
    ASSERT_TRUE(AtomicFile::Write(file, old));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default kills the process; with it ignored,
    // the system call fails with an error instead.
    auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops. Lowering the hard one could not be undone without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    LogCapture log;
    // 65536 bytes against a limit of 4096, so the content cannot fit. The result is kept and
    // checked later, once the limit is lifted.
    bool ok = AtomicFile::Write(file, std::string(64 * 1024, 'x'));

    // Restored before the checks, since the limit covers the whole process, including test output
    // redirected to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(AtomicFile::ReadAll(file), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"save.json"});
    EXPECT_TRUE(log.Contains("could not write")) << testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("the previous file is kept"));
}

TEST(AtomicFile, FailsCleanlyWhenTheTargetCannotBeReplaced) {
    TestDir dir;
    // A missing parent directory: nothing can be created.
    LogCapture log;
    EXPECT_FALSE(AtomicFile::Write(dir / "missing" / "save.json", "data"));
    EXPECT_TRUE(log.Contains("creating the temporary file failed"));
    EXPECT_FALSE(AtomicFile::Write("", "data"));
    // The trailing slash leaves the path without a file name, much like the empty path above.
    EXPECT_FALSE(AtomicFile::Write(dir / "trailing/", "data"));
    EXPECT_TRUE(dir.Entries().empty());
}

// Only a new name or a regular file is written: the rename would otherwise swap a device node
// (--screenshot /dev/null as root), a FIFO, a folder or a link for a plain file.
TEST(AtomicFile, ReplacesOnlyRegularFiles) {
    TestDir dir;
    namespace fs = std::filesystem;
    // The inner folder gives the check at the end some content to find intact.
    fs::create_directories(dir / "folder" / "inner");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_TRUE(AtomicFile::Write(dir / "plain", "old"));
    // Followed, the first link would look like a regular file and the second like a new name, both
    // of which may be written. Refusing them means looking at the link itself.
    fs::create_symlink(dir / "plain", dir / "link");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    struct Case {
        const char* name;
        const char* kind;
    };
    std::vector<Case> cases = {{"folder", "a directory"},
                               {"fifo", "a FIFO"},
                               {"link", "a symbolic link"},
                               {"dangling", "a symbolic link"}};
    // A real device node needs root; made here, never the machine's own /dev/null.
    if (::geteuid() == 0 && ::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        cases.push_back({"null", "a character device"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir / c.name;
        const auto before = fs::symlink_status(target).type();
        // A fresh capture for each case, so that an earlier message cannot satisfy a later check.
        LogCapture log;
        EXPECT_FALSE(AtomicFile::Write(target, "new"));
        EXPECT_TRUE(
            log.Contains(std::string("will not write '") + target.string() + "': it is " + c.kind))
            << testing::PrintToString(log.Lines());
        EXPECT_EQ(fs::symlink_status(target).type(), before) << "left as it was";
    }
    EXPECT_EQ(AtomicFile::ReadAll(dir / "plain"), "old") << "the link's file is untouched";
    EXPECT_TRUE(fs::is_directory(dir / "folder" / "inner"));
    for (const std::string& e : dir.Entries())
        EXPECT_EQ(e.find(".tmp-"), std::string::npos) << e;
    EXPECT_TRUE(AtomicFile::Write(dir / "plain", "new"));
    EXPECT_EQ(AtomicFile::ReadAll(dir / "plain"), "new");
}

TEST(AtomicFile, ReadAllTellsMissingFromBroken) {
    TestDir dir;
    LogCapture log;
    std::error_code ec;
    EXPECT_EQ(AtomicFile::ReadAll(dir / "nothing", &ec), std::nullopt);
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(log.Lines().empty()) << "a missing file is a normal first run";

    // A directory exists but has no content to read. The result is nullopt again, so only the
    // error code and the log line set it apart from a missing file.
    EXPECT_EQ(AtomicFile::ReadAll(dir.Path(), &ec), std::nullopt);
    EXPECT_EQ(ec, std::errc::is_a_directory);
    EXPECT_TRUE(log.Contains("could not read"));
}

TEST(AtomicFile, RecognisesOnlyItsOwnTemporaryNames) {
    const std::filesystem::path file = "/data/prefs.json";
    struct Case {
        const char* name;
        bool temp;
    };
    // The accepted form is the file's full name, ".tmp-", a process id, "-" and a number, with
    // nothing before or after. Zero is refused because it is no process's id.
    const Case cases[] = {
        {"prefs.json.tmp-123-0", true},  {"prefs.json.tmp-1-99", true},
        {"prefs.json", false},           {"prefs.json.tmp-", false},
        {"prefs.json.tmp-123", false},   {"prefs.json.tmp-123-", false},
        {"prefs.json.tmp-abc-1", false}, {"prefs.json.tmp-0-1", false},
        {"other.json.tmp-123-0", false}, {"prefs.json.tmp-12-3x", false},
        {"xprefs.json.tmp-12-3", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AtomicFile::IsTemporaryOf(file, c.name), c.temp) << c.name;
}

TEST(AtomicFile, RemovesTemporariesOfDeadProcessesOnly) {
    TestDir dir;
    auto file = dir / "prefs.json";
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    ASSERT_GT(dead, 0);
    // Until it is waited for, an exited child remains a zombie and its id still counts as
    // existing.
    waitpid(dead, nullptr, 0);

    auto touch = [&](const std::string& name) { ASSERT_TRUE(AtomicFile::Write(dir / name, "x")); };
    const std::string deadTemp = "prefs.json.tmp-" + std::to_string(dead) + "-7";
    const std::string ownTemp = "prefs.json.tmp-" + std::to_string(getpid()) + "-7";
    // The parent process is still running, so its id stands for another live writer.
    const std::string liveTemp = "prefs.json.tmp-" + std::to_string(getppid()) + "-7";
    touch(deadTemp);
    touch(ownTemp);
    touch(liveTemp);
    // Shares the prefix but not the temporary form, so it has to stay.
    touch("prefs.json.keep");

    EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(file), 1);
    auto entries = dir.Entries();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), deadTemp), 0);
    // Four files were made and one removed: the own, live and "keep" files remain.
    EXPECT_EQ(entries.size(), 3u);
}

}  // namespace
}  // namespace rm
