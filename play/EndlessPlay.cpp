/*
 * Deals generated levels in the background and records wins on them. Prepare turns a level number
 * into a seed and starts a dealer; Ready collects the finished result, which Level and DealError
 * then read. A result therefore becomes visible only through such a query, not by itself. One
 * dealt level is kept at a time, and a change of data folder, noticed in Store, drops it together
 * with the progress in memory.
 */
#include "play/EndlessPlay.h"

#include <ctime>
#include <unordered_set>

#include "core/ProjectConfig.h"
#include "engine/io/Application.h"
#include "engine/io/Log.h"
#include "play/LevelDealer.h"

namespace rm {

EndlessPlay& EndlessPlay::Get() {
    static EndlessPlay play;
    return play;
}

// Defined here because LevelDealer is only forward-declared in the header, and unique_ptr needs
// the full type to delete it.
EndlessPlay::~EndlessPlay() = default;

bool EndlessPlay::IsGenerated(int levelNum) {
    return levelNum > ProjectConfig::kLevelCount;
}

EndlessStore& EndlessPlay::Store() {
    const std::string& dir = Application::persistentDataPath();
    if (!store_ || dir != storeDir_) {
        // Another data folder (a test's, a new run's): its own progress, and nothing dealt
        // for the last one's player.
        Reset();
        // Set after Reset, which clears both the store and its folder name.
        store_ = std::make_unique<EndlessStore>(dir);
        storeDir_ = dir;
    }
    return *store_;
}

int64_t EndlessPlay::Today() const {
    if (todayOverride_) return *todayOverride_;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so a tm_mon of 0 is passed as month 1.
    return EndlessSeries::DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

EndlessSeries::Seed EndlessPlay::SeedFor(int levelNum) {
    if (IsDaily(levelNum)) return {EndlessSeries::kVersion, Today(), true};
    return EndlessSeries::Endless(levelNum,
                                  Progress().VersionFor(levelNum, EndlessSeries::kVersion));
}

EndlessSeries::Target EndlessPlay::TargetOf(int levelNum) {
    return EndlessSeries::TargetFor(SeedFor(levelNum));
}

void EndlessPlay::Prepare(int levelNum) {
    if (!IsGenerated(levelNum)) return;
    EndlessSeries::Seed seed = SeedFor(levelNum);
    // The seed matters for the daily puzzle, whose level number stays the same while the day
    // changes. A failed deal with the same seed also stops here and is not tried again.
    if (dealtNum_ == levelNum && dealtSeed_ == seed) return;
    if (dealer_ && dealing_ == levelNum) return;
    const auto& seen = Progress().seen;
    dealer_.reset();  // a deal no longer wanted is stopped first
    dealer_ =
        std::make_unique<LevelDealer>(seed, std::unordered_set<uint64_t>(seen.begin(), seen.end()));
    dealing_ = levelNum;
    dealStart_ = std::chrono::steady_clock::now();
    Log::Info("EndlessPlay: dealing level " + (IsDaily(levelNum)
                                                   ? "daily " + std::to_string(seed.number)
                                                   : std::to_string(levelNum)));
}

bool EndlessPlay::Dealing() const {
    return dealer_ && !dealer_->Ready();
}

void EndlessPlay::TakeIfReady() {
    if (!dealer_ || !dealer_->Ready()) return;
    std::optional<LevelGenerator::Result> r = dealer_->Take();
    dealer_.reset();
    // Set before the result is examined, so a failed deal counts as ready too and nobody waits for
    // it forever.
    dealtNum_ = dealing_;
    dealing_ = 0;
    dealt_.reset();
    dealtDigests_.clear();
    dealtError_.clear();
    if (!r) return;
    dealtSeed_ = r->seed;
    if (!r->ok) {
        dealtError_ = r->error.empty() ? "no level came out" : r->error;
        Log::Error("EndlessPlay: level " + std::to_string(dealtNum_) +
                   " could not be dealt: " + dealtError_);
        return;
    }
    for (const auto& w : r->waves)
        dealtDigests_.push_back(w.digest);
    dealt_ = std::move(r->level);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - dealStart_)
                        .count();
    // to_string writes six decimals; the first four characters turn 3.141593 into 3.14.
    Log::Info("EndlessPlay: level " + std::to_string(dealtNum_) + " dealt, grade " +
              std::to_string(r->grade).substr(0, 4) + ", " + std::to_string(r->waves.size()) +
              " wave(s), " + std::to_string(ms) + " ms");
}

bool EndlessPlay::Ready(int levelNum) {
    TakeIfReady();
    // While the same number is being dealt anew, the older result is held back.
    return dealtNum_ == levelNum && !(dealer_ && dealing_ == levelNum);
}

const LevelData* EndlessPlay::Level(int levelNum) {
    // The pointer leads into dealt_, so it must not be kept past the next collected deal or a
    // Reset.
    return Ready(levelNum) && dealt_ ? &*dealt_ : nullptr;
}

std::string EndlessPlay::DealError(int levelNum) {
    return Ready(levelNum) ? dealtError_ : std::string();
}

void EndlessPlay::Won(int levelNum) {
    if (!IsGenerated(levelNum)) return;
    EndlessStore& store = Store();
    if (IsDaily(levelNum)) {
        store.Edit().CompleteDaily(Today());
    } else {
        const std::vector<uint64_t> none;
        // Without the dealt level at hand the win is still recorded, just with no wave digests.
        const bool dealtHere = Ready(levelNum) && dealt_;
        store.Edit().CompleteLevel(levelNum, SeedFor(levelNum).version,
                                   dealtHere ? dealtDigests_ : none);
    }
    if (!store.Save()) Log::Warning("EndlessPlay: the endless progress is kept in memory only");
    // The next endless level is dealt while the win is shown and the loading screen counts.
    if (!IsDaily(levelNum)) Prepare(NextLevel());
}

void EndlessPlay::Reset() {
    dealer_.reset();
    store_.reset();  // read again at the next use: the file is the truth between runs
    storeDir_.clear();
    dealing_ = 0;
    // No generated level has number 0, so Prepare cannot match the old dealtSeed_, which is left
    // as it was.
    dealtNum_ = 0;
    dealt_.reset();
    dealtDigests_.clear();
    dealtError_.clear();
}

}  // namespace rm
