/*
 * Builds SDL events for a synthetic finger or key and converts positions between design pixels,
 * normalised finger positions and screen pixels. Design and finger positions have their origin top
 * left, screen pixels bottom left, so only the screen conversions flip y. Those read the current
 * Screen size on each call.
 */
#include "app/ScriptDriverInput.h"

#include "engine/input/EventSystem.h"
#include "engine/render/Screen.h"

namespace rm {

namespace {
// The touch device of the driver's finger (any id SDL does not use for the mouse).
constexpr SDL_TouchID kTouch = 1;

Vec2 ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

SDL_Event ScriptDriverInput::Finger(uint32_t type, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = kTouch;
    e.tfinger.fingerId = 0;
    e.tfinger.x = at.x;
    e.tfinger.y = at.y;
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    return e;
}

SDL_Event ScriptDriverInput::Key(uint32_t type, const std::string& name) {
    SDL_Event e{};
    e.type = type;
    e.key.timestamp = SDL_GetTicks();
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDL_GetKeyFromName(name.c_str());
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    return e;
}

// Design point (540, 480) becomes (0.5, 0.25).
Vec2 ScriptDriverInput::FingerOfDesign(Vec2 d) {
    return {d.x / kDesignWidth, d.y / kDesignHeight};
}

Vec2 ScriptDriverInput::DesignOfFinger(Vec2 f) {
    return {f.x * kDesignWidth, f.y * kDesignHeight};
}

// On a 540x960 frame, pixel (270, 720) becomes (0.5, 0.25).
Vec2 ScriptDriverInput::FingerOfScreen(Vec2 s) {
    Vec2 size = ScreenSize();
    return {s.x / size.x, 1 - s.y / size.y};
}

Vec2 ScriptDriverInput::ScreenOfFinger(Vec2 f) {
    Vec2 size = ScreenSize();
    return {f.x * size.x, (1 - f.y) * size.y};
}

std::optional<Vec2> ScriptDriverInput::FingerOf(const GameObject* g) {
    std::optional<Vec2> p = EventSystem::Get().ScreenPointOf(g);
    Vec2 size = ScreenSize();
    // Points exactly on the frame's edge still count as visible.
    if (!p || p->x < 0 || p->y < 0 || p->x > size.x || p->y > size.y) return std::nullopt;
    return FingerOfScreen(*p);
}

}  // namespace rm
