#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace rm {

// Calls work(i) once for every i in [0, count), spread over at most `threads` threads, the
// caller's among them (0: one per core). Each index goes to whichever thread is free next,
// so long jobs first balance best. If the system has no more threads to give, the threads
// already running do the rest. `work` must be safe to call from several threads at once.
template <class Fn>
void ParallelFor(size_t count, unsigned threads, Fn&& work) {
    if (count == 0) return;
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<size_t> next{0};
    auto run = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;)
            work(i);
    };
    std::vector<std::thread> helpers;
    const size_t wanted = std::min<size_t>(count, threads) - 1;
    for (size_t k = 0; k < wanted; ++k) {
        try {
            helpers.emplace_back(run);
        } catch (const std::system_error&) {
            break;
        }
    }
    run();
    for (auto& t : helpers)
        t.join();
}

}  // namespace rm
