#pragma once

#include "engine/core/Math.h"

namespace rm {

class GameObject;
class Transform;

// The comfort settings' buttons on the pause menu and the start screen.
namespace ComfortButtons {

// A wide wooden button "name" with a one-line label "text_label".
GameObject* Labelled(const char* name, Transform* parent, Vec2 pos, Vec2 size, const char* text);
// The calm-motion switch.
GameObject* CalmSwitch(Transform* parent, Vec2 pos, Vec2 size);
// The pause menu's row under its four buttons: the calm switch, then export and import.
void PauseRow(Transform* msg, float top);

}  // namespace ComfortButtons
}  // namespace rm
