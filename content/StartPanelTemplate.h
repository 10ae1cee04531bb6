#pragma once

namespace rm {

// The start screen's template "prefabs/UI/StartPanel".
void RegisterStartPanelTemplate();

}  // namespace rm
