#pragma once

#include "ads/TwoButtonPopUp.h"

namespace rm {

// Offers five undos for a video when the player presses undo with none left. Its watch
// button always takes presses; with no video ready the press does nothing.
class GetItemPanel : public TwoButtonPopUp {
  public:
    GetItemPanel();

    Ref<Button>& button_watchVideo = offerButton;
    CallbackList<>& WatchVideoAction = OfferAction;

    void OnDestroy() override;

  protected:
    void RegisterMediator() override;
};

}  // namespace rm
