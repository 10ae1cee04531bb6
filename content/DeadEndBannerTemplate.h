#pragma once

namespace rm {

// The soft "no way out" banner shown under the HUD bar, "prefabs/UI/DeadEndBanner".
void RegisterDeadEndBannerTemplate();

}  // namespace rm
