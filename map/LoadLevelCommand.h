#pragma once

#include "engine/mvc/SimpleCommand.h"

namespace rm {

// Goes from the map or the start screen into the current level (CurrentLevelNum, any
// state): slides the screen, shows the loading screen and asks it for the level scene.
class LoadLevelCommand : public SimpleCommand {
  public:
    void Execute(const INotification& notification) override;
};

}  // namespace rm
