/*
 * Ties the watch button to whether a rewarded ad is loaded. Awake finds the button and its
 * picture, then OnEnable asks the ads service and sets both. Nothing here checks again while the
 * panel stays open.
 */
#include "ads/SkipLevelPanel.h"

#include "ads/GoogleMobileAdsScript.h"
#include "ads/PopUpParts.h"
#include "ads/SkipLevelPanelMediator.h"
#include "engine/ui/Image.h"

namespace rm {

using namespace popup_parts;

SkipLevelPanel::SkipLevelPanel() : TwoButtonPopUp("button_watchVideo") {}

void SkipLevelPanel::Awake() {
    TwoButtonPopUp::Awake();
    // Found now: the check runs each time the panel becomes visible, which the first time
    // is before the set-up steps.
    FindOfferButton();
    // The picture is a child of the button, so the button must be found first. If either is
    // missing, img_item_ stays empty and SetWatchButton skips the dimming.
    if (Button* b = button_watchVideo.get())
        if (Transform* t = b->transform()->Find("img_item"))
            img_item_ = t->gameObject()->GetComponent<Image>();
}

void SkipLevelPanel::OnEnable() {
    CheckWatchButton();
}

void SkipLevelPanel::OnDestroy() {
    RemoveOwnMediator<SkipLevelPanelMediator>(this);
}

void SkipLevelPanel::RegisterMediator() {
    RegisterMediatorOf<SkipLevelPanelMediator>(this);
}

void SkipLevelPanel::CheckWatchButton() {
    if (GoogleMobileAdsScript::Instance().IsRewardedAdLoaded())
        WatchAdButtonCanClick();
    else
        WatchAdButtonCanNotClick();
}

void SkipLevelPanel::WatchAdButtonCanClick() {
    SetWatchButton(true);
}

void SkipLevelPanel::WatchAdButtonCanNotClick() {
    SetWatchButton(false);
}

void SkipLevelPanel::SetWatchButton(bool on) {
    if (Button* b = button_watchVideo.get()) b->SetInteractable(on);
    // Alpha is 1 when on and 130/255, about 0.51, when off. The other channels are set to 1 each
    // time, so a tint given elsewhere would be lost.
    if (Image* img = img_item_.get()) img->color = Color(1, 1, 1, on ? 1.0f : kDimAlpha);
}

}  // namespace rm
