#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/mvc/ViewMediator.h"

namespace rm {

class ReviewPanel;

// Turns the review pop-up's presses into the store's review flow, or closing.
class ReviewPanelMediator : public ViewMediator<Ref<ReviewPanel>> {
  public:
    static constexpr const char* NAME = "ReviewPanelMediator";

    explicit ReviewPanelMediator(Ref<ReviewPanel> view);

    void OnRegister() override;
    void OnRemove() override;

    void AddGoogleInAppReview();
    void CloseActionHandle();

  private:
    uint64_t reviewHandle_ = 0, closeHandle_ = 0;
};

}  // namespace rm
