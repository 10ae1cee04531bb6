/*
 * Connects the pop-up's buttons to callback lists, so that the mediator can act on a press without
 * touching the buttons.
 */
#include "ads/GoToAppstorePanel.h"

#include "ads/GoToAppstorePanelMediator.h"
#include "ads/PopUpParts.h"

namespace rm {

using namespace popup_parts;

void GoToAppstorePanel::Awake() {
    SetPopUpType(CurrentUIType());
}

void GoToAppstorePanel::OnDestroy() {
    RemoveOwnMediator<GoToAppstorePanelMediator>(this);
}

void GoToAppstorePanel::InitPanel() {
    // Paths are relative to the form's own transform; a missing child or Button component gives
    // null, which the next set-up step skips.
    button_playMoreGame = FindButton(transform(), "msg/button_playMoreGame");
    button_close = FindButton(transform(), "button_close");
}

void GoToAppstorePanel::InitDataAndSetComponentState() {
    if (Button* b = button_playMoreGame.get())
        b->onClick.Add([this] { PlayMoreGameButtonOnClick(); });
    if (Button* b = button_close.get()) b->onClick.Add([this] { CloseButtonOnClick(); });
}

void GoToAppstorePanel::RegisterMediator() {
    RegisterMediatorOf<GoToAppstorePanelMediator>(this);
}

}  // namespace rm
