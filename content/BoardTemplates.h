#pragma once

#include <filesystem>

namespace rm {

// Layout of the board in world units (1 unit = 100 design pixels; the screen is 10.8 wide).
struct BoardLayout {
    static constexpr float kUpTreeShowY = 2.2f;
    static constexpr float kDownTreeShowY = -5.6f;
    static constexpr float kUpTreeBornY = 14.0f;     // above the screen
    static constexpr float kDownTreeBornY = -14.0f;  // below it
    static constexpr float kFirstSlotX = -4.4f;      // XPos1; XPos9 is at +4.4
    static constexpr float kSlotStep = 1.1f;
    // Perch k's bird centre above the tree's centre: -2.32 + 1.25 (k - 1).
    static constexpr float kPerch1Y = -2.32f;
    static constexpr float kPerchStep = 1.25f;
    static constexpr float kSelectedY = 3.6f;
    static constexpr float kLeafY = 2.75f;
};

// Registers the templates of the board's pieces (birds, box, boom, vine, loop item, boom
// effect) and of the forty levels ("prefabs/Level/level1" ... "level40", built from
// assets/levels/levelN.json).
void RegisterBoardTemplates(const std::filesystem::path& assetsRoot);

}  // namespace rm
