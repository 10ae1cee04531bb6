/*
 * Forwards each static poll to the shared EventSystem and keeps no pointer state of its own, so
 * nothing here can go stale.
 */
#include "engine/input/Input.h"

#include "engine/input/EventSystem.h"

namespace rm {

bool Input::GetPointer() {
    return EventSystem::Get().pointerHeld();
}
bool Input::GetPointerDown() {
    return EventSystem::Get().pointerDownThisFrame();
}
bool Input::GetPointerUp() {
    return EventSystem::Get().pointerUpThisFrame();
}
Vec2 Input::pointerPosition() {
    return EventSystem::Get().pointerPosition();
}

}  // namespace rm
