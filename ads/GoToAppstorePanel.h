#pragma once

#include "ads/TwoButtonPopUp.h"

namespace rm {

// Offers another game of ours, opened from the start screen's settings row.
class GoToAppstorePanel : public TwoButtonPopUp {
  public:
    GoToAppstorePanel();

    Ref<Button>& button_playMoreGame = offerButton;
    CallbackList<>& PlayMoreGameAction = OfferAction;

    void OnDestroy() override;

  protected:
    void RegisterMediator() override;
};

}  // namespace rm
