/*
 * Generates one level on a worker thread and hands it over once: Run stores the result under the
 * mutex, then raises ready_, and Take returns nothing until the dealer is ready.
 */
#include "play/LevelDealer.h"

#include <utility>

namespace rm {

LevelDealer::LevelDealer(const EndlessSeries::Seed& seed, std::unordered_set<uint64_t> seen,
                         LevelGenerator::Options options) {
    options.stop = &stop_;
    worker_ = std::thread(&LevelDealer::Run, this, seed, std::move(seen), options);
}

LevelDealer::~LevelDealer() {
    // Raised before the join, since options.stop points here; the worker uses this object's
    // members until it ends.
    stop_.store(true);
    if (worker_.joinable()) worker_.join();
}

void LevelDealer::Run(EndlessSeries::Seed seed, std::unordered_set<uint64_t> seen,
                      LevelGenerator::Options options) {
    auto r = LevelGenerator::Generate(seed, seen, options);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        result_ = std::move(r);
    }
    ready_.store(true, std::memory_order_release);
}

std::optional<LevelGenerator::Result> LevelDealer::Take() {
    if (!Ready()) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    std::optional<LevelGenerator::Result> out = std::move(result_);
    result_.reset();
    return out;
}

}  // namespace rm
