#pragma once

#include <filesystem>

namespace rm {

// Layout of the board in world units (1 unit = 100 design pixels; the screen is 10.8 wide).
// The lower row stands on the bottom of the safe area; the upper row hangs, turned half a
// turn, from just below the HUD bar, so the tops of both rows face the middle. Their heights
// follow the screen's shape (RowsFor); the figures here are those of the 9:16 design screen.
struct BoardLayout {
    static constexpr float kUpTreeShowY = 4.7f;
    static constexpr float kDownTreeShowY = -6.3f;
    static constexpr float kUpTreeBornY = 13.6f;     // above the screen
    static constexpr float kDownTreeBornY = -13.6f;  // below it
    static constexpr float kFirstSlotX = -4.4f;      // XPos1; XPos9 is at +4.4
    static constexpr float kTreeHalfHeight = 3.3f;   // board/tree is 660 px tall
    static constexpr float kHudBar = 2.0f;           // the HUD's top bar the upper row hangs below
    static constexpr float kRootLength = 6.0f;       // trunk beyond the base, to the screen edge
    static constexpr float kSlotStep = 1.1f;
    // Perch k's bird centre above the tree's centre: -2.32 + 1.25 (k - 1).
    static constexpr float kPerch1Y = -2.32f;
    static constexpr float kPerchStep = 1.25f;
    static constexpr float kSelectedY = 3.6f;
    static constexpr float kLeafY = 2.75f;

    struct Rows {
        float upShow, upBorn, downShow, downBorn;
    };
    // Row heights for a view `halfHeight` units high with safe-area insets `topInset` and
    // `bottomInset` (units): every perch stays inside the safe area, and the trees start
    // off screen whatever the shape.
    static Rows RowsFor(float halfHeight, float topInset, float bottomInset);
};

// Registers the templates of the board's pieces (birds, box, boom, vine, loop item, boom
// effect) and of the forty levels ("prefabs/Level/level1" ... "level40", built from
// assets/levels/levelN.json).
void RegisterBoardTemplates(const std::filesystem::path& assetsRoot);

}  // namespace rm
