#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/mvc/ViewMediator.h"

namespace rm {

class NormalMsgPanel;

// Asks, when the map's first leaf is tapped, whether to play the tutorial again.
class NormalMsgPanelMediator : public ViewMediator<Ref<NormalMsgPanel>> {
  public:
    static constexpr const char* NAME = "NormalMsgPanelMediator";

    explicit NormalMsgPanelMediator(Ref<NormalMsgPanel> view);

    std::vector<std::string> ListNotificationInterests() const override;
    void HandleNotification(const INotification& n) override;
    void OnRegister() override;
    void OnRemove() override;

    void OpenTutorialLeve();
    void CloseActionHandle();

  private:
    NormalMsgPanel* Panel() const { return GetViewComponent().get(); }
    uint64_t closeHandle_ = 0;
};

}  // namespace rm
