#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/mvc/ViewMediator.h"

namespace rm {

class GoToAppstorePanel;

// Turns the more-games pop-up's presses into opening the other game's store page, or
// closing.
class GoToAppstorePanelMediator : public ViewMediator<Ref<GoToAppstorePanel>> {
  public:
    static constexpr const char* NAME = "GoToAppstorePanelMediator";

    explicit GoToAppstorePanelMediator(Ref<GoToAppstorePanel> view);

    void OnRegister() override;
    void OnRemove() override;

    void GoToAppStore();
    void CloseActionHandle();

  private:
    uint64_t playHandle_ = 0, closeHandle_ = 0;
};

}  // namespace rm
