#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/ParallelFor.h"

namespace rm {
namespace {

TEST(ParallelForTest, EveryIndexRunsExactlyOnceWhateverTheThreadCount) {
    // 0 is one thread per core; 64 is more threads than indices.
    for (unsigned threads : {0u, 1u, 3u, 64u}) {
        for (size_t count : {size_t{0}, size_t{1}, size_t{5}, size_t{1000}}) {
            std::vector<std::atomic<int>> runs(count);
            ParallelFor(count, threads, [&](size_t i) { runs[i].fetch_add(1); });
            for (size_t i = 0; i < count; ++i)
                EXPECT_EQ(runs[i].load(), 1) << "threads " << threads << ", index " << i;
        }
    }
}

// The caller does not wait for its helpers to end, only for the work: an index a helper took
// must be finished before the call returns, however long it runs after the caller's last one.
TEST(ParallelForTest, ReturnsOnlyOnceEveryClaimedIndexIsDone) {
    for (int round = 0; round < 20; ++round) {
        const size_t count = 8;
        std::vector<std::atomic<int>> finished(count);
        const auto caller = std::this_thread::get_id();
        ParallelFor(count, 8, [&](size_t i) {
            if (std::this_thread::get_id() != caller)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            finished[i].store(1);
        });
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(finished[i].load(), 1) << "round " << round << ", index " << i;
    }
}

}  // namespace
}  // namespace rm
