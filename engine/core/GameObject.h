#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MessageArg.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace rm {

class Scene;

// A named node of the scene with a transform, owned children and owned components.
class GameObject : public Object {
  public:
    // Creates an active object as a root of the active scene, or under `parent`.
    // The pointer is valid during the current call; keep a Ref<GameObject> beyond it.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Same, with a transform of a derived type (UI objects use a rect transform).
    template <class TTransform>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr) {
        return CreateInternal(std::move(name), std::make_unique<TTransform>(), parent);
    }

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Marked by Destroy; freed at the end of the frame.
    bool destroying() const { return destroying_; }
    // Order of creation over the whole run; finds by tag return objects in this order.
    uint64_t creationOrder() const { return creationOrder_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    // Depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Runs every handler registered under `name` on this object's components (enabled or
    // not). Does nothing on an inactive object or for an unknown name.
    void SendMessage(std::string_view name, const MessageArg& arg = {});
    // The same on this object, then on each parent up to the root.
    void SendMessageUpwards(std::string_view name, const MessageArg& arg = {});

    // Global finds over every loaded scene and the objects kept across loads.
    // By name: active objects only; a name with '/' is a path from a root.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  private:
    friend class Transform;
    friend class World;
    friend class Scene;
    friend class Component;
    friend void DontDestroyOnLoad(GameObject*);

    GameObject(std::string name, std::unique_ptr<Transform> transform);
    static GameObject* CreateInternal(std::string name, std::unique_ptr<Transform> transform,
                                      Transform* parent);
    void Attach(std::unique_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        for (auto& ch : children_)
            ch->CollectInChildren<T>(out, includeInactive);
    }
    // Recomputes activeInHierarchy below a change and runs OnEnable/OnDisable.
    void RefreshActive(bool parentActive);
    // The list that owns this object: its parent's children or its scene's roots.
    std::vector<std::unique_ptr<GameObject>>& OwningList();
    // Frees the children's subtrees from the bottom up (no recursion).
    void FreeChildren();
    // Sets the scene of this object and everything below it.
    void SetSceneBelow(Scene* scene);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;        // destroyed, itself or with a parent, this frame
    bool destroyRequested_ = false;  // Destroy was called on this very object
    bool keptAcrossLoads_ = false;
    bool freeing_ = false;
    uint64_t creationOrder_ = 0;
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // the scene whose roots hold this object's root
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

// Marks an object or a component for destruction; it is freed at the end of the frame
// (or `delay` seconds of game time later). Destroying an object destroys its children.
void Destroy(Object* obj, float delay = 0);
inline void Destroy(const Ref<GameObject>& obj, float delay = 0) {
    Destroy(obj.get(), delay);
}
// Frees at once; for tools and teardown, not for game code in the middle of a frame.
void DestroyImmediate(Object* obj);
// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(GameObject* obj);

}  // namespace rm
