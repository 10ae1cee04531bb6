#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/input/CallbackList.h"
#include "ui/BaseUIForm.h"

namespace rm {

class Button;
class Text;

// A question pop-up: a message, one or two answer buttons and a close button. Each
// RegisterPanelShowMsg lays it out afresh and sets the answers' handlers (dropping any set
// before), so repeated openings never pile handlers up.
class NormalMsgPanel : public BaseUIForm {
  public:
    Ref<Button> button1, button2, button_close;
    Ref<Text> text_tip;
    CallbackList<> button1Action, button2Action, button_closeAction;

    void RegisterPanelShowMsg(const std::string& message, const std::string& label,
                              std::function<void()> handler);
    void RegisterPanelShowMsg(const std::string& message, const std::string& label1,
                              const std::string& label2, std::function<void()> handler1,
                              std::function<void()> handler2);

    // Everything is done here, not at the first show: the opener sends its message right
    // after asking for the form.
    void Awake() override;
    void OnDestroy() override;

  protected:
    void InitPanel() override {}
    void InitDataAndSetComponentState() override {}
    void RegisterComponent() override {}
    void RegisterCommand() override {}
    void RegisterMediator() override {}

  private:
    static void SetLabel(const Ref<Button>& button, const std::string& label);
    void MoveTo(const Ref<Button>& button, const char* marker);
};

}  // namespace rm
