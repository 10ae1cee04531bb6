#include "engine/input/Keyboard.h"

#include <SDL.h>

namespace rm {

Keyboard::State& Keyboard::state() {
    static State s;
    return s;
}

void Keyboard::InjectKeyUp(Key key) {
    state().queued.insert(key);
}

void Keyboard::HandleSDLEvent(const SDL_Event& e) {
    if (e.type != SDL_KEYUP) return;
    switch (e.key.keysym.sym) {
        case SDLK_SPACE:
            InjectKeyUp(Key::Space);
            break;
        case SDLK_ESCAPE:
            InjectKeyUp(Key::Escape);
            break;
        case SDLK_h:
            InjectKeyUp(Key::H);
            break;
        case SDLK_AC_BACK:
            InjectKeyUp(Key::Back);
            break;
        default:
            break;
    }
}

void Keyboard::Process() {
    State& s = state();
    s.released.swap(s.queued);
    s.queued.clear();
    if (s.blocked) s.released.clear();
}

void Keyboard::SetBlocked(bool blocked) {
    state().blocked = blocked;
}

bool Keyboard::GetKeyUp(Key key) {
    return state().released.count(key) > 0;
}

void Keyboard::Reset() {
    state() = {};
}

}  // namespace rm
