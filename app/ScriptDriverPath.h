#pragma once

#include <string>
#include <string_view>

namespace rm {

class GameObject;

// Finds the object a script names by its scene path, and says what is there instead when
// it cannot. "A/B/C" starts at an object named A, a scene root first, else any object of that
// name in creation order ("tree3" is the level's tree3); "/A/B" starts at a root only. Each
// later name is a child, active or not. Of several matches the first active one wins.
class ScriptDriverPath {
  public:
    struct Lookup {
        GameObject* object = nullptr;  // null: the path matches nothing
        std::string problem;           // when null: how far the path got, and what is there
    };

    static Lookup Find(std::string_view path);
    // The object's path from its root, for messages.
    static std::string PathOf(const GameObject* g);
    // "" when the object is active in the hierarchy; else which object on its path is off.
    static std::string InactiveReason(const GameObject* g);
};

}  // namespace rm
