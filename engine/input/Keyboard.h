#pragma once

#include <set>

union SDL_Event;

namespace rm {

enum class Key { Space, Escape, Back, H };

// Keys released during this frame's input step (desktop conveniences; the phone has none).
class Keyboard {
  public:
    static void InjectKeyUp(Key key);
    // Queues the key part of an SDL event.
    static void HandleSDLEvent(const SDL_Event& e);
    // Makes the keys queued since the last call this frame's releases (the input step).
    static void Process();
    static bool GetKeyUp(Key key);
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
