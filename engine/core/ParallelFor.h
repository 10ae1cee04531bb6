#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>

namespace rm {

// Calls work(i) once for every i in [0, count), spread over at most `threads` threads, the
// caller's among them (0: one per core). Each index goes to whichever thread is free next,
// so long jobs first balance best. If the system has no more threads to give, the threads
// already running do the rest. `work` must be safe to call from several threads at once.
//
// The caller waits for the work, never for a helper to start: a browser starts a thread
// asked for by a worker only once its page's main thread is free, so a helper may come
// late or, while the main thread waits, not at all. A late helper finds nothing left and
// ends without touching `work`.
template <class Fn>
void ParallelFor(size_t count, unsigned threads, Fn&& work) {
    if (count == 0) return;
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    struct State {
        std::atomic<size_t> next{0};
        std::atomic<size_t> done{0};
        std::mutex mutex;
        std::condition_variable finished;
    };
    auto state = std::make_shared<State>();
    std::remove_reference_t<Fn>* fn = &work;
    // Only a claimed index reaches `work`, and the caller stays until every claimed one is done.
    auto run = [state, fn, count] {
        for (size_t i; (i = state->next.fetch_add(1)) < count;) {
            (*fn)(i);
            if (state->done.fetch_add(1) + 1 == count) {
                std::lock_guard lock(state->mutex);
                state->finished.notify_all();
            }
        }
    };
    const size_t wanted = std::min<size_t>(count, threads) - 1;
    for (size_t k = 0; k < wanted; ++k) {
        try {
            std::thread(run).detach();
        } catch (const std::system_error&) {
            break;
        }
    }
    run();
    std::unique_lock lock(state->mutex);
    state->finished.wait(lock, [&] { return state->done.load() == count; });
}

}  // namespace rm
