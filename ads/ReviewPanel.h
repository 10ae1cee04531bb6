#pragma once

#include "ads/TwoButtonPopUp.h"

namespace rm {

// Asks once per installation, on the map after the review level's first win, for a rating.
// The map cannot be dragged while it shows. The question is spent when the panel is
// closed, whichever way; one cut off by a kill comes again at the next map entry.
class ReviewPanel : public TwoButtonPopUp {
  public:
    ReviewPanel();

    Ref<Button>& button_review = offerButton;
    CallbackList<>& ReviewAction = OfferAction;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Hiding() override;

    // Switches the map camera's drag on or off (nothing when there is no "MainCamera").
    static void IsCameraCanMove(bool isCanMove);

  protected:
    void InitPanel() override;
    void RegisterMediator() override;
};

}  // namespace rm
