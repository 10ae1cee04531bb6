#include "play/BoardLayout.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/services/PlatformServices.h"

namespace rm {

namespace {

constexpr int kMaxRow = 5;
constexpr float kTreeHeight = 2 * BoardLayout::kTreeHalfHeight;
// The lower row's base sits this far above the safe bottom edge.
constexpr float kBaseLift = 0.3f;
// Between the two rows' crowns (at scale 1): at least room for a lifted bird (it reaches
// 0.85 past its crown) and the other row's leaves (0.4) with air between; at most a band
// that still reads as one board.
constexpr float kGapMin = 1.6f;
constexpr float kGapMax = 2.8f;
// A lone row reaches from its base to the top of a lifted bird.
constexpr float kReach =
    BoardLayout::kTreeHalfHeight + BoardLayout::kSelectedY + BoardLayout::kBirdHalf;
constexpr float kReachSpare = 0.5f;
// A lone row sits a little below the middle of the free height, nearer the thumb.
constexpr float kLoneRowBelow = 0.45f;
// Neighbours stand at most one and a half crowns apart (centre to centre).
constexpr float kSpreadMax = 1.5f;
// The trunk drawn beyond the base (from 0.1 inside it); a tree never stands so far from the
// screen's edge that its trunk stops short of it.
constexpr float kTrunkReach = BoardLayout::kRootLength - 0.1f - 0.2f;

std::vector<float> Columns(int n, float halfWidth, float scale) {
    std::vector<float> x;
    if (n < 1 || n > kMaxRow) return x;
    float step = std::min(2 * halfWidth / static_cast<float>(n),
                          2 * BoardLayout::kTapHalfWidth * scale * kSpreadMax);
    for (int k = 0; k < n; ++k)
        x.push_back(step * (static_cast<float>(k) - static_cast<float>(n - 1) / 2));
    return x;
}

}  // namespace

BoardLayout::Rows BoardLayout::RowsFor(const View& v, int upTrees, int downTrees) {
    const float H = v.halfHeight;
    // The bases' limits: the lower row's just above the safe bottom edge, the upper row's
    // just below the HUD bar under the safe top edge.
    const float lo = -H + v.bottomInset + kBaseLift;
    const float hi = H - v.topInset - kHudBar;
    const float free = std::max(0.0f, hi - lo);
    const int widest = std::clamp(std::max(upTrees, downTrees), 1, kMaxRow);
    const bool both = upTrees > 0 && downTrees > 0;

    Rows r;
    // As large as the widest row lets every tree's tap area stand beside the next one and
    // the height lets the rows (and a lifted bird) fit.
    float byWidth = 2 * v.halfWidth / (static_cast<float>(widest) * 2 * kTapHalfWidth);
    float byHeight = both ? free / (2 * kTreeHeight + kGapMin) : (free - kReachSpare) / kReach;
    float s = std::max(0.1f, std::min({kMaxScale, byWidth, byHeight}));
    r.scale = s;
    r.upX = Columns(upTrees, v.halfWidth, s);
    r.downX = Columns(downTrees, v.halfWidth, s);

    // The free height round the board goes to the outer edges (the trunks run on to the
    // screen's edge), but never so much that a trunk stops short of it.
    float margin = 0;
    if (both) {
        float spare = free - 2 * kTreeHeight * s;
        margin = (spare - std::min(spare, kGapMax * s)) / 2;
    } else {
        margin = (free - kReach * s) * kLoneRowBelow;
    }
    margin = std::max(0.0f, margin);
    const float downBase = lo + std::clamp(kTrunkReach * s - (lo + H), 0.0f, margin);
    const float upBase = hi - std::clamp(kTrunkReach * s - (H - hi), 0.0f, margin);
    r.downShow = downBase + kTreeHalfHeight * s;
    r.upShow = upBase - kTreeHalfHeight * s;
    // Off screen: the tree's far end (its crown) beyond the edge, with room to spare.
    r.upBorn = H + kTapTop * s + 0.5f;
    r.downBorn = -r.upBorn;
    return r;
}

BoardLayout::View BoardLayout::ViewOfScreen() {
    View v;
    v.halfHeight = Camera::kDesignOrthographicSize;
    v.halfWidth = Camera::kDesignWidth / 2;
    if (Camera* cam = Camera::main()) {
        v.halfHeight = cam->viewHalfHeight();
        v.halfWidth = cam->viewSize().x / 2;
    }
    const ScreenInfo& screen = PlatformServices::Screen();
    if (screen.Height() > 0) {
        float unitsPerPixel = 2 * v.halfHeight / static_cast<float>(screen.Height());
        PixelRect safe = screen.SafeArea();
        v.topInset = std::max(0.0f, static_cast<float>(safe.y) * unitsPerPixel);
        v.bottomInset = std::max(
            0.0f, static_cast<float>(screen.Height() - safe.y - safe.height) * unitsPerPixel);
    }
    return v;
}

}  // namespace rm
