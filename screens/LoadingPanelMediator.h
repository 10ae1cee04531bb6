#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/mvc/ViewMediator.h"

namespace rm {

class LoadingPanel;

// Hands the loading code of "Msg_LoadingScene" to the loading screen.
class LoadingPanelMediator : public ViewMediator<Ref<LoadingPanel>> {
  public:
    static constexpr const char* NAME = "LoadingPanelMediator";

    explicit LoadingPanelMediator(Ref<LoadingPanel> view);

    std::vector<std::string> ListNotificationInterests() const override;
    void HandleNotification(const INotification& n) override;
};

}  // namespace rm
