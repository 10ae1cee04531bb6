#pragma once

#include <set>

union SDL_Event;

namespace rm {

enum class Key { Space, Escape, Back };

// Keys released during this frame's input step (desktop conveniences; the phone has none).
class Keyboard {
  public:
    static void InjectKeyUp(Key key);
    // Queues the key part of an SDL event.
    static void HandleSDLEvent(const SDL_Event& e);
    // Makes the keys queued since the last call this frame's releases (the input step).
    static void Process();
    static bool GetKeyUp(Key key);
    static void Reset();

  private:
    struct State {
        std::set<Key> queued;
        std::set<Key> released;
    };
    static State& state();
};

}  // namespace rm
