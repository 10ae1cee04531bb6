/*
 * Turns a released Escape or phone back key into a press of the back button on the form that
 * UIManager reports as topmost, and logs the outcome.
 */
#include "ui/BackKey.h"

#include <string>

#include "engine/input/EventSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/io/Log.h"
#include "ui/BaseUIForm.h"
#include "ui/UIManager.h"

namespace rm {

void BackKey::Update() {
    // Both in one frame are one press.
    bool escape = Keyboard::GetKeyUp(Key::Escape);
    bool back = Keyboard::GetKeyUp(Key::Back);
    if (escape || back) Back();
}

void BackKey::Back() {
    BaseUIForm* top = UIManager::GetInstance()->TopShownForm();
    if (!top) return;
    std::string form = BaseUIForm::FormNameOf(top->ClassName());
    GameObject* button = top->BackButton();
    if (!button) {
        Log::Info("back: nothing to go back to from " + form);
        return;
    }
    // The click can be refused by EventSystem; the result decides only which line is logged.
    if (EventSystem::Get().ClickIfTappable(button))
        Log::Info("back: " + form);
    else
        Log::Info("back: the way back from " + form + " is not open now");
}

}  // namespace rm
