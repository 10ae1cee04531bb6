/*
 * Runs the progress code pop-up as a small state machine: step_ decides what a tap on the one
 * action button does, and Set changes the step, the texts and the button together. ShowExport and
 * ShowImport start the two flows, and the clipboard answers later through Copied and Pasted. A
 * pasted code that decodes waits in pending_ until a second tap hands it to
 * ProgressTransfer::Replace. The button component at the end opens the form and picks the flow.
 */
#include "screens/ProgressCodePanel.h"

#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/mvc/Facade.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/ProgressTransfer.h"
#include "sound/AudioManager.h"
#include "ui/UIManager.h"

namespace rm {

namespace {
template <class T>
T* Part(Transform* root, std::string_view path) {
    // Null when either the path or the component is missing, so each use below tests its pointer.
    Transform* t = root->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}
void Click() {
    AudioManager::PlayAudioEffectA(ProjectConsts::Audio_GeneralClick);
}
}  // namespace

void ProgressCodePanel::Awake() {
    CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
    CurrentUIType().UIForms_Type = UIFormType::PopUp;
    CurrentUIType().UIForm_LucencyType = UIFormLucenyType::ImPenetrable;
    text_title = Part<Text>(transform(), "msg/img_title/text_title");
    text_body = Part<Text>(transform(), "msg/text_body");
    button_action = Part<Button>(transform(), "msg/button_action");
    button_close = Part<Button>(transform(), "button_close");
    if (Button* b = button_action.get()) b->onClick.Add([this] { Act(); });
    if (Button* b = button_close.get())
        b->onClick.Add([] {
            Click();
            UIManager::GetInstance()->CloseUIForms(kFormName);
        });
}

void ProgressCodePanel::Set(Step step, const std::string& title, const std::string& body,
                            const char* action) {
    step_ = step;
    if (Text* t = text_title.get()) t->text = title;
    if (Text* t = text_body.get()) t->text = body;
    if (Button* b = button_action.get()) {
        // A null action hides the button, which leaves the step with no tap to act on; the old
        // label then stays as it was.
        b->gameObject()->SetActive(action != nullptr);
        if (Text* l = Part<Text>(b->transform(), "text_label"); l && action) l->text = action;
    }
}

void ProgressCodePanel::ShowExport() {
    // Raising ask_ makes any clipboard answer still on its way stale. asking_ must be cleared
    // along with it, because a stale answer returns before it would clear the flag, and the button
    // would then stay dead.
    ++ask_;
    asking_ = false;
    pending_.reset();
    code_ = ProgressTransfer::ExportCode();
    if (code_.empty()) {
        Set(Step::Export, "Export", "The progress cannot be read now.", nullptr);
        return;
    }
    Set(Step::Export, "Export",
        "Your progress code: copy it and import it on the other device.\n\n" + code_, "Copy");
}

void ProgressCodePanel::ShowImport() {
    ++ask_;
    asking_ = false;
    pending_.reset();
    // Clears the code of an earlier export, so code() is empty throughout an import.
    code_.clear();
    Set(Step::Paste, "Import",
        "Copy your progress code on the other device (Export in its pause menu), then paste it "
        "here.",
        "Paste");
}

void ProgressCodePanel::Act() {
    Click();
    switch (step_) {
        case Step::Export: {
            if (asking_) return;
            // Set before the call, so that an answer given at once, inside Copy, can clear it
            // again.
            asking_ = true;
            Ref<ProgressCodePanel> self(this);
            // The callback holds a Ref and tests it, as the panel may be destroyed before the
            // answer comes. It also carries its own question number: if ask_ was 1, the copy is
            // question 2, and a fresh show makes ask_ 3, so the answer to 2 is dropped.
            PlatformServices::Clip().Copy(code_, [self, ask = ++ask_](bool ok) {
                if (ProgressCodePanel* p = self.get()) p->Copied(ask, ok);
            });
            return;
        }
        case Step::Paste:
            Paste();
            return;
        case Step::Ask: {
            std::string line;
            // Replace fills in the line whether it succeeds or fails, and that line becomes the
            // pop-up's text.
            const bool replaced = pending_ && ProgressTransfer::Replace(*pending_, &line);
            // The contents are used up either way, so after a failure the step goes back to Paste
            // and the player pastes again.
            pending_.reset();
            if (replaced)
                Set(Step::Done, "Import", line, "To the map");
            else
                Set(Step::Paste, "Import", line, "Paste");
            return;
        }
        case Step::Done:
            // The map reads the new progress afresh.
            UIManager::GetInstance()->CloseUIForms(kFormName);
            Facade::Instance().SendNotification(ProjectConsts::Reg_LoadLevelSelectCommand,
                                                std::string(ProjectConsts::LevelSelectPanel));
            return;
    }
}

void ProgressCodePanel::Copied(int ask, bool ok) {
    // Must come before anything is touched: the flag and the text now belong to a later question.
    if (ask != ask_) return;
    asking_ = false;
    if (ok) Log::Info("progress code: copied (" + std::to_string(code_.size()) + " characters)");
    // The code stays in view after success and failure alike, and the step stays Export, so
    // another tap copies again.
    if (Text* t = text_body.get())
        t->text = ok ? "Copied. Import it on the other device.\n\n" + code_
                     : "The code could not be copied: write it down from here.\n\n" + code_;
}

void ProgressCodePanel::Paste() {
    // Further taps are ignored while an answer is awaited, so two pastes cannot run side by side.
    if (asking_) return;
    asking_ = true;
    Ref<ProgressCodePanel> self(this);
    PlatformServices::Clip().Paste([self, ask = ++ask_](Clipboard::PasteResult got) {
        if (ProgressCodePanel* p = self.get()) p->Pasted(ask, got);
    });
}

void ProgressCodePanel::Pasted(int ask, const Clipboard::PasteResult& got) {
    if (ask != ask_) return;
    asking_ = false;
    if (got.refused) {
        Log::Info("progress code: the clipboard could not be read");
        Set(Step::Paste, "Import",
            "The clipboard could not be read: allow the game to paste, then try again.\n"
            "Nothing was changed.",
            "Paste");
        return;
    }
    // A clipboard without text is decoded as an empty string, so Decode supplies the line for that
    // case too.
    ProgressCode::Decoded d = ProgressCode::Decode(got.text ? *got.text : std::string());
    if (!d.contents) {
        Log::Info("progress code: refused: " + d.line);
        // The step stays at Paste, so the same button tries again.
        Set(Step::Paste, "Import", d.line + "\nNothing was changed.", "Paste");
        return;
    }
    // Nothing is written yet: the contents are only held here, and the summary for the question is
    // made from them.
    pending_ = std::move(d.contents);
    Log::Info("progress code: pasted, " +
              std::to_string(ProgressTransfer::Summarise(*pending_).levelsComplete) +
              " levels complete in it; asking before replacing");
    Set(Step::Ask, "Import", ProgressTransfer::Describe(ProgressTransfer::Summarise(*pending_)),
        "Replace");
}

void ProgressCodeButton::Awake() {
    auto* b = GetComponent<Button>();
    if (!b) return;
    b->onClick.Add([this] {
        Click();
        UIManager* ui = UIManager::GetInstance();
        ui->ShowUIForms(ProgressCodePanel::kFormName);
        // The form is looked up after it is shown; the cast gives null when there is no such form
        // or it is of another class.
        auto* panel = dynamic_cast<ProgressCodePanel*>(ui->FindForm(ProgressCodePanel::kFormName));
        if (!panel) {
            Log::Error("progress code: no ProgressCodePanel to show");
            return;
        }
        // The mode is read at the tap and not in Awake, so it may be set after the component
        // wakes.
        if (mode == Mode::Export)
            panel->ShowExport();
        else
            panel->ShowImport();
    });
}

}  // namespace rm
