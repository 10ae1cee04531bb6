#pragma once

#include <string>

namespace rm {
class GameObject;
}  // namespace rm

namespace rm::test {

class GameHarness;

// The UI canvas as the game tests reach it: by path under the canvas root
// ("PopUp/GetItemPanel(Clone)/msg/button_watchVideo").

// The object at `path`, or null.
GameObject* At(const std::string& path);
// Whether the pop-up form `form` is shown.
bool Open(const char* form);
// Whether a screen slide is under way (its snapshot is on the screen).
bool Sliding();
// Taps the object at `path`; fails the test when it is missing or not on screen.
void Tap(GameHarness& game, const std::string& path);

}  // namespace rm::test
