/*
 * Asks for a video that pays one exchange item when the offer is pressed; the close press is the
 * base class's.
 */
#include "ads/SkipLevelPanelMediator.h"

#include <string>
#include <utility>

#include "ads/SkipLevelPanel.h"
#include "core/ProjectConsts.h"
#include "sound/AudioManager.h"

namespace rm {

namespace {
using C = ProjectConsts;
}  // namespace

SkipLevelPanelMediator::SkipLevelPanelMediator(Ref<SkipLevelPanel> view)
    : TwoButtonPopUpMediator(NAME, std::move(view), C::SkipLevelPanel,
                             UIManager::UIPanleChangeType::Top) {}

void SkipLevelPanelMediator::OfferActionHandle() {
    // The body picks the reward, here AddExchangeItem(1) in the watch command, which also closes
    // this panel after the video.
    SendNotification(C::Reg_WatchAdsCommand, std::string(C::WatchAd_GetExchangeItem));
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
}

}  // namespace rm
