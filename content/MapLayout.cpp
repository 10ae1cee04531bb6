/*
 * Computes the map's positions from constants and arithmetic, keeping no state of its own. Leaf()
 * is the base: three single chains, the resting birds' heights and the big bird's start follow it,
 * while the chain groups and single chain 2 use literal heights that must be moved by hand along
 * with the leaves.
 */
#include "content/MapLayout.h"

#include <algorithm>

#include "core/ProjectConfig.h"

namespace rm {

namespace {
float Side(int leaf) {
    return leaf % 2 == 1 ? 1.0f : -1.0f;
}
}  // namespace

Vec3 MapLayout::Leaf(int n) {
    float y = 0;
    // Ten leaves share nine gaps, so leaf 10 lands at -17; the next stretch restarts at -22,
    // leaving room for a chain group.
    if (n <= 10)
        y = -static_cast<float>(n - 1) * 17.0f / 9.0f;
    else if (n <= 21)
        y = -22.0f - static_cast<float>(n - 11) * 2.7f;
    else if (n <= 31)
        y = -54.0f - static_cast<float>(n - 22) * 2.5f;
    else
        y = -81.0f - static_cast<float>(n - 32) * 2.0f;
    return {Side(n) * kLeafX, y, 0};
}

float MapLayout::ChainGroupY(int group) {
    switch (group) {
        case 1:
            return -19.5f;
        case 2:
            return -51.5f;
        default:
            return -78.8f;
    }
}

Vec3 MapLayout::SingleChain(int k) {
    switch (k) {
        case 1:
            return Leaf(35);
        case 3:
            return Leaf(39);
        case 4:
            return Leaf(37);
        case 2:
            return {0, -94.8f, 0};
        default:
            return BigBirdStart();
    }
}

Vec3 MapLayout::BirdStart(int n) {
    // An entry of 4 means leaf 5, on the right, so the bird rests at x = -2.55. The index is
    // unchecked: n must start at 1.
    int leaf = ProjectConfig::AnimationBirdLevelNums[static_cast<size_t>(n - 1)] + 1;
    Vec3 p = Leaf(leaf);
    return {-Side(leaf) * 2.55f, p.y, 0};
}

Vec3 MapLayout::BirdEnding(int n) {
    // Six on the lower branch (feet line 3.9), four on the upper one (5.5) either side of
    // the big bird's nest; a bird's centre is 0.66 above its feet.
    static constexpr float kLower[6] = {-3.65f, -2.2f, -0.75f, 0.75f, 2.2f, 3.65f};
    static constexpr float kUpper[4] = {-4.1f, -2.65f, 2.65f, 4.1f};
    if (n <= 6) return {kLower[n - 1], kTreetopY - 3.1f + 0.66f, 0};
    return {kUpper[n - 7], kTreetopY - 1.5f + 0.66f, 0};
}

Vec3 MapLayout::BigBirdStart() {
    return {0, Leaf(40).y + 6.0f, 0};
}

Vec3 MapLayout::BigBirdEnding() {
    return {0, kTreetopY + 1.45f, 0};
}

Vec3 MapLayout::CameraEnd(float halfHeight) {
    // With a half-height of 9.6 this gives 12.5 + 2.6 - 9.6 = 5.5; from 15.1 upwards the clamp
    // holds it at 0.
    return {0, std::max(0.0f, kCrownTop + kBandDepth - halfHeight), 0};
}

}  // namespace rm
