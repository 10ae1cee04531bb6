#pragma once

#include <memory>

#include "engine/mvc/SimpleCommand.h"

namespace rm {

class GlobalDataProxy;

// "Reg_WatchAdsCommand": shows the current rewarded video for the action its body names
// ("WatchAd_GetUndoItem", "WatchAd_GetExchangeItem", "WatchAd_SkipLevel"), keeps the music
// silent while it is on screen, grants the reward when the SDK says it was earned, and when
// the video closes gives the music back, requests the next video and closes the panel that
// offered it. Any other body, or no video ready, does nothing.
//
// The facade drops the command as soon as Execute returns, so the ad's handlers share a
// small state of their own and never refer to the command.
class WatchAdCommmand : public SimpleCommand {
  public:
    enum class Action { GetUndoItem, GetExchangeItem, SkipLevel };

    void Execute(const INotification& notification) override;

    // Looked up when the reward needs it (the facade re-registers the store on each map load).
    std::shared_ptr<GlobalDataProxy> proxy;
};

}  // namespace rm
