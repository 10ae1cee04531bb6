#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/ProjectConfig.h"

namespace rm {

class INotification;

// What the monkey sees of the game's flow, and the rule that ties the once-only flags to it:
// levels won and lost (the board's "CLEAR" and "Failed"), the map's shows, and the pop-ups
// opened. A show counts as seen through when the map gives its leaves back (its end) or the
// map goes while it plays; the review prompt counts once its pop-up has shown. A once-only
// flag ("LevelAnimationState<i>", "hasReview") may only be stored after what it stands for
// has been seen through; flags already set at the start are the save's business, not ours.
class ScriptDriverWatch {
  public:
    static constexpr int kLevels = ProjectConfig::kLevelCount;

    ScriptDriverWatch();
    ~ScriptDriverWatch();
    ScriptDriverWatch(const ScriptDriverWatch&) = delete;
    ScriptDriverWatch& operator=(const ScriptDriverWatch&) = delete;

    // After a frame: the map, the pop-ups and the flags as they are now. "" when every rule
    // held, else which flag was stored without what.
    std::string Check();

    long levelsWon() const { return won_; }
    long levelsLost() const { return lost_; }
    long showsStarted() const { return started_; }
    long showsSeen() const { return seen_; }
    long popUpsOpened() const { return popUps_; }

  private:
    enum class Show { None, Playing, SeenThrough };
    void OnSend(const INotification& n);
    std::string CheckFlag(int index);

    int listener_ = 0;
    long won_ = 0, lost_ = 0, started_ = 0, seen_ = 0, popUps_ = 0;
    // The show of each level index, and the map it began on.
    std::array<Show, kLevels> shows_{};
    int playing_ = -1;
    const void* showMap_ = nullptr;
    bool reviewShown_ = false;
    // The flags as the last check saw them; false until the first check reads them.
    std::array<bool, kLevels> animationFlags_{};
    bool reviewFlag_ = false, read_ = false;
    std::vector<bool> popUpShown_;
};

}  // namespace rm
