#pragma once

#include "ads/TwoButtonPopUpMediator.h"

namespace rm {

class GetItemPanel;

// Turns the get-item pop-up's presses into a video for undos, or closing.
class GetItemPanelMediator : public TwoButtonPopUpMediator {
  public:
    static constexpr const char* NAME = "GetItemPanelMediator";

    explicit GetItemPanelMediator(Ref<GetItemPanel> view);

    void OfferActionHandle() override;
};

}  // namespace rm
