#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace rm {

class GameObject;

// What the autoplay sees: which screen or pop-up is up, and whether a thing can be tapped
// where it shows. Read from the scene the way a player reads the picture: the forms shown on
// the canvas, the wipe between screens, the board, the map.
class AutoplayScreen {
  public:
    enum class Kind {
        Unknown,   // nothing recognised yet (the first frames)
        Changing,  // the wipe between two screens runs (it swallows taps)
        Start,     // the start screen
        Loading,   // the loading screen
        Map,       // the level map
        Level,     // a level's board
        PopUp,     // a pop-up over whatever screen is under it
    };
    struct Seen {
        Kind kind = Kind::Unknown;
        std::string popUp;           // for PopUp: the form's name ("ReviewPanel")
        GameObject* form = nullptr;  // the shown form of Start, Loading, Map, Level or PopUp
    };

    static Seen Read();
    // "the start screen", "the map", "a pop-up (ReviewPanel)" for messages.
    static std::string Describe(const Seen& seen);

    // The finger position that taps `g`: it is active, takes taps (an enabled tap area or an
    // interactable selectable of its own), shows on screen, and the tap there reaches it (or
    // one of its children) and not something on top. Otherwise empty, with `why` set.
    static std::optional<Vec2> TapPoint(const GameObject* g, std::string* why);
    // The first active object named `name` at or under `root`, depth first; null when none.
    static GameObject* FindUnder(GameObject* root, std::string_view name);
    // A form of the canvas ("LevelPanel") when it is shown; null when hidden or never made.
    static GameObject* ShownForm(std::string_view name);
    // The names of the pop-ups the game can show, each closed by its "button_close".
    static std::span<const char* const> PopUps();
};

}  // namespace rm
