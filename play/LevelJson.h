#pragma once

#include <string>

#include "play/LevelData.h"

namespace rm {

// Writes a level in the shipped file format, one line per tree and wave, as the level files
// in assets/levels are laid out (LevelLoader reads it back).
std::string LevelToJson(const LevelData& level);

}  // namespace rm
