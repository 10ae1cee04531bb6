#include "play/EndlessSeries.h"

#include <algorithm>

#include "play/GenRandom.h"

namespace rm {

int64_t EndlessSeries::DayNumber(int year, int month, int day) {
    // Days from civil, after Howard Hinnant's well-known algorithm.
    int64_t y = year - (month <= 2 ? 1 : 0);
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

EndlessSeries::Target EndlessSeries::TargetFor(const Seed& seed) {
    static constexpr Tier kOrder[] = {Tier::plain, Tier::vines, Tier::booms, Tier::loops,
                                      Tier::mixed};
    static constexpr int kTheme[] = {0, 1, 2, 0, 3};
    Target t;
    if (seed.daily) {
        // Monday (day 4 of 1970 was one) is the gentlest, Sunday the hardest; the pieces turn
        // with the days and the weekend mixes them all.
        int64_t weekday = ((seed.number + 3) % 7 + 7) % 7;  // 0 Monday .. 6 Sunday
        t.tier = weekday >= 5 ? Tier::mixed : kOrder[((seed.number / 7) + weekday) % 4];
        t.grade = 3.5 + 0.5 * static_cast<double>(weekday);
        t.waves = 2;
    } else {
        int64_t i = std::max<int64_t>(0, seed.number - kFirstLevel);
        int64_t block = i / kBlock, pos = i % kBlock;
        t.tier = kOrder[block % 5];
        // Up to a grade of 8 at the top of a block: two waves dealt in a moment do not make
        // the forty's longest levels, and a band nobody can deal into helps no one.
        double base = std::min(
            2.0 + 0.4 * static_cast<double>(block / 5) + 0.25 * static_cast<double>(block % 5),
            5.0);
        t.grade = base + 0.75 * static_cast<double>(pos);
        t.waves = pos < 2 ? 1 : 2;
    }
    t.theme = kTheme[static_cast<int>(t.tier)];
    return t;
}

uint64_t EndlessSeries::Stream(const Seed& seed) {
    return GenRandom::Mix(GenRandom::Mix(static_cast<uint64_t>(seed.version), seed.daily ? 2 : 1),
                          static_cast<uint64_t>(seed.number));
}

const char* EndlessSeries::TierName(Tier tier) {
    switch (tier) {
        case Tier::plain:
            return "plain";
        case Tier::vines:
            return "vines";
        case Tier::booms:
            return "booms";
        case Tier::loops:
            return "loops";
        case Tier::mixed:
            return "mixed";
    }
    return "?";
}

}  // namespace rm
