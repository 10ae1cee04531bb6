#pragma once

#include <filesystem>

#include "play/BoardLayout.h"

namespace rm {

// Registers the templates of the board's pieces (birds, box, boom, vine, loop item, boom
// effect) and of the forty levels ("prefabs/Level/level1" ... "level40", built from
// assets/levels/levelN.json), and the generated level being played (EndlessPlay::kLevelPath).
void RegisterBoardTemplates(const std::filesystem::path& assetsRoot);

}  // namespace rm
