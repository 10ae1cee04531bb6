/*
 * Turns SDL key-up events into a set of released keys that game code polls. HandleSDLEvent maps an
 * event to a Key and queues it, Process publishes the queue, and the getters read only what was
 * published. A release is therefore visible from one Process call until the next, which needs
 * Process to run once a frame.
 */
#include "engine/input/Keyboard.h"

#include <SDL.h>

namespace rm {

Keyboard::State& Keyboard::state() {
    static State s;
    return s;
}

void Keyboard::InjectKeyUp(Key key) {
    // A set, so the same key released twice before Process counts once.
    state().queued.insert(key);
}

void Keyboard::HandleSDLEvent(const SDL_Event& e) {
    if (e.type != SDL_KEYUP) return;
    // Letters and digits by their place on the keyboard, so a French or German layout picks
    // the same trees; the others by meaning.
    struct Place {
        SDL_Scancode code;
        SDL_Keycode sym;  // the key's meaning on a US layout, for events that carry no place
        Key key;
    };
    static constexpr Place kByPlace[] = {
        {SDL_SCANCODE_1, SDLK_1, Key::Num1}, {SDL_SCANCODE_2, SDLK_2, Key::Num2},
        {SDL_SCANCODE_3, SDLK_3, Key::Num3}, {SDL_SCANCODE_4, SDLK_4, Key::Num4},
        {SDL_SCANCODE_5, SDLK_5, Key::Num5}, {SDL_SCANCODE_6, SDLK_6, Key::Num6},
        {SDL_SCANCODE_7, SDLK_7, Key::Num7}, {SDL_SCANCODE_8, SDLK_8, Key::Num8},
        {SDL_SCANCODE_9, SDLK_9, Key::Num9}, {SDL_SCANCODE_0, SDLK_0, Key::Num0},
        {SDL_SCANCODE_Q, SDLK_q, Key::Q},    {SDL_SCANCODE_W, SDLK_w, Key::W},
        {SDL_SCANCODE_E, SDLK_e, Key::E},    {SDL_SCANCODE_R, SDLK_r, Key::R},
        {SDL_SCANCODE_T, SDLK_t, Key::T},    {SDL_SCANCODE_Y, SDLK_y, Key::Y},
        {SDL_SCANCODE_U, SDLK_u, Key::U},    {SDL_SCANCODE_I, SDLK_i, Key::I},
        {SDL_SCANCODE_O, SDLK_o, Key::O},    {SDL_SCANCODE_P, SDLK_p, Key::P},
        {SDL_SCANCODE_S, SDLK_s, Key::S},    {SDL_SCANCODE_H, SDLK_h, Key::H},
    };
    const SDL_Scancode code = e.key.keysym.scancode;
    // With a known scancode only the place is compared: on a French layout the key in the US Q
    // position types A but still gives Key::Q.
    for (const Place& p : kByPlace)
        if (code == SDL_SCANCODE_UNKNOWN ? e.key.keysym.sym == p.sym : code == p.code) {
            InjectKeyUp(p.key);
            return;
        }
    // Reached only by keys that matched no place in the table.
    switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            InjectKeyUp(Key::Enter);
            break;
        case SDLK_LEFT:
            InjectKeyUp(Key::Left);
            break;
        case SDLK_RIGHT:
            InjectKeyUp(Key::Right);
            break;
        case SDLK_UP:
            InjectKeyUp(Key::Up);
            break;
        case SDLK_DOWN:
            InjectKeyUp(Key::Down);
            break;
        case SDLK_SPACE:
            InjectKeyUp(Key::Space);
            break;
        case SDLK_ESCAPE:
            InjectKeyUp(Key::Escape);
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
    // The swap leaves last frame's keys in queued; clearing them ends their one frame.
    s.released.swap(s.queued);
    s.queued.clear();
    // Dropped, not postponed: keys released while blocked do not appear after unblocking.
    if (s.blocked) s.released.clear();
}

// Takes effect at the next Process; releases already published stay readable until then.
void Keyboard::SetBlocked(bool blocked) {
    state().blocked = blocked;
}

bool Keyboard::GetKeyUp(Key key) {
    return state().released.count(key) > 0;
}

bool Keyboard::AnyKeyUp() {
    return !state().released.empty();
}

void Keyboard::Reset() {
    // Also lifts a block, since the whole state returns to its defaults.
    state() = {};
}

}  // namespace rm
