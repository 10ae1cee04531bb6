#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/CallbackList.h"
#include "ui/BaseUIForm.h"

namespace rm {

class Button;
class GameObject;
class Text;

// The form over the level map: a back button to the start screen, the star count (levels
// completed) on a leafy band along the top, and the two letterbox bars the map shows slide in and
// out. It takes no taps outside its button, so the leaves and the drag behind it stay reachable.
class LevelSelectPanel : public BaseUIForm {
  public:
    Ref<Button> button_toStartPanel;
    Ref<Text> text_starNum;
    Ref<GameObject> starIcon;
    Ref<GameObject> blackLineUp;
    Ref<GameObject> blackLineDown;
    // The entries past the forty, with the line under each title.
    Ref<Button> button_daily, button_moreLevels;
    Ref<Text> text_dailyLine, text_moreLevelsLine;
    CallbackList<> ToStartPanelAction, DailyAction, MoreLevelsAction;

    // How far (canvas units: 1.5 world units) a bar travels between shown and tucked away.
    static constexpr float kBarTravel = 150;
    // The grey of the star count.
    static constexpr Color kStarTextGrey{0.19607843f, 0.19607843f, 0.19607843f, 1};

    void UpdataStartNum();
    void ShowBlackLine();
    void CloseBlackLine();
    void UiHide();
    void UiShow();
    void ToStartPanelOnClick() { ToStartPanelAction.Invoke(); }
    void DailyOnClick() { DailyAction.Invoke(); }
    void MoreLevelsOnClick() { MoreLevelsAction.Invoke(); }
    // Shows the daily puzzle once level 10 is complete and more levels once all forty are,
    // each with its line (the streak, the next level); both hidden while the bars are in.
    void UpdateEntries();
    // What the entries' lines say.
    static std::string DailyLine(bool doneToday, int streak);
    static std::string MoreLevelsLine(int next) { return "Level " + std::to_string(next); }
    // Back goes to the start screen, as the back button does.
    GameObject* BackButton() const override;

    // The bars' resting heights (anchored, canvas units): where they stand while shown.
    float upRestY() const { return upRest_; }
    float downRestY() const { return downRest_; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  protected:
    void InitPanel() override;
    void InitDataAndSetComponentState() override {}
    void RegisterComponent() override;
    void RegisterCommand() override {}
    void RegisterMediator() override {}

  private:
    void FindChildren();
    void LayOutTopArea();
    // Moves a bar to an anchored height over 1 s, after stopping its running move.
    static void MoveBar(GameObject* bar, float y, bool last, Ref<LevelSelectPanel> self);
    void BarsHidden();

    Ref<GameObject> starBg_;   // the pill behind the star and the count, hidden and shown with them
    Ref<GameObject> topBand_;  // the leafy band behind all of them, likewise
    float upRest_ = 0, downRest_ = 0;
    bool topLaidOut_ = false;
    bool barsIn_ = false;
};

}  // namespace rm
