#pragma once

#include "ads/TwoButtonPopUpMediator.h"

namespace rm {

class ReviewPanel;

// Turns the review pop-up's presses into the store's review flow, or closing.
class ReviewPanelMediator : public TwoButtonPopUpMediator {
  public:
    static constexpr const char* NAME = "ReviewPanelMediator";

    explicit ReviewPanelMediator(Ref<ReviewPanel> view);

    void OfferActionHandle() override;
};

}  // namespace rm
