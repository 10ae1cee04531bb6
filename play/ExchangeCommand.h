#pragma once

#include "engine/mvc/SimpleCommand.h"

namespace rm {

// Opens or closes bird selection for a swap: "start" and "stop" spend and give back an
// item, "learnStart" and "learnStop" (the tutorial) are free; other bodies do nothing.
class ExchangeCommand : public SimpleCommand {
  public:
    void Execute(const INotification& notification) override;
};

}  // namespace rm
