/*
 * Finds the two buttons and turns their clicks into action-list calls. InitPanel must run before
 * InitDataAndSetComponentState, which wires only buttons already found.
 */
#include "ads/TwoButtonPopUp.h"

#include "ads/PopUpParts.h"

namespace rm {

using namespace popup_parts;

// For example, "button_review" gives the path "msg/button_review".
TwoButtonPopUp::TwoButtonPopUp(const std::string& offerName) : offerPath_("msg/" + offerName) {}

void TwoButtonPopUp::Awake() {
    SetPopUpType(CurrentUIType());
}

void TwoButtonPopUp::FindOfferButton() {
    offerButton = FindButton(transform(), offerPath_);
}

void TwoButtonPopUp::InitPanel() {
    if (!offerButton) FindOfferButton();
    button_close = FindButton(transform(), "button_close");
}

void TwoButtonPopUp::InitDataAndSetComponentState() {
    // Adds without removing, so a second run would make one press invoke the list twice.
    if (Button* b = offerButton.get()) b->onClick.Add([this] { OfferButtonOnClick(); });
    if (Button* b = button_close.get()) b->onClick.Add([this] { CloseButtonOnClick(); });
}

}  // namespace rm
