#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace rm {

class GameObject;

// Kinds of resource the form framework loads by path.
struct TemplateResource {
    std::string path;  // a template registered under this path
};
struct TextResource {
    std::string text;
};

// Loads resources by path (optionally caching them) and makes copies of templates. Lives
// on a scene object "_ResourceMgr" made on first use and kept for the whole run.
class ResourcesMgr : public Component {
  public:
    static ResourcesMgr* GetInstance();

    // T is SpritePtr, TextResource or TemplateResource. Missing: logged, none.
    template <class T>
    std::optional<T> LoadResource(std::string_view path, bool isCatch);
    // A new copy of the template at `path` at the scene root, or null (logged).
    GameObject* LoadAsset(std::string_view path, bool isCatch);

    size_t CacheSize() const { return ht.size(); }

  private:
    using Cached = std::variant<SpritePtr, TextResource, TemplateResource>;
    std::optional<Cached> Load(std::string_view path, int kind);
    std::map<std::string, Cached, std::less<>> ht;
};

extern template std::optional<SpritePtr> ResourcesMgr::LoadResource<SpritePtr>(std::string_view,
                                                                               bool);
extern template std::optional<TextResource> ResourcesMgr::LoadResource<TextResource>(
    std::string_view, bool);
extern template std::optional<TemplateResource> ResourcesMgr::LoadResource<TemplateResource>(
    std::string_view, bool);

}  // namespace rm
