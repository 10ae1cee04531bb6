/*
 * Look-ups from a level's state, the top index or a chain key to what the map shows, with nothing
 * kept between calls. The thresholds 9, 20 and 30 recur in the chain keys, the chain groups and
 * the scroll bounds, so a change to one has to be carried through the others.
 */
#include "map/MapRules.h"

#include <charconv>
#include <string_view>

#include "core/ProjectConfig.h"

namespace rm {

namespace {
// Chain keys in the order their chains open.
constexpr int kChainKeys[] = {9, 20, 30, 33, 35, 37, 39};
}  // namespace

MapRules::LeafLook MapRules::LeafDisplay(bool unlocked, int state) {
    // The state is tested before the star flag: a locked leaf in state 5 is still tappable, while
    // a locked leaf in state 1 comes out grey.
    if (state == 3) return {false, true, true};
    if (state >= 4 && state <= 9) return {false, true, false};
    if (!unlocked || state == 0) return {true, false, false};
    return {false, true, false};
}

bool MapRules::IsEnding(int completedCount) {
    return completedCount >= ProjectConfig::kLevelCount;
}

std::vector<int> MapRules::ChainsHiddenAt(int topIndex) {
    std::vector<int> out;
    for (int key : kChainKeys)
        if (topIndex >= key) out.push_back(key);
    return out;
}

int MapRules::ChainGroup(int levelNum) {
    switch (levelNum) {
        case 9:
            return 1;
        case 20:
            return 2;
        case 30:
            return 3;
        default:
            return 0;
    }
}

int MapRules::SingleChain(int levelNum) {
    switch (levelNum) {
        case 33:
            return 1;
        case 35:
            return 4;
        case 37:
            return 3;
        case 39:
            return 2;
        case kBigBirdChain:
            return 5;
        default:
            return 0;
    }
}

float MapRules::BottomBound(int topIndex) {
    if (topIndex <= 8) return -11.5f;
    if (topIndex <= 19) return -44.0f;
    if (topIndex <= 29) return -71.0f;
    return -97.0f;
}

std::vector<int> MapRules::BirdsAt(int topIndex) {
    std::vector<int> out;
    const auto& levels = ProjectConfig::AnimationBirdLevelNums;
    // Counting down puts the highest bird first: with only the first three entries reached, the
    // result is 3, 2, 1.
    for (int n = static_cast<int>(levels.size()); n >= 1; --n)
        if (topIndex >= levels[static_cast<size_t>(n - 1)]) out.push_back(n);
    return out;
}

int MapRules::NumberAfter(const char* prefix, const char* suffix, int max, const char* name) {
    std::string_view s(name);
    std::string_view p(prefix), x(suffix);
    // At least one character must remain between prefix and suffix, which keeps digits.front()
    // valid below.
    if (!s.starts_with(p) || !s.ends_with(x) || s.size() <= p.size() + x.size()) return 0;
    std::string_view digits = s.substr(p.size(), s.size() - p.size() - x.size());
    if (digits.size() > 2 || digits.front() == '0') return 0;
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The parse must use up the whole text: "3a" stops at the a and gives 0.
    if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
    return n >= 1 && n <= max ? n : 0;
}

}  // namespace rm
