/*
 * Stands between the level HUD and the rest of the game, in both directions. Registration hooks a
 * handler onto the panel's five tap lists, and removal takes them off by the stored handles. Taps
 * end in a command notification, a slide to a pop-up form, or a local response on the undo button,
 * while incoming notifications are matched by name and become calls on the panel. The four main
 * buttons share the panel's allButtonChanging flag, raised when they are greyed and dropped when
 * they are given back.
 */
#include "screens/LevelPanelMediator.h"

#include "core/GlobalDataProxy.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/core/Timers.h"
#include "engine/io/Log.h"
#include "engine/mvc/Facade.h"
#include "engine/ui/Button.h"
#include "play/LevelBoard.h"
#include "screens/LevelPanel.h"
#include "sound/AudioManager.h"
#include "ui/UIManager.h"

namespace rm {

namespace {
using C = ProjectConsts;

void Click() {
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
}

void SlideAndShow(const char* form) {
    UIManager* ui = UIManager::GetInstance();
    ui->UIPanleChange(UIManager::UIPanleChangeType::Bottom);
    ui->ShowUIForms(form);
}

// True on the first run of level 1 and on a replay alike, since it looks at the level number
// alone.
bool Tutorial() {
    return ProjectConfig::CurrentLevelNum == 1;
}
}  // namespace

LevelPanelMediator::LevelPanelMediator(Ref<LevelPanel> view)
    : ViewMediator(NAME, std::move(view)) {}

// The panel is looked up afresh at each use and can come back null, so callers test it before
// touching a button.
LevelPanel* LevelPanelMediator::Panel() const {
    return GetViewComponent().get();
}

// Keep these eleven names in step with the eleven branches of HandleNotification: a name listed
// here without a branch there falls through and does nothing.
std::vector<std::string> LevelPanelMediator::ListNotificationInterests() const {
    return {C::Msg_ShowText,
            C::Msg_AddItem,
            C::Msg_LevelPanelButtonsGrey,
            C::Msg_LevelPanelButtonsCanClick,
            C::Msg_LevelPanelShowNothingButton,
            C::Msg_LevelPanelOnlyShowRestartButton,
            C::Msg_levelPanelOnlyShowUndoButton,
            C::Msg_levelPanelOnlyShowSkipButton,
            C::Msg_UpdateExchangeNum,
            C::Msg_ShowStopExchangeButton,
            C::Msg_CloseStopExchangeButton};
}

void LevelPanelMediator::HandleNotification(const INotification& n) {
    LevelPanel* panel = Panel();
    if (!panel) return;
    const std::string& name = n.GetName();
    if (name == C::Msg_ShowText) {
        // A notification whose body is not a string is dropped, and the caption stays as it is.
        if (const std::string* text = n.BodyString()) panel->ShowText(*text);
    } else if (name == C::Msg_AddItem) {
        // Sets the count and does not add to it: with 2 undos left the result is 5, not 7.
        panel->tempUndoNums = 5;
        panel->ShowUndoNum();
    } else if (name == C::Msg_LevelPanelButtonsGrey) {
        All4ButtonCanNotClick();
    } else if (name == C::Msg_LevelPanelButtonsCanClick) {
        ButtonsCanClick();
    } else if (name == C::Msg_LevelPanelShowNothingButton) {
        All4ButtonNotShow();
    } else if (name == C::Msg_LevelPanelOnlyShowRestartButton) {
        OnlyShowRestartButton();
    } else if (name == C::Msg_levelPanelOnlyShowUndoButton) {
        OnlyShowUndoButton();
    } else if (name == C::Msg_levelPanelOnlyShowSkipButton) {
        OnlyShowSkipButton();
    } else if (name == C::Msg_UpdateExchangeNum) {
        panel->ShowExchangeNum();
    } else if (name == C::Msg_ShowStopExchangeButton) {
        panel->ShowStopExchangeButton();
    } else if (name == C::Msg_CloseStopExchangeButton) {
        panel->CloseStopExchangeButton();
    }
}

void LevelPanelMediator::OnRegister() {
    LevelPanel* panel = Panel();
    if (!panel) return;
    // Each slot of handles_ belongs to one list; OnRemove relies on the same numbering.
    handles_[0] = panel->MenuAction.Add([this] { MenuActionHandle(); });
    handles_[1] = panel->RestartAction.Add([this] { RestartActionHandle(); });
    handles_[2] = panel->UndoAction.Add([this] { UndoActionHandle(); });
    handles_[3] = panel->SkipAction.Add([this] { SkipActionHandle(); });
    handles_[4] = panel->StopExchangeAction.Add([this] { StopExchangeHandle(); });
}

void LevelPanelMediator::OnRemove() {
    // The lists call into this mediator; a removed one must not be called again.
    LevelPanel* panel = Panel();
    if (!panel) return;
    panel->MenuAction.Remove(handles_[0]);
    panel->RestartAction.Remove(handles_[1]);
    panel->UndoAction.Remove(handles_[2]);
    panel->SkipAction.Remove(handles_[3]);
    panel->StopExchangeAction.Remove(handles_[4]);
}

void LevelPanelMediator::MenuActionHandle() {
    SlideAndShow(C::MenuPanel);
    Click();
}

void LevelPanelMediator::RestartActionHandle() {
    // A board that refuses the restart (locked during a wave change) keeps its buttons.
    LevelControl* board = FindLevelBoard();
    // Asked before the command goes out, because carrying out the restart may change what the
    // board answers.
    const bool taken = board && board->CanRestart();
    SendNotification(C::Reg_RestartCommand);
    Click();
    if (!taken) return;
    All4ButtonCanNotClick();
    // A restart taken during an earlier one's grey gets its full time: with restarts at 0 and 3,
    // the first timer would otherwise end the grey at 5, not 8.
    if (restartTimer_) Timers::Cancel(restartTimer_);
    // The grey ends with this board's restart: a level won or left since keeps what it
    // has. By name at the end: the mediator may have been replaced or removed meanwhile.
    Ref<LevelControl> restarted(board);
    restartTimer_ = Timers::After(5, [restarted] {
        LevelControl* b = restarted.get();
        if (!b || b->Won()) return;
        if (auto m = Facade::Instance().RetrieveMediatorAs<LevelPanelMediator>(NAME))
            m->ButtonsCanClick();
    });
}

void LevelPanelMediator::UndoActionHandle() {
    LevelPanel* panel = Panel();
    if (!panel) return;
    LevelControl* board = FindLevelBoard();
    // Stored even when null, so the field doesn't keep a board from an earlier tap.
    levelControl = board;
    if (!board) {
        // A refused level file leaves no level object; there is nothing to undo.
        Log::Warning(
            "LevelPanelMediator: no level controller (tag \"_TagLevel\") for the undo tap");
        Click();
        return;
    }
    // The count is tested before the history, so at 0 the item pop-up opens even when there is no
    // move to take back.
    if (panel->tempUndoNums <= 0) {
        SlideAndShow(C::GetItemPanel);
    } else if (!board->HasUndoHistory()) {
        Log::Info("临时数据等于空");
    } else if (board->UndoDepth() == 0) {
        // A history that exists but is empty costs nothing: the button shakes and the count stays.
        panel->UndoButtonShake();
    } else {
        // Only this branch spends an undo: 5 becomes 4 and the badge is redrawn before the command
        // is sent.
        panel->tempUndoNums -= 1;
        panel->ShowUndoNum();
        SendNotification(C::Reg_UndoCommand);
    }
    Click();
    panel->CheckUndoCanClick();
}

void LevelPanelMediator::SkipActionHandle() {
    Click();
    // The tutorial swap starts without looking at the exchange count, so it works with none in
    // stock.
    if (Tutorial()) {
        SendNotification(C::Reg_ExchangeCommand, std::string("learnStart"));
        return;
    }
    auto p = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    // A missing proxy is treated like a count of 0 and leads to the pop-up.
    if (p && p->ExchangeNum() > 0)
        SendNotification(C::Reg_ExchangeCommand, std::string("start"));
    else
        SlideAndShow(C::SkipLevelPanel);
}

void LevelPanelMediator::StopExchangeHandle() {
    // The word has to pair with the one SkipActionHandle sent: "learnStart" with "learnStop",
    // "start" with "stop".
    SendNotification(C::Reg_ExchangeCommand, std::string(Tutorial() ? "learnStop" : "stop"));
    Click();
}

void LevelPanelMediator::All4ButtonCanNotClick() {
    LevelPanel* p = Panel();
    if (!p) return;
    for (Button* b : {p->button_menu.get(), p->button_restart.get(), p->button_undo.get(),
                      p->buttpn_skip.get()})
        LevelPanel::ButtonCanNotClick(b);
    p->allButtonChanging = true;
}

// Undo is not set to normal with the other three; CheckUndoCanClick settles it, and runs once the
// flag is down so that it no longer sees the buttons as greyed.
void LevelPanelMediator::ButtonsCanClick() {
    LevelPanel* p = Panel();
    if (!p) return;
    LevelPanel::ButtonNormal(p->button_menu.get());
    LevelPanel::ButtonNormal(p->button_restart.get());
    LevelPanel::ButtonNormal(p->buttpn_skip.get());
    p->allButtonChanging = false;
    p->CheckUndoCanClick();
}

void LevelPanelMediator::All4ButtonNotShow() {
    // No button has index -1, so all four are hidden, except the menu in a replayed tutorial.
    OnlyShow(-1);
}

void LevelPanelMediator::OnlyShow(int only) {
    LevelPanel* p = Panel();
    if (!p) return;
    // The order fixes the indices the callers pass: 0 menu, 1 restart, 2 undo, 3 swap. OnlyShow(2)
    // in a replay therefore shows menu and undo.
    Button* four[] = {p->button_menu.get(), p->button_restart.get(), p->button_undo.get(),
                      p->buttpn_skip.get()};
    for (int i = 0; i < 4; ++i) {
        // The menu stays wherever it belongs (a replayed tutorial shows one button at a time).
        if (i == only || (i == 0 && LevelPanel::IsTutorialReplay()))
            LevelPanel::ButtonShow(four[i]);
        else
            LevelPanel::ButtonNotShow(four[i]);
    }
}

void LevelPanelMediator::OnlyShowRestartButton() {
    OnlyShow(1);
}

void LevelPanelMediator::OnlyShowUndoButton() {
    OnlyShow(2);
}

void LevelPanelMediator::OnlyShowSkipButton() {
    OnlyShow(3);
}

}  // namespace rm
