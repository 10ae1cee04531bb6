#pragma once

#include "engine/mvc/SimpleCommand.h"

namespace rm {

// Plays the map show of the level just won (the body: its 0-based index). The command is
// gone as soon as Execute returns; the show lives on in its own shared state (MapShow).
class ShowAnimationCommand : public SimpleCommand {
  public:
    void Execute(const INotification& notification) override;
};

}  // namespace rm
