/*
 * Finds the pop-up's buttons and text in its prefab and passes their clicks to callback lists that
 * others fill. Awake binds the widgets, hooks the buttons up once and registers the mediator,
 * which adds the close handler. An opener then calls one of the two RegisterPanelShowMsg
 * overloads, which swap the answer handlers and lay the buttons out. OnDestroy takes the mediator
 * away again if it still belongs to this panel.
 */
#include "screens/NormalMsgPanel.h"

#include "engine/core/GameObject.h"
#include "engine/mvc/Facade.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/NormalMsgPanelMediator.h"

namespace rm {

namespace {
template <class T>
T* Child(Transform* root, std::string_view path) {
    // A missing root, node or component comes back as null, so callers test the result instead of
    // relying on the prefab being complete.
    Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

void SetShown(const Ref<Button>& b, bool on) {
    if (Button* x = b.get()) x->gameObject()->SetActive(on);
}
}  // namespace

void NormalMsgPanel::Awake() {
    CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
    CurrentUIType().UIForms_Type = UIFormType::PopUp;
    CurrentUIType().UIForm_LucencyType = UIFormLucenyType::ImPenetrable;
    Transform* t = transform();
    button1 = Child<Button>(t, "button1");
    button2 = Child<Button>(t, "button2");
    button_close = Child<Button>(t, "button_close");
    text_tip = Child<Text>(t, "msg/Text");
    // These hooks stay for the panel's life. What a click does is changed in the action lists, so
    // a new message needs no change to onClick.
    if (Button* b = button1.get()) b->onClick.Add([this] { button1Action.Invoke(); });
    if (Button* b = button2.get()) b->onClick.Add([this] { button2Action.Invoke(); });
    if (Button* b = button_close.get()) b->onClick.Add([this] { button_closeAction.Invoke(); });
    Facade::Instance().RegisterMediator(
        std::make_shared<NormalMsgPanelMediator>(Ref<NormalMsgPanel>(this)));
}

void NormalMsgPanel::OnDestroy() {
    auto m =
        Facade::Instance().RetrieveMediatorAs<NormalMsgPanelMediator>(NormalMsgPanelMediator::NAME);
    // Mediators are found by name, so the one registered may serve a newer panel; removing that
    // would leave the newer panel without a close handler.
    if (m && m->GetViewComponent().get() == this)
        Facade::Instance().RemoveMediator(NormalMsgPanelMediator::NAME);
}

void NormalMsgPanel::SetLabel(const Ref<Button>& button, const std::string& label) {
    if (Text* t = Child<Text>(button ? button->transform() : nullptr, "Text")) t->text = label;
}

void NormalMsgPanel::MoveTo(const Ref<Button>& button, const char* marker) {
    Transform* m = transform()->Find(marker);
    // Copies the marker's world position, so button and marker need not share a parent. Without
    // the marker the button stays where it is.
    if (Button* b = button.get(); b && m) b->transform()->SetPosition(m->position());
}

void NormalMsgPanel::RegisterPanelShowMsg(const std::string& message, const std::string& label,
                                          std::function<void()> handler) {
    if (Text* t = text_tip.get()) t->text = message;
    SetLabel(button1, label);
    // Clearing before adding keeps a single handler per answer. button_closeAction is left alone
    // because the mediator's close handler must survive new messages.
    button1Action.Clear();
    button1Action.Add(std::move(handler));
    SetShown(button1, true);
    SetShown(button2, false);
    MoveTo(button1, "pos1");
    // With one answer the close button takes the second slot; with two it moves on to pos3.
    MoveTo(button_close, "pos2");
}

void NormalMsgPanel::RegisterPanelShowMsg(const std::string& message, const std::string& label1,
                                          const std::string& label2, std::function<void()> handler1,
                                          std::function<void()> handler2) {
    if (Text* t = text_tip.get()) t->text = message;
    SetLabel(button1, label1);
    SetLabel(button2, label2);
    button1Action.Clear();
    button1Action.Add(std::move(handler1));
    button2Action.Clear();
    button2Action.Add(std::move(handler2));
    SetShown(button1, true);
    SetShown(button2, true);
    MoveTo(button1, "pos1");
    MoveTo(button2, "pos2");
    MoveTo(button_close, "pos3");
}

}  // namespace rm
