#pragma once

namespace rm {

// The level HUD's template "prefabs/UI/LevelPanel".
void RegisterLevelPanelTemplate();

}  // namespace rm
