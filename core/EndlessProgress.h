#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rm {

// The player's progress beyond the forty: the endless series and the daily puzzle. Kept in a
// file of its own beside Data.txt (whose format stays as it is), as plain text lines:
//   roostmere-endless 1
//   next 57                  the endless level to play next
//   level 41 1               a level played, with the generator version it was dealt with
//   daily 20823 3 5          last daily day done (days since 1970-01-01), streak, best
//   seen 0123456789abcdef    a wave's digest the player has met (no repeats)
struct EndlessProgress {
    static constexpr int kFormat = 1;
    static constexpr size_t kMaxBytes = 1 << 20;
    static constexpr size_t kMaxLevels = 20'000;
    static constexpr size_t kMaxSeen = 60'000;

    int next = 41;
    std::map<int, int> levelVersions;  // endless level number -> generator version
    int64_t dailyLast = INT64_MIN;     // none yet
    int dailyStreak = 0;
    int dailyBest = 0;
    std::vector<uint64_t> seen;

    // The version a level is dealt with: the one it was first dealt with, else `current`.
    int VersionFor(int level, int current) const;
    // A level won: remembered with its version and its waves; `next` moves past it.
    void CompleteLevel(int level, int version, const std::vector<uint64_t>& digests);
    // The daily puzzle of `day` won: the streak grows when yesterday's was won too, starts
    // again at 1 after a gap, and a second win the same day changes nothing.
    void CompleteDaily(int64_t day);
    // The streak as the map shows it on `today`: kept while today's or yesterday's was won.
    int StreakOn(int64_t today) const;
    bool DailyDone(int64_t today) const { return dailyLast == today; }

    std::string Encode() const;
    struct Decoded;
    static Decoded Decode(std::string_view text);
};

struct EndlessProgress::Decoded {
    std::optional<EndlessProgress> progress;
    std::string error;         // why the text is damaged
    bool newerFormat = false;  // written by a later game: not damage, but not ours to write
};

}  // namespace rm
