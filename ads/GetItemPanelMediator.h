#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/mvc/ViewMediator.h"

namespace rm {

class GetItemPanel;

// Turns the get-item pop-up's presses into a video for undos, or closing.
class GetItemPanelMediator : public ViewMediator<Ref<GetItemPanel>> {
  public:
    static constexpr const char* NAME = "GetItemPanelMediator";

    explicit GetItemPanelMediator(Ref<GetItemPanel> view);

    void OnRegister() override;
    void OnRemove() override;

    void WatchVideoActionHandle();
    void CloseActionHandle();

  private:
    uint64_t watchHandle_ = 0, closeHandle_ = 0;
};

}  // namespace rm
