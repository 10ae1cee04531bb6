#pragma once

#include "ads/TwoButtonPopUpMediator.h"

namespace rm {

class SkipLevelPanel;

// Turns the skip-level pop-up's presses into a video for a swap item, or closing.
class SkipLevelPanelMediator : public TwoButtonPopUpMediator {
  public:
    static constexpr const char* NAME = "SkipLevelPanelMediator";

    explicit SkipLevelPanelMediator(Ref<SkipLevelPanel> view);

    void OfferActionHandle() override;
};

}  // namespace rm
