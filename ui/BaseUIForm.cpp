/*
 * Gives every form its set-up sequence, visibility and messaging. UIManager drives the visibility
 * methods, and a form closes itself through the manager by a name derived from its own runtime
 * type, so its class name without the namespace has to equal the name it was opened under. Pop-ups
 * also claim and release the shared mask as they show and hide. Message handlers are held by
 * MessageCenter, and the ids kept here let the destructor take them out.
 */
#include "ui/BaseUIForm.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "ui/EventTriggerListener.h"
#include "ui/LauguageMgr.h"
#include "ui/MessageCenter.h"
#include "ui/SceneNodeUtil.h"
#include "ui/UIManager.h"
#include "ui/UIMaskMgr.h"

namespace rm {

namespace {
// How long after a pop-up closes under a finger new presses are held back: a quick second
// tap is about this close behind the first, and a slide covers the screen for as long.
constexpr float kTapThroughGuardSeconds = 0.3f;
}  // namespace

void BaseUIForm::Start() {
    InitPanel();
    InitDataAndSetComponentState();
    RegisterComponent();
    RegisterCommand();
    RegisterMediator();
}

void BaseUIForm::Display() {
    gameObject()->SetActive(true);
    if (_CurrentUIType.UIForms_Type == UIFormType::PopUp)
        UIMaskMgr::GetInstance()->SetMaskWindow(gameObject(), _CurrentUIType.UIForm_LucencyType);
}

void BaseUIForm::Hiding() {
    gameObject()->SetActive(false);
    if (_CurrentUIType.UIForms_Type != UIFormType::PopUp) return;
    UIMaskMgr::GetInstance()->CancelMaskWindow(gameObject());
    // Closed by a tap (with or without a slide): the rest of that gesture and a second tap
    // right behind it must not land on what lay under the pop-up.
    EventSystem& events = EventSystem::Get();
    if (events.pointerBusy()) events.SwallowPresses(kTapThroughGuardSeconds);
}

GameObject* BaseUIForm::BackButton() const {
    if (_CurrentUIType.UIForms_Type != UIFormType::PopUp) return nullptr;
    Transform* t = SceneNodeUtil::FindTheChildNode(gameObject(), "button_close");
    return t ? t->gameObject() : nullptr;
}

void BaseUIForm::Redisplay() {
    Display();
}

void BaseUIForm::Freeze() {
    gameObject()->SetActive(true);
}

void BaseUIForm::RigisterButtonObjectEvent(std::string_view buttonName,
                                           std::function<void(GameObject*)> delHandle) {
    Transform* t = SceneNodeUtil::FindTheChildNode(gameObject(), buttonName);
    if (!t) return;
    EventTriggerListener::Get(t->gameObject())->onClick = std::move(delHandle);
}

void BaseUIForm::OpenUIForm(const std::string& uiFormName) {
    UIManager::GetInstance()->ShowUIForms(uiFormName);
}

std::string BaseUIForm::FormNameOf(std::string_view className) {
    size_t dot = className.find('.');
    size_t colons = className.find("::");
    if (dot == std::string_view::npos && colons == std::string_view::npos)
        return std::string(className);
    // npos is the largest size_t, so a missing separator loses this comparison and the earlier one
    // present wins: "rm::LevelPanel" has colons at 2 and no dot, so substr(4) gives "LevelPanel".
    if (colons < dot) return std::string(className.substr(colons + 2));
    return std::string(className.substr(dot + 1));
}

std::string BaseUIForm::ClassName() const {
    // Asked of *this, a polymorphic object, so the name is that of the derived form and not
    // BaseUIForm.
    const char* raw = typeid(*this).name();
    int status = 0;
    // The demangled buffer is allocated with malloc, hence std::free as the deleter. If demangling
    // fails, the raw name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(raw);
}

void BaseUIForm::CloseUIForm() {
    UIManager::GetInstance()->CloseUIForms(FormNameOf(ClassName()));
}

void BaseUIForm::SendMessage(const std::string& msgType, const std::string& msgName,
                             std::any msgContent) {
    MessageCenter::SendMessage(msgType, KeyValuesUpdate(msgName, std::move(msgContent)));
}

BaseUIForm::~BaseUIForm() {
    for (const auto& [type, id] : listeners_)
        MessageCenter::RemoveMsgListener(type, id);
}

void BaseUIForm::ReceiveMessage(const std::string& messagType,
                                std::function<void(const KeyValuesUpdate&)> handler) {
    // Destruction of the object can be under way before the destructor removes the listener, so
    // the wrapper also checks destroying() before it calls the handler.
    uint64_t id = MessageCenter::AddMsgListener(
        messagType,
        [self = Ref<BaseUIForm>(this), handler = std::move(handler)](const KeyValuesUpdate& kv) {
            BaseUIForm* form = self.get();
            if (form && !form->gameObject()->destroying() && handler) handler(kv);
        });
    listeners_.emplace_back(messagType, id);
}

std::optional<std::string> BaseUIForm::Show(std::string_view id) const {
    return LauguageMgr::GetInstance().ShowText(id);
}

}  // namespace rm
