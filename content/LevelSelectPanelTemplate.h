#pragma once

namespace rm {

// The map form's template "prefabs/UI/LevelSelectPanel".
void RegisterLevelSelectPanelTemplate();

}  // namespace rm
