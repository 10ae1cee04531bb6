#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
}  // namespace rm
