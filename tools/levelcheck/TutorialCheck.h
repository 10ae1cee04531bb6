#pragma once

#include <string>
#include <vector>

#include "play/LevelData.h"
#include "play/Solver.h"

namespace rm {

// The facts the beginner level's script relies on, proven on level 1's boards:
// - waves 0 and 1 do not end by the script's taps (wave 0: any two taps; wave 1: tree 9
//   then tree 8, and no play at all wins while tree 9 takes part in at most one move, which
//   is all the script lets through once its taps are armed);
// - the demonstration taps of waves 4 (trees 8, 9, 7, 8) and 5 (trees 9, 8, 6, 9) are two
//   accepted moves after which the wave is lost or further from its end;
// - waves 2 and 3, which show no button, hold no board reachable by play that cannot be won;
// - swapping the birds [7, 3] and [9, 1] wins wave 6;
// - waves 2 to 6 can be won by play;
// - the file carries ten trees, seven waves, the hints GuideText0..10 and the six authored
//   gesture points.
class TutorialCheck {
  public:
    struct Fact {
        std::string name;
        bool ok = false;
        std::string detail;
    };

    static std::vector<Fact> Run(const LevelData& level, const Solver::Options& options);
    static bool AllOk(const std::vector<Fact>& facts);

    static constexpr const char* kGesturePoints[6] = {"handStartPos1_1", "handMoveToPos1_2",
                                                      "handStartPos2_1", "handMoveToPos2_1",
                                                      "handStartPos2_2", "handMoveToPos2_2"};
    static constexpr int kHintCount = 11;
};

}  // namespace rm
