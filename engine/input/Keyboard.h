#pragma once

#include <set>

union SDL_Event;

namespace rm {

// The keys the game reads. The digits and the top letter row stand for trees by position.
enum class Key {
    Space,
    Escape,
    Back,
    H,
    Enter,
    Left,
    Right,
    Up,
    Down,
    S,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Num0,
    Q,
    W,
    E,
    R,
    T,
    Y,
    U,
    I,
    O,
    P,
};

// Keys released during this frame's input step (desktop conveniences; the phone has none).
class Keyboard {
  public:
    static void InjectKeyUp(Key key);
    // Queues the key part of an SDL event.
    static void HandleSDLEvent(const SDL_Event& e);
    // Makes the keys queued since the last call this frame's releases (the input step).
    static void Process();
    static bool GetKeyUp(Key key);
    // Whether any key was released this frame.
    static bool AnyKeyUp();
    // While blocked (a full-screen ad covers the game) releases are dropped, as a phone's
    // back button belongs to the ad then.
    static void SetBlocked(bool blocked);
    static void Reset();

  private:
    struct State {
        std::set<Key> queued;
        std::set<Key> released;
        bool blocked = false;
    };
    static State& state();
};

}  // namespace rm
