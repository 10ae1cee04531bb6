/*
 * Answers the offer press by opening a store page and closing the form itself, as no later step
 * does it; the close press goes through the base class.
 */
#include "ads/GoToAppstorePanelMediator.h"

#include <utility>

#include "ads/GoToAppstorePanel.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/services/PlatformServices.h"
#include "sound/AudioManager.h"

namespace rm {

namespace {
using C = ProjectConsts;
}  // namespace

// Top is used by the base class's close press alone; the offer press never reads it.
GoToAppstorePanelMediator::GoToAppstorePanelMediator(Ref<GoToAppstorePanel> view)
    : TwoButtonPopUpMediator(NAME, std::move(view), C::GoToAppstorePanel,
                             UIManager::UIPanleChangeType::Top) {}

// Opens the other game's store page; the pop-up closes without a slide.
void GoToAppstorePanelMediator::OfferActionHandle() {
    PlatformServices::Urls().Open(ProjectConfig::GooglePlayUrl);
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
    UIManager::GetInstance()->CloseUIForms(C::GoToAppstorePanel);
}

}  // namespace rm
