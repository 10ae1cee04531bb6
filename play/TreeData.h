#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "play/LevelData.h"

namespace rm {

// Per tree: its content in every wave and the flags that hold it from taps (the board's
// TakesTap reads them).
class TreeData : public Component {
  public:
    std::vector<OneWaveBirdsData> AllWaveBirdsDatas;
    bool CanBeClicked = true;      // false while a bird flies in, a loop turns, after a boom
    bool IsUp = true;              // upper row
    bool hasSelected = false;      // its top bird is picked up
    bool LoopCanBeClicked = true;  // false on loop trees from a move until the turn ends
    bool BoomCanBeClicked = true;  // false while booms settle
};

}  // namespace rm
