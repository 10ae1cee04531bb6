/*
 * Supplies the button path "msg/button_playMoreGame" and the mediator type that turn the shared
 * two-button pop-up into the more-games offer.
 */
#include "ads/GoToAppstorePanel.h"

#include "ads/GoToAppstorePanelMediator.h"
#include "ads/PopUpParts.h"

namespace rm {

using namespace popup_parts;

GoToAppstorePanel::GoToAppstorePanel() : TwoButtonPopUp("button_playMoreGame") {}

void GoToAppstorePanel::OnDestroy() {
    RemoveOwnMediator<GoToAppstorePanelMediator>(this);
}

void GoToAppstorePanel::RegisterMediator() {
    RegisterMediatorOf<GoToAppstorePanelMediator>(this);
}

}  // namespace rm
