#include <gtest/gtest.h>

#include <cmath>

#include "core/ProjectConfig.h"
#include "game/MapFixture.h"
#include "map/MapRules.h"

namespace rm {
namespace {

using test::MapGame;

// The design view: 10.8 x 19.2 units. An object is in view when its centre lies at least
// `margin` inside the edges.
bool InView(float cameraY, Vec3 p, float margin = 1) {
    return std::abs(p.y - cameraY) <= 9.6f - margin && std::abs(p.x) <= 5.4f - margin;
}

Vec3 At(const std::string& path) {
    GameObject* g = MapGame::Path(path);
    EXPECT_NE(g, nullptr) << path;
    return g ? g->transform()->position() : Vec3{0, 1e6f, 0};
}

Vec3 LeafAt(int n) {
    return At("levels/leave" + std::to_string(n));
}

// The map shows move the camera to named places and expect to see there what they act on.
TEST(MapLayout, ShowsSeeWhatTheyName) {
    MapGame m;
    // Leaves from the top bound down to the lowest bottom bound, in order.
    EXPECT_FLOAT_EQ(LeafAt(1).y, 0);
    EXPECT_FLOAT_EQ(LeafAt(40).y, -97);
    for (int n = 2; n <= 40; ++n)
        EXPECT_LT(LeafAt(n).y, LeafAt(n - 1).y) << n;

    // Chain show n: the camera goes to leaf n + 1 and dissolves the chains of n there.
    const std::pair<int, std::vector<std::string>> chains[] = {
        {9, {"chains1/Chains1_1", "chains1/Chains1_2", "chains1/Chains1_3"}},
        {20, {"chains2/Chains2_1", "chains2/Chains2_2", "chains2/Chains2_3"}},
        {30, {"chains3/Chains3_1", "chains3/Chains3_2", "chains3/Chains3_3", "chains3/Chains3_4"}},
        {33, {"chains4/Chains4_1"}},
        {35, {"chains4/Chains4_4"}},
        {37, {"chains4/Chains4_3"}},
        {39, {"chains4/Chains4_2"}}};
    for (const auto& [key, paths] : chains)
        for (const auto& path : paths)
            EXPECT_TRUE(InView(LeafAt(key + 1).y, At("chains/" + path))) << key << " " << path;
    // A group lies across the trunk between the last leaf it leaves open and the first it
    // closes, and is in view from the bottom bound the map has until it opens.
    for (auto [key, group] : {std::pair{9, 1}, {20, 2}, {30, 3}}) {
        float y = At("chains/chains" + std::to_string(group)).y;
        EXPECT_LT(y, LeafAt(key + 1).y - 1) << group;
        EXPECT_GT(y, LeafAt(key + 2).y + 1) << group;
        EXPECT_TRUE(InView(MapRules::BottomBound(key - 1), {0, y, 0})) << group;
    }

    // Bird show N: the camera goes to start place N, next to the leaf of the level that
    // brings the bird.
    for (int n = 1; n <= 10; ++n) {
        Vec3 place = At("birdStartPos/bird" + std::to_string(n));
        int leaf = ProjectConfig::AnimationBirdLevelNums[static_cast<size_t>(n - 1)] + 1;
        EXPECT_TRUE(InView(place.y, place)) << n;
        EXPECT_LT(std::abs(place.y - LeafAt(leaf).y), 1.0f) << n;
        EXPECT_LT(place.x * LeafAt(leaf).x, 0) << "bird " << n << " across the trunk from its leaf";
    }

    // Final show: from leaf 40 the camera rises 6 units onto the big bird and its chain; it
    // flies to the treetop, where the camera's last stop shows it and the ten ending places.
    float above40 = LeafAt(40).y + 6;
    EXPECT_TRUE(InView(above40, At("fpxStartPos")));
    EXPECT_TRUE(InView(above40, At("chains/chains4/Chains4_5")));
    EXPECT_TRUE(InView(-92, At("fpxStartPos")));  // the opening show's deepest look
    float end = At("cameraEndPos").y;
    EXPECT_GT(end, 0);
    EXPECT_TRUE(InView(end, At("fpxEndingPos"), 2));
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(InView(end, At("birdEndingPos/bird" + std::to_string(n)))) << n;
}

}  // namespace
}  // namespace rm
