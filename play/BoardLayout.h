#pragma once

#include <vector>

namespace rm {

// Layout of the board in world units (1 unit = 100 design pixels; the 9:16 design screen is
// 10.8 wide). The lower row stands on the bottom of the safe area; the upper row hangs,
// turned half a turn, from below the HUD bar, so the tops of both rows face the middle.
//
// The trees' own figures (the k* below) are those of a tree at scale 1. Each wave is laid out
// for the screen it is shown on (RowsFor): one scale for every tree of the board, as large as
// the widest row and the height allow, so that a bird keeps its size when it flies between
// trees. The k*ShowY and slot figures are the 9:16 layout at scale 1, the frame the level
// files' gesture points are written in.
struct BoardLayout {
    static constexpr float kUpTreeShowY = 4.7f;
    static constexpr float kDownTreeShowY = -6.3f;
    static constexpr float kFirstSlotX = -4.4f;  // slot 1 of 9; slot 9 is at +4.4
    static constexpr float kSlotStep = 1.1f;
    static constexpr float kTreeHalfHeight = 3.3f;  // board/tree is 660 px tall
    static constexpr float kHudBar = 2.0f;          // the HUD's top bar the upper row hangs below
    static constexpr float kRootLength = 6.0f;      // trunk beyond the base, to the screen edge
    // Perch k's bird centre above the tree's centre: -2.32 + 1.25 (k - 1).
    static constexpr float kPerch1Y = -2.32f;
    static constexpr float kPerchStep = 1.25f;
    static constexpr float kSelectedY = 3.6f;  // a lifted bird's centre
    static constexpr float kLeafY = 2.75f;
    // What a tap on a tree takes, round its centre: the crown (2.2 x 1.9 round kLeafY) is the
    // widest and highest part of the drawn tree.
    static constexpr float kTapHalfWidth = 1.1f;
    static constexpr float kTapTop = 3.75f;
    static constexpr float kBirdHalf = 0.55f;     // half the drawn bird's height
    static constexpr float kBirdTapHalf = 0.75f;  // half the bird's tap area (its 150 px sprite)
    static constexpr float kMaxScale = 1.5f;

    // The main camera's view and the unsafe strips at its top and bottom, in world units.
    struct View {
        float halfHeight = 9.6f;
        float halfWidth = 5.4f;
        float topInset = 0;
        float bottomInset = 0;
    };
    struct Rows {
        float scale = 1;  // of every tree (and so of its birds)
        float upShow = kUpTreeShowY, upBorn = 0, downShow = kDownTreeShowY, downBorn = 0;
        std::vector<float> upX, downX;  // the trees' centres, left to right
    };
    // The board for `upTrees` hanging and `downTrees` standing trees in `view`: every tree's
    // tap area and every bird inside the safe area and below the HUD bar, no two trees' tap
    // areas overlapping, the rows' crowns clear of each other and of a lifted bird, and the
    // trees born off screen. A row of more than five trees is not laid out (no x for it).
    static Rows RowsFor(const View& view, int upTrees, int downTrees);
    // The view of the main camera on the platform's screen (the design view without one).
    static View ViewOfScreen();
};

}  // namespace rm
