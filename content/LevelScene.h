#pragma once

namespace rm {

// Scene 1: where a level is played. Its LoadLevelResource builds the chosen level.
void BuildLevelScene();

}  // namespace rm
