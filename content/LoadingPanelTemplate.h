#pragma once

namespace rm {

// The loading screen's template "prefabs/UI/LoadingPanel".
void RegisterLoadingPanelTemplate();

}  // namespace rm
