/*
 * Finds the pop-up's two buttons and passes their clicks to callback lists that its mediator
 * listens to.
 */
#include "ads/GetItemPanel.h"

#include "ads/GetItemPanelMediator.h"
#include "ads/PopUpParts.h"

namespace rm {

using namespace popup_parts;

void GetItemPanel::Awake() {
    SetPopUpType(CurrentUIType());
}

void GetItemPanel::OnDestroy() {
    RemoveOwnMediator<GetItemPanelMediator>(this);
}

void GetItemPanel::InitPanel() {
    button_watchVideo = FindButton(transform(), "msg/button_watchVideo");
    button_close = FindButton(transform(), "button_close");
}

void GetItemPanel::InitDataAndSetComponentState() {
    // Needs InitPanel to have run first: a button that was not found is skipped and its presses go
    // nowhere.
    if (Button* b = button_watchVideo.get()) b->onClick.Add([this] { WatchVideoButtonOnClick(); });
    if (Button* b = button_close.get()) b->onClick.Add([this] { CloseButtonOnClick(); });
}

void GetItemPanel::RegisterMediator() {
    RegisterMediatorOf<GetItemPanelMediator>(this);
}

}  // namespace rm
