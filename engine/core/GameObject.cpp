/*
 * Builds the object tree, switches its branches on and off, sends messages through it, searches it
 * and takes it apart. One list owns an object at a time, its parent's children or its scene's
 * roots. Creation and Attach register with the World first; waking, messages and finds then depend
 * on the cached activeInHierarchy_. Callbacks can change the tree in mid-walk, so the walks that
 * run them hold Ref handles, which read as null once an object is freed. Destroy marks, at once or
 * through the scheduler, and the World frees.
 */
#include "engine/core/GameObject.h"

#include "engine/core/OwnedList.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/io/Log.h"

namespace rm {

// `transform` must not be null. It becomes the first component, and the destructor's popping from
// the back relies on that order.
GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform)
    : name_(std::move(name)) {
    transform_ = transform.get();
    transform->gameObject_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, then components (the transform last of all). The subtree is taken
    // apart into one list and freed from the bottom, so a deep chain needs no deep stack.
    if (!children_.empty()) FreeChildren();
    while (!components_.empty())
        components_.pop_back();
}

// For children B and C, with D under B, `below` grows to B, C, D and is popped as D, C, B. Every
// children_ list is emptied first, so each destructor finds nothing left to descend into.
void GameObject::FreeChildren() {
    std::vector<std::unique_ptr<GameObject>> below;
    for (auto& ch : children_)
        below.push_back(std::move(ch));
    children_.clear();
    for (size_t i = 0; i < below.size(); ++i) {
        GameObject* g = below[i].get();
        for (auto& ch : g->children_)
            below.push_back(std::move(ch));
        g->children_.clear();
    }
    while (!below.empty())
        below.pop_back();
}

// Fetch the list before parent_ or scene_ changes, since those two fields choose it.
std::vector<std::unique_ptr<GameObject>>& GameObject::OwningList() {
    return parent_ ? parent_->children_ : scene_->roots_;
}

void GameObject::SetSceneBelow(Scene* scene) {
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = scene;
        for (auto& ch : g->children_)
            stack.push_back(ch.get());
    }
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateInternal(std::move(name), std::make_unique<Transform>(), parent);
}

GameObject* GameObject::CreateInternal(std::string name, std::unique_ptr<Transform> transform,
                                       Transform* parent) {
    World& w = World::Get();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), std::move(transform)));
    GameObject* g = owned.get();
    w.RegisterObject(g);
    if (parent) {
        GameObject* p = parent->gameObject();
        g->parent_ = p;
        g->scene_ = p->scene_;
        p->children_.push_back(std::move(owned));
        // A plain copy is enough: a new object has activeSelf_ true and no component besides its
        // transform that would need OnEnable.
        g->activeInHierarchy_ = p->activeInHierarchy_;
    } else {
        g->scene_ = &w.activeScene();
        g->scene_->roots_.push_back(std::move(owned));
        g->activeInHierarchy_ = true;
    }
    // The transform came in through the constructor, not Attach, so its lifecycle flags are set by
    // hand.
    g->transform_->awoken_ = true;
    g->transform_->started_ = true;
    return g;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    World& w = World::Get();
    w.RegisterComponent(raw);
    // On an inactive object the component stays unwoken until RefreshActive turns the object on
    // and calls WakeObject.
    if (!activeInHierarchy_) return;
    if (w.holdingLifecycle())
        w.WakeObject(this);  // held: woken with the rest of the tree
    else
        w.WakeComponent(raw);
}

void GameObject::SetActive(bool active) {
    // Under an inactive parent a change here alters only activeSelf_; RefreshActive then finds the
    // combined state still false and runs no callbacks.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    World& w = World::Get();
    // Each object before its children, without recursion (chains may be deep). Callbacks
    // may add, move or destroy objects, so children are read when their parent is done.
    std::vector<Ref<GameObject>> stack{Ref<GameObject>(this)};
    bool top = true;
    while (!stack.empty()) {
        GameObject* g = stack.back().get();
        stack.pop_back();
        if (!g) continue;
        // Only the starting object uses the caller's value. Others read their current parent when
        // popped, because a callback may have moved them or switched that parent.
        const bool above = top ? parentActive : !g->parent_ || g->parent_->activeInHierarchy_;
        top = false;
        const bool now = above && g->activeSelf_;
        // An unchanged state ends the descent on this branch. A child with activeSelf_ false stays
        // false when its parent turns on, so nothing below it is touched.
        if (now == g->activeInHierarchy_) continue;
        g->activeInHierarchy_ = now;
        Ref<GameObject> self(g);
        if (now) {
            w.WakeObject(g);
        } else {
            // Index loop: callbacks may add components.
            for (size_t i = 0; self && i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (c->enableNotified_) {
                    // Cleared before the call, so a nested deactivation from inside OnDisable does
                    // not notify twice.
                    c->enableNotified_ = false;
                    c->OnDisable();
                }
                if (c->ownsRoutines_) w.routines().StopOwner(c->handle());
            }
        }
        if (!self) continue;
        // Pushed in reverse, so the stack hands the children back in list order.
        for (size_t i = g->children_.size(); i-- > 0;)
            stack.emplace_back(g->children_[i].get());
    }
}

void GameObject::SendMessage(std::string_view name, const MessageArg& arg) {
    if (!activeInHierarchy_) return;
    Ref<GameObject> self(this);
    for (size_t i = 0; i < components_.size() && self; ++i) {
        Ref<Component> c(components_[i].get());
        if (!c->destroying_) c->HandleMessage(name, arg);
    }
}

void GameObject::SendMessageUpwards(std::string_view name, const MessageArg& arg) {
    Ref<GameObject> cur(this);
    while (cur) {
        // The parent is taken before the handlers run, so the walk goes on even if they free or
        // move this object.
        Ref<GameObject> up(cur->parent_);
        cur->SendMessage(name, arg);
        cur = up;
    }
}

// "/a/b/c" must start at a parentless "a" and then looks up "b/c" below it; without the leading
// slash "a" may sit at any depth. If the rest is not found there, the next active object of that
// name is tried.
static GameObject* FindPath(std::string_view path) {
    bool fromRoot = !path.empty() && path.front() == '/';
    if (fromRoot) path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    GameObject* found = nullptr;
    World::Get().ForEachObject([&](GameObject* g) {
        if (found || g->destroying() || !g->activeInHierarchy()) return;
        if (g->name() != first) return;
        if (fromRoot && g->parent()) return;
        if (rest.empty()) {
            found = g;
            return;
        }
        if (Transform* t = g->transform()->Find(rest); t && t->gameObject()->activeInHierarchy())
            found = t->gameObject();
    });
    return found;
}

GameObject* GameObject::Find(std::string_view name) {
    if (name.find('/') != std::string_view::npos) return FindPath(name);
    GameObject* found = nullptr;
    World::Get().ForEachObject([&](GameObject* g) {
        if (!found && !g->destroying_ && g->activeInHierarchy_ && g->name_ == name) found = g;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    World::Get().ForEachObject([&](GameObject* g) {
        if (!found && !g->destroying_ && g->activeInHierarchy_ && g->tag_ == tag) found = g;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::Get().ForEachObject([&](GameObject* g) {
        if (!g->destroying_ && g->activeInHierarchy_ && g->tag_ == tag) out.push_back(g);
    });
    return out;
}

void Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (delay > 0) {
        // The timer keeps a handle, not the pointer: if the object is freed earlier, even with its
        // slot reused, Resolve gives null and nothing happens.
        Handle h = obj->handle();
        World::Get().scheduler().Add(
            [h] {
                if (Object* o = ObjectRegistry::Resolve(h)) Destroy(o, 0);
            },
            delay, -1, {});
        return;
    }
    if (auto* g = dynamic_cast<GameObject*>(obj)) {
        World::Get().MarkForDestroy(g);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        // For any other component the cast gives null, which never equals the object's transform,
        // so only the transform itself is refused.
        if (dynamic_cast<Transform*>(c) == c->gameObject()->transform()) {
            Log::Error("Destroy: a transform cannot be destroyed on its own (\"" + c->name() +
                       "\")");
            return;
        }
        World::Get().MarkForDestroy(c);
    }
}

void DestroyImmediate(Object* obj) {
    if (!obj) return;
    Destroy(obj, 0);
    World::Get().FreeDestroyed();
}

void DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    if (obj->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: \"" + obj->name() + "\"");
        return;
    }
    World& w = World::Get();
    if (obj->scene() == &w.keptScene()) return;
    obj->keptAcrossLoads_ = true;
    if (auto owned = TakeFrom(obj->scene_->roots_, obj))
        w.keptScene().roots_.push_back(std::move(owned));
    // Descendants stay owned by their parents; only their scene pointers need to follow the root.
    obj->SetSceneBelow(&w.keptScene());
}

}  // namespace rm
