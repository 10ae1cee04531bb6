#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace rm {

class GameObject;

// The SDL events the script driver and the monkey make, and where their finger goes. A finger
// position is normalised, origin top left, as SDL reports a touch.
class ScriptDriverInput {
  public:
    // The design screen that script coordinates lie on.
    static constexpr float kDesignWidth = 1080, kDesignHeight = 1920;

    // One finger of one touch device: SDL_FINGERDOWN, SDL_FINGERMOTION or SDL_FINGERUP.
    static SDL_Event Finger(uint32_t type, Vec2 at);
    // SDL_KEYDOWN or SDL_KEYUP of a key by its SDL name.
    static SDL_Event Key(uint32_t type, const std::string& name);

    static Vec2 FingerOfDesign(Vec2 design);
    static Vec2 DesignOfFinger(Vec2 finger);
    // Screen pixels (origin bottom left) to a finger position, and back.
    static Vec2 FingerOfScreen(Vec2 screen);
    static Vec2 ScreenOfFinger(Vec2 finger);
    // The finger position at the middle of an object as it shows on screen; empty when it
    // shows nowhere or off the frame.
    static std::optional<Vec2> FingerOf(const GameObject* g);
};

}  // namespace rm
