/*
 * Checks the lock on a data folder against the real kernel: a second taker in one process, a
 * forked child that gets killed, and names that cannot be locked. Each test works in its own
 * TestDir and reads the outcome from state(), then the detail from holder() or problem(). A lock
 * lasts as long as the object that Take returned, or the one it was moved into, so block scopes
 * and the child's life decide when the file is free again.
 */
#include "engine/io/DataDirLock.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/AtomicFile.h"
#include "support/TestDir.h"

namespace rm {
namespace {

using test::TestDir;
using State = DataDirLock::State;

TEST(DataDirLock, OneHolderAtATimeNamedByItsPid) {
    TestDir dir;
    const auto file = dir / "game.lock";
    {
        DataDirLock first = DataDirLock::Take(file);
        ASSERT_EQ(first.state(), State::Held) << first.problem();
        EXPECT_EQ(AtomicFile::ReadAll(file), std::to_string(::getpid()) + "\n");
        // Another taker, even in this process, is refused and told who has it.
        DataDirLock second = DataDirLock::Take(file);
        EXPECT_EQ(second.state(), State::InUse);
        EXPECT_EQ(second.holder(), ::getpid());
        // From here first owns nothing. At the closing brace moved is destroyed before second and
        // first, so the destructors of a refused and a moved-from lock run too.
        DataDirLock moved = std::move(first);
        EXPECT_EQ(DataDirLock::Take(file).state(), State::InUse) << "a move keeps the lock";
    }
    EXPECT_EQ(DataDirLock::Take(file).state(), State::Held) << "let go with its holder";
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "the file stays for the next run";
}

// The kernel lets go of a killed holder's lock: a SIGKILL never leaves the folder locked.
TEST(DataDirLock, AKilledHolderLeavesTheFolderFree) {
    TestDir dir;
    const auto file = dir / "game.lock";
    // The child reports through this pipe once it has tried to take the lock; without it the
    // parent could get there first.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataDirLock held = DataDirLock::Take(file);
        char c = held.state() == State::Held ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        // The child must not return into the test runner, or it would go on to run the remaining
        // tests as a second process.
        for (;;)
            ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    DataDirLock refused = DataDirLock::Take(file);
    EXPECT_EQ(refused.state(), State::InUse);
    EXPECT_EQ(refused.holder(), child);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // waitpid has returned, so the child is gone and its descriptors are closed. Asking straight
    // after kill could still find the lock held.
    EXPECT_EQ(DataDirLock::Take(file).state(), State::Held);
}

// A lock "file" that is not a plain file locks nothing and is left as it is.
TEST(DataDirLock, ANameThatIsNoPlainFileIsNotLocked) {
    TestDir dir;
    namespace fs = std::filesystem;
    fs::create_directory(dir / "folder.lock");
    ASSERT_EQ(::mkfifo((dir / "fifo.lock").c_str(), 0600), 0);
    ASSERT_TRUE(AtomicFile::Write(dir / "target", "keep"));
    // The target is a plain file, so only a check of the link itself can refuse this name. The
    // target's text is compared afterwards to show nothing was written through the link.
    fs::create_symlink(dir / "target", dir / "link.lock");
    const std::pair<const char*, const char*> cases[] = {{"folder.lock", "not a plain file"},
                                                         {"fifo.lock", "not a plain file"},
                                                         {"link.lock", "symbolic link"},
                                                         {"missing/x.lock", "No such file"}};
    for (const auto& [name, why] : cases) {
        DataDirLock lock = DataDirLock::Take(dir / name);
        EXPECT_EQ(lock.state(), State::NotLocked) << name;
        EXPECT_NE(lock.problem().find(why), std::string::npos) << name << ": " << lock.problem();
    }
    EXPECT_EQ(AtomicFile::ReadAll(dir / "target"), "keep");
    EXPECT_EQ(fs::status(dir / "fifo.lock").type(), fs::file_type::fifo);
}

}  // namespace
}  // namespace rm
