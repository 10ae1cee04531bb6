#pragma once

namespace rm {

// The pause menu's template "prefabs/UI/MenuPanel".
void RegisterMenuPanelTemplate();

}  // namespace rm
