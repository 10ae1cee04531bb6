#pragma once

namespace rm {

// The templates of the four offer pop-ups: "prefabs/UI/GetItemPanel" (five undos for a
// video), "prefabs/UI/SkipLevelPanel" (a swap item for a video), "prefabs/UI/ReviewPanel"
// (rate the game) and "prefabs/UI/GoToAppstorePanel" (another game of ours).
void RegisterOfferPanelTemplates();

}  // namespace rm
