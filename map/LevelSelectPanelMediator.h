#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/mvc/ViewMediator.h"

namespace rm {

class LeavesCtrl;
class LevelSelectPanel;

// Connects the map form and the map controller to the notifications of the map shows, and
// turns the back button into the way to the start screen.
class LevelSelectPanelMediator : public ViewMediator<Ref<LevelSelectPanel>> {
  public:
    static constexpr const char* NAME = "LevelSelectPanelMediator";
    explicit LevelSelectPanelMediator(Ref<LevelSelectPanel> view);

    std::vector<std::string> ListNotificationInterests() const override;
    void HandleNotification(const INotification& n) override;
    void OnRegister() override;
    void OnRemove() override;

    void ToStartPanelHandle();
    // Into a generated level: the next endless level, or today's daily puzzle.
    void MoreLevelsHandle();
    void DailyHandle();

  private:
    LevelSelectPanel* Panel() const;
    // The map controller of the scene now (found by its tag each time), or null.
    static LeavesCtrl* Map();
    static void PlayGenerated(int levelNum);
    // A show holds the map from its first frame (the bars hide the entries only later).
    static bool ShowHoldsTheMap();
    uint64_t backHandle_ = 0, dailyHandle_ = 0, moreHandle_ = 0;
};

}  // namespace rm
