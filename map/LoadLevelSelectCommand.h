#pragma once

#include <string>
#include <vector>

#include "engine/mvc/SimpleCommand.h"

namespace rm {

// Goes from a level back to the map ("LevelSelectPanel"), the start screen ("StartPanel")
// or, after a win ("Msg_ToLevelSelectPanelAfterWin"), the map with the won level's show or
// the review prompt while they are due. Nothing is spent here: the show or the prompt
// spends itself once the player has seen it through.
class LoadLevelSelectCommand : public SimpleCommand {
  public:
    void Execute(const INotification& notification) override;

    // The preference key of level index `index`'s show: "LevelAnimationState" + index.
    static std::string AnimationStateKey(int index);
    static constexpr const char* HasReviewKey = "hasReview";
    // What the return after winning level index `index` loads: its show's index while the
    // show is due, the review code while the prompt is due, otherwise the plain return.
    static int CodeAfterWin(int index, const std::vector<int>& states);

  private:
    static bool IsKnownBody(const std::string* body);
    // The loading code for a known body.
    static int CodeFor(const std::string& body);
};

}  // namespace rm
