/*
 * Passes the undo offer's press on as a watch-ad notification whose body names the reward; the
 * close press is handled in the base class.
 */
#include "ads/GetItemPanelMediator.h"

#include <string>
#include <utility>

#include "ads/GetItemPanel.h"
#include "core/ProjectConsts.h"
#include "sound/AudioManager.h"

namespace rm {

namespace {
using C = ProjectConsts;
}  // namespace

GetItemPanelMediator::GetItemPanelMediator(Ref<GetItemPanel> view)
    : TwoButtonPopUpMediator(NAME, std::move(view), C::GetItemPanel,
                             UIManager::UIPanleChangeType::Bottom) {}

void GetItemPanelMediator::OfferActionHandle() {
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
    // The panel is not closed here: the watch command closes it when the video closes, and with no
    // video loaded it stays open.
    SendNotification(C::Reg_WatchAdsCommand, std::string(C::WatchAd_GetUndoItem));
}

}  // namespace rm
