#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/mvc/ViewMediator.h"

namespace rm {

class SkipLevelPanel;

// Turns the skip-level pop-up's presses into a video for a swap item, or closing.
class SkipLevelPanelMediator : public ViewMediator<Ref<SkipLevelPanel>> {
  public:
    static constexpr const char* NAME = "SkipLevelPanelMediator";

    explicit SkipLevelPanelMediator(Ref<SkipLevelPanel> view);

    void OnRegister() override;
    void OnRemove() override;

    void WatchVideoActionHandle();
    void CloseActionHandle();

  private:
    uint64_t watchHandle_ = 0, closeHandle_ = 0;
};

}  // namespace rm
