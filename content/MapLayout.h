#pragma once

#include "engine/core/Math.h"

namespace rm {

// Where the pieces of the level map stand, in world units (y up, the trunk on x = 0).
// Leaf 1 hangs at height 0 under the treetop and leaf 40 at -97 above the roots; the camera
// bounds (CameraEnd, +5.5 on a 9:16 screen, ... -97) frame the whole tree, crown included. The
// leaves come in four stretches, each closed below by a chain group that lies just inside the
// bottom bound of the stretch:
//   leaves 1-10 at 0 ... -17, chain group 1 at -19.5 (bottom bound -11.5);
//   leaves 11-21 at -22 ... -49, chain group 2 at -51.5 (bottom bound -44);
//   leaves 22-31 at -54 ... -76.5, chain group 3 at -78.8 (bottom bound -71);
//   leaves 32-40 at -81 ... -97 (bottom bound -97).
// The big bird sleeps in a nest on the trunk 6 units above leaf 40, where the final show's
// camera looks, and ends in the treetop's nest.
struct MapLayout {
    static constexpr int kLeafCount = 40;
    static constexpr int kBirdCount = 10;
    static constexpr float kTrunkHalfWidth = 1.74f;
    static constexpr float kLeafX = 3.95f;
    static constexpr float kSegmentHeight = 8.0f;
    static constexpr float kTrunkTop = 1.5f;  // the treetop's bottom edge
    static constexpr int kSegments = 13;      // down to -102.5, under the roots' top
    static constexpr float kTreetopY = kTrunkTop + 5.5f;

    // Centre of leaf n (1..40); odd leaves hang right of the trunk, even ones left.
    static Vec3 Leaf(int n);
    // Centre of chain group g (1..3) across the trunk.
    static float ChainGroupY(int group);
    // The five single chains: on leaves 35, 39 and 37 ("Chains4_1", "Chains4_3",
    // "Chains4_4"), across the trunk below the big bird ("Chains4_2") and on it ("Chains4_5").
    static Vec3 SingleChain(int k);
    // Resting bird n (1..10) before the ending: on a perch across the trunk from the leaf
    // of the level whose first win brings it.
    static Vec3 BirdStart(int n);
    // Bird n at the end: on the treetop's two long branches.
    static Vec3 BirdEnding(int n);
    static Vec3 BigBirdStart();
    static Vec3 BigBirdEnding();
    // The crown's top edge, and how far under the screen's top edge the map's leafy band
    // reaches (its 230 canvas units, and a little room for a notch's inset).
    static constexpr float kCrownTop = kTreetopY + 5.5f;
    static constexpr float kBandDepth = 2.6f;
    // The camera's top bound, for a view `halfHeight` units high each way: the whole crown,
    // its nest and its birds in view under the band, and never lower than leaf 1.
    static Vec3 CameraEnd(float halfHeight);
};

}  // namespace rm
