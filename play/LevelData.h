#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "play/BoardRules.h"

namespace rm {

enum class ThemeColorType { green = 0, yellow = 1, purple = 2, black = 3 };

// One tree in one wave.
struct OneWaveBirdsData {
    LeafType leafType = LeafType::normal;
    int boomStep = 0;
    BoardRules::Perches birdsData{-2, -2, -2, -2};
    bool IsShow = true;
};

// One tree over the whole level.
struct TreeLevelData {
    bool IsUp = true;
    std::vector<OneWaveBirdsData> AllWaveBirdsDatas;
};

// What a level file holds.
struct LevelData {
    int ThemeColor = 0;
    std::vector<int> NeedFullTreeNums;
    std::vector<TreeLevelData> trees;  // index = tree number
    nlohmann::json tutorial;           // level 1's own content (hints, gesture points)

    int WaveCount() const {
        return trees.empty() ? 0 : static_cast<int>(trees[0].AllWaveBirdsDatas.size());
    }
};

}  // namespace rm
