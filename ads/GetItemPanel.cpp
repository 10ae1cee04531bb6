/*
 * Binds the shared two-button pop-up to the button at "msg/button_watchVideo" and to a mediator of
 * its own, removed when the form is destroyed.
 */
#include "ads/GetItemPanel.h"

#include "ads/GetItemPanelMediator.h"
#include "ads/PopUpParts.h"

namespace rm {

using namespace popup_parts;

GetItemPanel::GetItemPanel() : TwoButtonPopUp("button_watchVideo") {}

void GetItemPanel::OnDestroy() {
    RemoveOwnMediator<GetItemPanelMediator>(this);
}

void GetItemPanel::RegisterMediator() {
    RegisterMediatorOf<GetItemPanelMediator>(this);
}

}  // namespace rm
