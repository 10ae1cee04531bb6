#pragma once

#include <cstdint>

namespace rm {

// What the endless series and the daily puzzle ask the generator for. Pieces come in tiers
// in the order the forty levels bring them in; inside a block of five levels the grade rises
// and the next block starts lower again with the next tier, as the forty's groups do, and
// each pass through the tiers starts a little higher than the last.
class EndlessSeries {
  public:
    // The generator's version. A new version may deal other levels; a level keeps the
    // version it was first dealt with, so a player's progress survives an update.
    static constexpr int kVersion = 1;
    static constexpr int kFirstLevel = 41;  // the level after the forty
    static constexpr int kBlock = 5;

    enum class Tier { plain = 0, vines = 1, booms = 2, loops = 3, mixed = 4 };

    struct Seed {
        int version = kVersion;
        int64_t number = kFirstLevel;  // an endless level's number, or a day for the daily
        bool daily = false;
        bool operator==(const Seed&) const = default;
    };

    struct Target {
        Tier tier = Tier::plain;
        double grade = 0;  // the grade aimed at; the band is grade - kBand .. grade + kBand
        int waves = 1;
        int theme = 0;  // ThemeColor
    };
    static constexpr double kBand = 0.6;

    static Seed Endless(int levelNumber, int version = kVersion) {
        return {version, levelNumber, false};
    }
    // The daily puzzle of a calendar date (the same for every player on that date).
    static Seed Daily(int year, int month, int day, int version = kVersion) {
        return {version, DayNumber(year, month, day), true};
    }
    // Days since 1970-01-01 of a proleptic Gregorian date.
    static int64_t DayNumber(int year, int month, int day);

    static Target TargetFor(const Seed& seed);
    // The seed's random stream.
    static uint64_t Stream(const Seed& seed);
    static const char* TierName(Tier tier);
};

}  // namespace rm
