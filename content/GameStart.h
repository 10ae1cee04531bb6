#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace rm {

// Start-up, on the start object (tag "_TagStartGame") of the map scene. The first start
// object lives for the whole run; copies made by later loads of the scene destroy
// themselves when they wake, after rebuilding the facade.
class GameStart : public Component {
  public:
    void Awake() override;
    void Start() override;

    // Steps of start-up that belong to later subsystems (showing "StartPanel", starting the
    // ads service); they register here and run in Start of the surviving start object.
    static void SetShowStartPanel(std::function<void()> fn) { showStartPanel() = std::move(fn); }
    static void SetStartAds(std::function<void()> fn) { startAds() = std::move(fn); }

  private:
    static std::function<void()>& showStartPanel();
    static std::function<void()>& startAds();
};

}  // namespace rm
