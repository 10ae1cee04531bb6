#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace rm {

class GameObject;
class Transform;

// Object templates by resource path ("prefabs/Items/coin"; backslashes are the same as
// slashes). A builder fills a fresh root object (named after the last path element) with
// children and components.
class Templates {
  public:
    using Builder = std::function<void(GameObject& root)>;

    static void Register(std::string path, Builder builder);
    // The same for a UI template: its root gets a rect transform (forms, the canvas).
    static void RegisterUI(std::string path, Builder builder);
    static bool Has(std::string_view path);
    static void Clear();
    static std::string Normalize(std::string_view path);
};

// Builds a fresh copy of the template at `path`, named after it with "(Clone)" appended.
// Awake and OnEnable of its components run once the whole tree is built. Returns null
// (with a log line) for an unknown path.
GameObject* Instantiate(std::string_view path, Transform* parent = nullptr,
                        bool worldPositionStays = false);

}  // namespace rm
