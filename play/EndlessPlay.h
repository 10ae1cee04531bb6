#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EndlessStore.h"
#include "play/EndlessSeries.h"
#include "play/LevelData.h"

namespace rm {

class LevelDealer;

// The game's side of the levels after the forty: which generated level is being played, its
// dealer on a worker, and the progress file beside Data.txt. A generated level is played by
// its number in CurrentLevelNum like any other: endless levels are 41, 42, ...; the daily
// puzzle has a number of its own past them. Main thread only (the dealer's worker sees only
// its own copies).
class EndlessPlay {
  public:
    static constexpr int kDailyLevelNum = 1'000'000;
    // The level template built from the level dealt for CurrentLevelNum.
    static constexpr const char* kLevelPath = "prefabs/Level/generated";
    // The daily puzzle opens once this level is complete.
    static constexpr int kDailyAfterLevel = 10;

    static EndlessPlay& Get();
    static bool IsGenerated(int levelNum);
    static bool IsDaily(int levelNum) { return levelNum == kDailyLevelNum; }

    // The progress file of the data folder in use (opened again when the folder changes).
    EndlessStore& Store();
    const EndlessProgress& Progress() { return Store().Progress(); }
    int NextLevel() { return Progress().next; }

    // Today's day number (days since 1970-01-01, local date); tests may fix it.
    int64_t Today() const;
    void SetTodayForTests(std::optional<int64_t> day) { todayOverride_ = day; }
    int StreakToday() { return Progress().StreakOn(Today()); }
    bool DailyDoneToday() { return Progress().DailyDone(Today()); }

    EndlessSeries::Seed SeedFor(int levelNum);
    // Starts dealing `levelNum` on a worker unless it is dealt or being dealt already.
    void Prepare(int levelNum);
    // A deal is under way on the worker.
    bool Dealing() const;
    // Whether `levelNum` is dealt (true also when its deal failed: nothing to wait for).
    bool Ready(int levelNum);
    // The dealt level, or nothing while it is being dealt or when its deal failed.
    const LevelData* Level(int levelNum);
    // Why the last deal of `levelNum` failed ("" when it did not).
    std::string DealError(int levelNum);
    // The grade the series aims `levelNum` at (known before it is dealt).
    EndlessSeries::Target TargetOf(int levelNum);

    // `levelNum` won: kept in the progress file (the level with its version and waves, or
    // the day's streak) and saved at once.
    void Won(int levelNum);

    // Drops the dealer and the dealt level (the worker is stopped and joined), and the
    // progress in memory (the file holds it all).
    void Reset();
    ~EndlessPlay();

  private:
    EndlessPlay() = default;
    void TakeIfReady();

    std::unique_ptr<EndlessStore> store_;
    std::string storeDir_;
    std::optional<int64_t> todayOverride_;
    // The level being dealt, and the one dealt last.
    std::unique_ptr<LevelDealer> dealer_;
    int dealing_ = 0;
    std::chrono::steady_clock::time_point dealStart_;
    int dealtNum_ = 0;
    EndlessSeries::Seed dealtSeed_;
    std::optional<LevelData> dealt_;
    std::vector<uint64_t> dealtDigests_;
    std::string dealtError_;
};

}  // namespace rm
