#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "ui/KeyValuesUpdate.h"
#include "ui/UIType.h"

namespace rm {

class GameObject;

// The base of every screen and pop-up. A form sets its UIType in its creation hook
// (Awake), and the engine runs its first-show set-up (Start) once, on the first frame after
// the form first became visible: InitPanel, InitDataAndSetComponentState,
// RegisterComponent, RegisterCommand, RegisterMediator, in this order. The form manager
// shows and hides it through Display, Hiding, Redisplay and Freeze.
class BaseUIForm : public Component {
  public:
    UIType& CurrentUIType() { return _CurrentUIType; }
    const UIType& CurrentUIType() const { return _CurrentUIType; }
    void SetCurrentUIType(const UIType& type) { _CurrentUIType = type; }

    // Visible; a pop-up also raises the modal mask behind it.
    virtual void Display();
    // Invisible; a pop-up also leaves the mask (which goes with the last pop-up shown).
    virtual void Hiding();
    // As Display.
    virtual void Redisplay();
    // Visible, nothing else (a stacked form under a newer one).
    virtual void Freeze();

    // The button the back key presses while this form is on top, or null when back does
    // nothing here. A pop-up's is its "button_close".
    virtual GameObject* BackButton() const;

    ~BaseUIForm() override;

    // Adds a listener for `messagType` to the message hub. The hub outlives every form: the
    // listener answers only while this form exists and is taken off with it.
    void ReceiveMessage(const std::string& messagType,
                        std::function<void(const KeyValuesUpdate&)> handler);
    // The text of `id` from the text table.
    std::optional<std::string> Show(std::string_view id) const;

    // The form name for a class name: everything up to and including the first "." (or
    // "::", C++'s namespace separator) is dropped; a name without one is used whole.
    static std::string FormNameOf(std::string_view className);
    // This form's class name as the compiler knows it ("rm::LevelPanel").
    std::string ClassName() const;

    void Start() override;

  protected:
    virtual void InitPanel() = 0;
    virtual void InitDataAndSetComponentState() = 0;
    virtual void RegisterComponent() = 0;
    virtual void RegisterCommand() = 0;
    virtual void RegisterMediator() = 0;

    // Sets the click handler of the descendant `buttonName` (any depth); nothing if absent.
    void RigisterButtonObjectEvent(std::string_view buttonName,
                                   std::function<void(GameObject*)> delHandle);
    void OpenUIForm(const std::string& uiFormName);
    // Closes this form, by its class name without namespace.
    void CloseUIForm();
    // Sends KeyValuesUpdate(msgName, msgContent) under `msgType` through the message hub.
    void SendMessage(const std::string& msgType, const std::string& msgName, std::any msgContent);

  private:
    UIType _CurrentUIType;
    std::vector<std::pair<std::string, uint64_t>> listeners_;
};

}  // namespace rm
