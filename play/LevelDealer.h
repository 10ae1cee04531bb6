#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>

#include "play/LevelGenerator.h"

namespace rm {

// Deals one endless or daily level on a worker thread, so no frame waits for the proofs:
// the caller polls Ready() each frame and takes the level when it is there. The worker sees
// only its own copies (the seed, the waves met); destroying the dealer stops the search and
// joins the thread at once.
class LevelDealer {
  public:
    LevelDealer(const EndlessSeries::Seed& seed, std::unordered_set<uint64_t> seen,
                LevelGenerator::Options options = {});
    ~LevelDealer();
    LevelDealer(const LevelDealer&) = delete;
    LevelDealer& operator=(const LevelDealer&) = delete;

    bool Ready() const { return ready_.load(std::memory_order_acquire); }
    // The dealt level (ok or with its error), once, after Ready(); nothing before.
    std::optional<LevelGenerator::Result> Take();

  private:
    void Run(EndlessSeries::Seed seed, std::unordered_set<uint64_t> seen,
             LevelGenerator::Options options);

    std::atomic<bool> stop_{false};
    std::atomic<bool> ready_{false};
    std::mutex mutex_;
    std::optional<LevelGenerator::Result> result_;
    std::thread worker_;
};

}  // namespace rm
