#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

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

// Level 1's own content (hints, gesture points), read once from its "tutorial" object. What
// the file gets wrong stays visible here, so the level checker can name it.
struct TutorialContent {
    struct GesturePoint {
        bool named = false;  // an object with a text "name"; the game skips the others
        std::string name;
        std::optional<double> x, y, z;  // each when the file gives it as a number

        bool operator==(const GesturePoint&) const = default;
    };

    bool given = false;                        // the file has a "tutorial" object
    std::map<std::string, std::string> hints;  // the hints given as text, by key
    bool pointsListed = false;                 // "gesturePoints" is an array
    std::vector<GesturePoint> gesturePoints;   // in file order, repeats kept
    std::string text;                          // the object as read, compact, for writing back

    bool operator==(const TutorialContent&) const = default;
};

// What a level file holds.
struct LevelData {
    int ThemeColor = 0;
    std::vector<int> NeedFullTreeNums;
    std::vector<TreeLevelData> trees;  // index = tree number
    TutorialContent tutorial;

    int WaveCount() const {
        return trees.empty() ? 0 : static_cast<int>(trees[0].AllWaveBirdsDatas.size());
    }
};

}  // namespace rm
