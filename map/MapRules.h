#pragma once

#include <vector>

namespace rm {

// The map's tables, by level state and by the top index (the highest completed level
// index, 0-based).
class MapRules {
  public:
    struct LeafLook {
        bool grey = true;       // drawn with the grey-scale material
        bool tappable = false;  // the tap handler is on
        bool star = false;      // "ui_star" shown
        bool operator==(const LeafLook&) const = default;
    };
    // How leaf i looks for its star-unlock flag and saved state code. A level completed
    // or started shows that, whatever the stars (a save may have them out of order).
    static LeafLook LeafDisplay(bool unlocked, int state);

    // The chain keys of the map (0-based level indices, 1000 for the big bird's chain).
    static constexpr int kBigBirdChain = 1000;
    // The keys whose chains are hidden at map start: every key up to the top index.
    static std::vector<int> ChainsHiddenAt(int topIndex);
    // The chain group (1..3) of a key, or 0.
    static int ChainGroup(int levelNum);
    // The single chain k of "Chains4_k" (1..5) of a key, or 0.
    static int SingleChain(int levelNum);

    // Bottom scroll bound for a top index; the top bound is 0 before the ending.
    static float BottomBound(int topIndex);
    // The map shows the end-of-game arrangement once all forty levels are complete (level
    // 40 complete alone is not the end: a save may have gaps below it).
    static bool IsEnding(int completedCount);
    // The resting birds shown at their start places for a top index, in the order they
    // are placed (the ending places its own ten instead).
    static std::vector<int> BirdsAt(int topIndex);

    // The number at the end of a name made of `prefix` and digits ("leave12", "bird3(Clone)"),
    // or 0 when the name has another shape or the number is outside 1..max.
    static int NumberAfter(const char* prefix, const char* suffix, int max, const char* name);
};

}  // namespace rm
