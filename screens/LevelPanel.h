#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/CallbackList.h"
#include "engine/tween/Sequence.h"
#include "ui/BaseUIForm.h"

namespace rm {

class Button;
class GameObject;
class Text;
class Transform;

// The level HUD: a top bar ("Img_up") with menu, restart, undo (count badge) and exchange
// (count badge, "buttpn_skip") buttons, a stop-exchange button that takes their place
// while two birds are being chosen, and the wave caption that flies in and fades out.
// Taps go to the action lists, which the mediator fills.
class LevelPanel : public BaseUIForm {
  public:
    Ref<Button> button_menu, button_restart, button_undo, buttpn_skip, button_stopExchange;
    Ref<Text> text_undoNum, text_wave, text_exchangeNum;
    // The small line with the end of a level's lettering ("Level N", "try again").
    Ref<Text> text_waveLine;
    // Along the bottom: "Level N · Wave x / y · k trees to go"; in swap mode, what to do.
    Ref<Text> text_levelInfo, text_swapHint;
    // The level line for a board: its level, wave and the trees the wave still needs.
    static std::string LevelInfo(int level, int wave, int waves, int treesLeft);
    Ref<Text> text_levelName;  // a generated level's name ("Level 41", "Daily · streak 3")
    Ref<Transform> text_waveStartPoint, text_waveEndPoint;

    int tempUndoNums = 0;
    bool allButtonChanging = false;
    float menuInitY = 0, restartInitY = 0, undoInitY = 0, exchangeInitY = 0, stopExchangeInitY = 0;

    CallbackList<> MenuAction, RestartAction, UndoAction, SkipAction, StopExchangeAction;

    // Whether a rewarded ad is loaded and ready; the ads service sets it. None: no ad.
    static void SetRewardedAdLoaded(std::function<bool()> query) { adLoaded() = std::move(query); }
    static bool RewardedAdLoaded() { return adLoaded() && adLoaded()(); }

    void ShowUndoNum();
    // Shows the name of a generated level under the bar; hidden on the forty.
    void ShowLevelName();
    // "Level 41"; the daily puzzle with the streak it would carry on; "" on the forty.
    static std::string LevelName(int levelNum, int streak = 0);
    void ShowExchangeNum();
    // The caption rises from below the middle and swells in with a little overshoot, in the
    // display lettering on its ribbon; "CLEAR" and "Failed" get their own colours and a line.
    void ShowText(const std::string& text);
    void CheckUndoCanClick();
    void UndoButtonShake();
    static void ButtonCanNotClick(Button* button);
    static void ButtonNormal(Button* button);
    static void ButtonNotShow(Button* button);
    static void ButtonShow(Button* button);
    void ShowStopExchangeButton();
    void CloseStopExchangeButton();
    void NotShowAll4Buttons();
    void initUpImagePos();

    void MenuButtonOnClick() { MenuAction.Invoke(); }
    void RestartButtonOnClick() { RestartAction.Invoke(); }
    void UndoButtonOnClick() { UndoAction.Invoke(); }
    void SkipButtonOnClick() { SkipAction.Invoke(); }
    void StopExchangeButtonOnClick() { StopExchangeAction.Invoke(); }

    // Level 1 entered after it was cleared: the tutorial played again, with its menu button
    // (the first run is played through without one).
    static bool IsTutorialReplay();
    // The HUD's buttons as key presses (desktop and browser): S the swap button (and Space,
    // unless the board's focus ring is up: then Space taps the tree in focus), U undo,
    // R restart.
    void Update() override;
    // Set by the board's keys while they are alive: true while Space belongs to the focus ring.
    std::function<bool()> spaceTapsFocus;
    // Likewise: true on a wave of more than ten trees, where U and R pick trees.
    std::function<bool()> manyTrees;
    // Back opens the pause menu, as the menu button does.
    GameObject* BackButton() const override;

    void Awake() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    void InitPanel() override;
    void InitDataAndSetComponentState() override {}
    void RegisterComponent() override;
    void RegisterCommand() override {}
    void RegisterMediator() override {}

  private:
    static std::function<bool()>& adLoaded();
    void FindChildren();
    // The number shown on a badge: empty on level 1, "+" at 0 or less, else the number.
    static void ShowCount(Text* text, int count);

    void ResetSwapBar();
    // Moves the caption's flight (world positions) off a tip card on the board, over or
    // under it; nothing changes when it is clear of the card or there is none.
    void KeepClearOfCard(Vec3& from, Vec3& to);
    // Menu, restart, undo and exchange, and their recorded heights.
    std::array<Button*, 4> Four() const;
    std::array<float, 4> FourHeights() const;
    // The four moved to their recorded heights + dy together, after what `s` holds.
    Sequence MoveFour(Sequence s, float dy) const;

    Sequence caption_, showStop_, closeStop_;
    bool setUp_ = false;  // the first-show set-up has recorded the heights
};

}  // namespace rm
