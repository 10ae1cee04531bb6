#pragma once

#include <string>
#include <vector>

#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelcheck/TutorialCheck.h"

namespace rm {

// The order in which the set brings in its special pieces, proven on the checked levels:
// each mechanic first appears on the level and wave of the guide that teaches it (the
// project's guide table), one at a time, and the guides file gives every guide a caption and
// a picture. Facts use the tutorial's shape so the report lists them the same way.
class GuideCheck {
  public:
    static std::vector<TutorialCheck::Fact> Run(const std::vector<LevelReport>& reports,
                                                const std::string& guidesFile);
};

}  // namespace rm
