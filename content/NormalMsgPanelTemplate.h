#pragma once

namespace rm {

// The question pop-up's template "prefabs/UI/NormalMsgPanel".
void RegisterNormalMsgPanelTemplate();

}  // namespace rm
