#pragma once

namespace rm {

// The final show's ending card, "prefabs/UI/EndingPanel".
void RegisterEndingPanelTemplate();

}  // namespace rm
