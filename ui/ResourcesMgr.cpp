/*
 * Loads sprites, texts and templates by path through one cache. LoadResource turns its type into a
 * kind number, Load fetches that kind into a variant, and the result is unpacked as the type
 * again. LoadAsset builds on this to make scene copies of templates.
 */
#include "ui/ResourcesMgr.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/io/Log.h"

namespace rm {

namespace {
// Must agree with the switch in Load: the case for a kind has to store exactly that type.
template <class T>
constexpr int KindOf() {
    if constexpr (std::is_same_v<T, SpritePtr>) return 0;
    if constexpr (std::is_same_v<T, TextResource>) return 1;
    return 2;
}
}  // namespace

ResourcesMgr* ResourcesMgr::GetInstance() {
    static Ref<ResourcesMgr> instance;
    // Kept across scene loads, so its cache lasts the whole run. Only a new world (a test,
    // a relaunch) loses it, and then the next call makes a fresh one.
    if (!instance) {
        GameObject* go = GameObject::Create("_ResourceMgr");
        DontDestroyOnLoad(go);
        instance = go->AddComponent<ResourcesMgr>();
    }
    return instance.get();
}

std::optional<ResourcesMgr::Cached> ResourcesMgr::Load(std::string_view path, int kind) {
    switch (kind) {
        case 0:
            if (SpritePtr s = Resources::TryLoadSprite(path)) return Cached{s};
            return std::nullopt;
        case 1:
            if (auto t = Resources::LoadText(path)) return Cached{TextResource{*t}};
            return std::nullopt;
        default:
            // Only the normalized path is kept, not an object; copying happens in LoadAsset.
            if (Templates::Has(path)) return Cached{TemplateResource{Templates::Normalize(path)}};
            return std::nullopt;
    }
}

template <class T>
std::optional<T> ResourcesMgr::LoadResource(std::string_view path, bool isCatch) {
    // The key is the path alone. A path cached as one kind gives none when asked for as another,
    // with no load attempt and no log.
    if (auto it = ht.find(path); it != ht.end()) {
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return std::nullopt;
    }
    auto loaded = Load(path, KindOf<T>());
    if (!loaded) {
        Log::Error("ResourcesMgr/GetInstance()/TResource 提取的资源找不到，请检查。 path=" +
                   std::string(path));
        return std::nullopt;
    }
    // Only successful loads are stored, so a missing path is looked up and logged again each time.
    if (isCatch) ht.emplace(std::string(path), *loaded);
    // Cannot throw as long as KindOf and Load agree.
    return std::get<T>(*loaded);
}

// The template's body is in this source file, so each supported type is instantiated here,
// matching the extern declarations in the header.
template std::optional<SpritePtr> ResourcesMgr::LoadResource<SpritePtr>(std::string_view, bool);
template std::optional<TextResource> ResourcesMgr::LoadResource<TextResource>(std::string_view,
                                                                              bool);
template std::optional<TemplateResource> ResourcesMgr::LoadResource<TemplateResource>(
    std::string_view, bool);

// Caching spares only the template lookup; each successful call makes a new copy.
GameObject* ResourcesMgr::LoadAsset(std::string_view path, bool isCatch) {
    auto tpl = LoadResource<TemplateResource>(path, isCatch);
    GameObject* copy = tpl ? Instantiate(tpl->path) : nullptr;
    if (!copy) {
        Log::Error("ResourcesMgr/LoadAsset()/克隆资源不成功，请检查。 path=" + std::string(path));
        return nullptr;
    }
    return copy;
}

}  // namespace rm
