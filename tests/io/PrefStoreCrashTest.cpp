#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>

#include "engine/io/AtomicFile.h"
#include "engine/io/Log.h"
#include "engine/io/PrefStore.h"
#include "support/TestDir.h"

namespace rm {
namespace {

using test::TestDir;

// Content that depends on the counter, so a file mixing two saves shows.
std::string Blob(int counter) {
    std::string s = std::to_string(counter) + ":";
    s.reserve(4 * 1024);
    while (s.size() < 4 * 1024)
        s += static_cast<char>('a' + (counter + s.size()) % 26);
    return s;
}

// Runs in the child: load, then save ever newer values until killed.
[[noreturn]] void SaveForever(const std::filesystem::path& file, int readyFd) {
    Log::SetEcho(false);
    PrefStore prefs(file);
    if (!prefs.Load()) _exit(2);
    int counter = prefs.GetInt("counter", -1);
    if (counter < 0) _exit(3);
    char ready = 1;
    if (write(readyFd, &ready, 1) != 1) _exit(4);
    for (;;) {
        ++counter;
        prefs.SetInt("counter", counter);
        prefs.SetFloat("volume", static_cast<float>(counter % 100) / 100.0f);
        prefs.SetString("blob", Blob(counter));
        if (!prefs.Save()) _exit(5);
    }
}

// A writer killed with SIGKILL at random moments must always leave a file
// that loads, holds one complete save, and never goes back in time.
TEST(PrefStoreCrash, KilledWriterAlwaysLeavesAValidFile) {
    TestDir dir;
    auto file = dir / "prefs.json";
    {
        PrefStore prefs(file);
        prefs.SetInt("counter", 0);
        prefs.SetFloat("volume", 0.0f);
        prefs.SetString("blob", Blob(0));
        ASSERT_TRUE(prefs.Save());
    }

    // Kill within a window of a few saves, so some kills land before the
    // first save, most after one or more, and some in the middle of a write.
    // Timed here because a save costs very different time in debug, release
    // and sanitizer builds.
    const auto timing = std::chrono::steady_clock::now();
    {
        PrefStore prefs(file);
        ASSERT_TRUE(prefs.Load());
        for (int i = 1; i <= 5; ++i) {
            prefs.SetInt("counter", 0);
            prefs.SetString("blob", Blob(-i));
            prefs.SetString("blob", Blob(0));
            ASSERT_TRUE(prefs.Save());
        }
    }
    const double saveUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - timing)
            .count() /
        5;
    const int windowUs = std::clamp(static_cast<int>(saveUs * 3), 500, 50000);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", window " + std::to_string(windowUs) + " us");
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, windowUs);

    int last = 0;
    int advanced = 0;
    int interrupted = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 200; ++round) {
        int pipeFd[2];
        ASSERT_EQ(pipe(pipeFd), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipeFd[0]);
            SaveForever(file, pipeFd[1]);
        }
        close(pipeFd[1]);
        char ready = 0;
        ssize_t got = read(pipeFd[0], &ready, 1);
        close(pipeFd[0]);

        usleep(static_cast<useconds_t>(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_EQ(got, 1) << "child failed before saving, exit " << WEXITSTATUS(status);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child stopped on its own in round " << round << ", exit " << WEXITSTATUS(status);

        for (const auto& name : dir.Entries())
            if (AtomicFile::IsTemporaryOf(file, name)) ++interrupted;

        LogCapture log;
        PrefStore check(file);
        ASSERT_TRUE(check.Load()) << "round " << round << ": "
                                  << testing::PrintToString(log.Lines());
        int counter = check.GetInt("counter", -1);
        ASSERT_GE(counter, last) << "round " << round;
        ASSERT_EQ(check.GetString("blob"), Blob(counter)) << "round " << round;
        ASSERT_EQ(check.GetFloat("volume", -1.0f), static_cast<float>(counter % 100) / 100.0f);
        if (counter > last) ++advanced;
        last = counter;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("seconds", std::to_string(seconds));
    RecordProperty("windowUs", windowUs);
    RecordProperty("saves", last);

    RecordProperty("interrupted", interrupted);
    EXPECT_GT(advanced, 50) << "most rounds should complete at least one save";
    EXPECT_GT(interrupted, 0) << "no kill landed in the middle of a write";
    // The last check's Load removed the killed writers' temporaries.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.json"});
}

}  // namespace
}  // namespace rm
