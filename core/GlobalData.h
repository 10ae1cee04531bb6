#pragma once

#include <vector>

namespace rm {

// The saved progress record: a state code per level and the exchange items owned.
struct GlobalData {
    std::vector<int> LevelState;
    int ExchangeNum = 0;
};

}  // namespace rm
