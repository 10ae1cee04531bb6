/*
 * Maps normalized paths to builders and runs them to make new object trees. Instantiate holds
 * lifecycle callbacks while it builds, names and parents the root, then releases them. Holds are
 * counted, so a builder may itself call Instantiate and the callbacks wait for the outermost
 * release.
 */
#include "engine/core/Templates.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/io/Log.h"

namespace rm {
namespace {

struct Entry {
    Templates::Builder builder;
    bool rectRoot = false;  // the root carries a rect transform
};

std::map<std::string, Entry, std::less<>>& Registry() {
    static std::map<std::string, Entry, std::less<>> r;
    return r;
}

}  // namespace

std::string Templates::Normalize(std::string_view path) {
    std::string p(path);
    for (char& ch : p)
        if (ch == '\\') ch = '/';
    // Leading slashes go after the backslashes are converted, so "\prefabs\coin" and
    // "/prefabs/coin" share the key "prefabs/coin".
    while (!p.empty() && p.front() == '/')
        p.erase(p.begin());
    return p;
}

void Templates::Register(std::string path, Builder builder) {
    // Registering a path again replaces its builder.
    Registry()[Normalize(path)] = {std::move(builder), false};
}

void Templates::RegisterUI(std::string path, Builder builder) {
    Registry()[Normalize(path)] = {std::move(builder), true};
}

bool Templates::Has(std::string_view path) {
    return Registry().count(Normalize(path)) > 0;
}

void Templates::Clear() {
    Registry().clear();
}

GameObject* Instantiate(std::string_view path, Transform* parent, bool worldPositionStays) {
    std::string key = Templates::Normalize(path);
    auto it = Registry().find(key);
    if (it == Registry().end()) {
        Log::Error("Instantiate: no template at \"" + key + "\"");
        return nullptr;
    }
    // Without a slash, rfind returns npos and adding 1 wraps to 0, so the whole key is the name.
    std::string leaf = key.substr(key.rfind('/') + 1);
    World& w = World::Get();
    w.HoldLifecycle();
    GameObject* root = it->second.rectRoot ? GameObject::CreateWith<RectTransform>(leaf)
                                           : GameObject::Create(leaf);
    // Can be tested after the builder and callbacks, which may destroy the root.
    Ref<GameObject> keep(root);
    Templates::Builder builder = it->second.builder;  // copy: a builder may register templates
    builder(*root);
    root->SetName(leaf + "(Clone)");
    if (parent && keep) root->transform()->SetParent(parent, worldPositionStays);
    // Comes after parenting, so Awake sees the final name and parent.
    w.ReleaseLifecycle();
    return keep.get();
}

}  // namespace rm
