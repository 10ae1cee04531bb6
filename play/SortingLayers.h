#pragma once

namespace rm {

// Sorting layers of the world sprites, back to front.
struct SortingLayers {
    static constexpr int Default = 0;
    static constexpr int ls_tree = 1;
    static constexpr int ls_leaf = 2;
    static constexpr int ls_box = 3;
    static constexpr int ls_bird = 4;
    static constexpr int ls_effect = 5;
};

}  // namespace rm
