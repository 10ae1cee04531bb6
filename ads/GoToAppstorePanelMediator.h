#pragma once

#include "ads/TwoButtonPopUpMediator.h"

namespace rm {

class GoToAppstorePanel;

// Turns the more-games pop-up's presses into opening the other game's store page, or
// closing.
class GoToAppstorePanelMediator : public TwoButtonPopUpMediator {
  public:
    static constexpr const char* NAME = "GoToAppstorePanelMediator";

    explicit GoToAppstorePanelMediator(Ref<GoToAppstorePanel> view);

    void OfferActionHandle() override;
};

}  // namespace rm
