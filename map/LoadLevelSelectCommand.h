#pragma once

#include <string>

#include "engine/mvc/SimpleCommand.h"

namespace rm {

// Goes from a level back to the map ("LevelSelectPanel"), the start screen ("StartPanel")
// or, after a win ("Msg_ToLevelSelectPanelAfterWin"), the map with the won level's show or
// the review prompt the first time they are due.
class LoadLevelSelectCommand : public SimpleCommand {
  public:
    void Execute(const INotification& notification) override;

    // The preference key of level index `index`'s show: "LevelAnimationState" + index.
    static std::string AnimationStateKey(int index);
    static constexpr const char* HasReviewKey = "hasReview";

  private:
    static bool IsKnownBody(const std::string* body);
    // The loading code for a known body.
    static int CodeFor(const std::string& body);
    static int CodeAfterWin();
    // 0 under `key` the first time; true (and 1 stored) while it is still 0.
    static bool TakeOnce(const std::string& key);
};

}  // namespace rm
