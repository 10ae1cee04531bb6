/*
 * Decides which object receives an event and calls its handlers. HasHandler is the one test behind
 * the rest: FindHandler repeats it from an object up to its root, Execute uses it as a gate for a
 * single object, and ExecuteHierarchy joins the two.
 */
#include "engine/input/EventRouting.h"

#include "engine/core/GameObject.h"
#include "engine/input/IEventHandler.h"
#include "engine/input/PointerEventData.h"

namespace rm {

bool EventRouting::HasHandler(const GameObject* g, EventKind kind) {
    if (!g || g->destroying() || !g->activeInHierarchy()) return false;
    for (const auto& c : g->components()) {
        auto* h = dynamic_cast<IEventHandler*>(c.get());
        if (h && c->isActiveAndEnabled() && h->HandlesEvent(kind)) return true;
    }
    return false;
}

GameObject* EventRouting::FindHandler(GameObject* g, EventKind kind) {
    for (; g; g = g->parent())
        if (HasHandler(g, kind)) return g;
    return nullptr;
}

bool EventRouting::Execute(GameObject* g, EventKind kind, PointerEventData& data) {
    if (!HasHandler(g, kind)) return false;
    // Collect first: a handler may add or remove components or destroy the object.
    std::vector<Ref<Component>> targets;
    for (const auto& c : g->components())
        if (dynamic_cast<IEventHandler*>(c.get())) targets.emplace_back(c.get());
    // Each target is tested again just before its call, because an earlier handler may have
    // disabled or destroyed it, or changed which kinds it handles.
    for (auto& r : targets) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<IEventHandler*>(c);
        if (h->HandlesEvent(kind)) h->OnEvent(kind, data);
    }
    return true;
}

GameObject* EventRouting::ExecuteHierarchy(GameObject* g, EventKind kind, PointerEventData& data) {
    GameObject* target = FindHandler(g, kind);
    if (target) Execute(target, kind, data);
    return target;
}

}  // namespace rm
