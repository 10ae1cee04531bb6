#pragma once

namespace rm {

// The progress code pop-up's template "prefabs/UI/ProgressCodePanel".
void RegisterProgressCodePanelTemplate();

}  // namespace rm
