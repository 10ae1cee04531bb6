#pragma once

#include <optional>
#include <string>

#include "core/ProgressCode.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/Clipboard.h"
#include "ui/BaseUIForm.h"

namespace rm {

class Button;
class Text;

// The pop-up that carries progress between devices, opened from the pause menu. Export shows
// the progress code with a button that copies it. Import pastes a code from the clipboard,
// checks it, says what it holds and asks before it replaces anything; a code it refuses
// changes nothing and says why in one line.
class ProgressCodePanel : public BaseUIForm {
  public:
    static constexpr const char* kFormName = "ProgressCodePanel";
    enum class Step { Export, Paste, Ask, Done };

    Ref<Text> text_title, text_body;
    Ref<Button> button_action, button_close;

    void ShowExport();
    void ShowImport();
    Step step() const { return step_; }
    const std::string& code() const { return code_; }
    // The button's job at each step: copy, paste, replace, or back to the map.
    void Act();

    void Awake() override;

  protected:
    void InitPanel() override {}
    void InitDataAndSetComponentState() override {}
    void RegisterComponent() override {}
    void RegisterCommand() override {}
    void RegisterMediator() override {}

  private:
    void Set(Step step, const std::string& title, const std::string& body, const char* action);
    void Paste();
    // The clipboard's answers, which may come frames later: one meant for an earlier step
    // (the pop-up was shown afresh since) is dropped.
    void Copied(int ask, bool ok);
    void Pasted(int ask, const Clipboard::PasteResult& got);

    Step step_ = Step::Export;
    std::string code_;
    int ask_ = 0;          // counts the questions to the clipboard and the fresh shows
    bool asking_ = false;  // one question at a time
    std::optional<ProgressCode::Contents> pending_;
};

// On the pause menu's export and import buttons: opens the pop-up at its first step.
class ProgressCodeButton : public Component {
  public:
    enum class Mode { Export, Import };
    Mode mode = Mode::Export;
    void Awake() override;
};

}  // namespace rm
