#include "ui/SceneNodeUtil.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/EventTrigger.h"

namespace rm {

Transform* SceneNodeUtil::FindTheChildNode(GameObject* goParent, std::string_view name) {
    if (!goParent) return nullptr;
    // Breadth at each level before depth, without recursion: a stack of subtrees still to
    // search, each searched "direct children first, then each child in order".
    std::vector<Transform*> pending{goParent->transform()};
    while (!pending.empty()) {
        Transform* node = pending.back();
        pending.pop_back();
        if (Transform* hit = node->Find(name)) return hit;
        // Children pushed in reverse so the first child's subtree is searched first.
        for (int i = node->childCount() - 1; i >= 0; --i)
            pending.push_back(node->GetChild(i));
    }
    return nullptr;
}

void SceneNodeUtil::AddChildNodeToParentNode(Transform* parents, Transform* child) {
    if (!parents || !child) return;
    child->SetParent(parents, false);
    child->SetLocalPosition({0, 0, 0});
    child->SetLocalScale({1, 1, 1});
    child->SetLocalEulerAngles({0, 0, 0});
}

void SceneNodeUtil::AddTriggersListener(GameObject* obj, EventKind eventID,
                                        std::function<void(PointerEventData&)> action) {
    if (!obj) return;
    EventTrigger* trigger = obj->GetComponent<EventTrigger>();
    if (!trigger) trigger = obj->AddComponent<EventTrigger>();
    trigger->Add(eventID, std::move(action));
}

void SceneNodeUtil::RemoveTriggersListener(GameObject* obj, int fromRange, int RemoveCount) {
    EventTrigger* trigger = obj ? obj->GetComponent<EventTrigger>() : nullptr;
    if (!trigger || fromRange < 0 || RemoveCount <= 0) return;
    auto& list = trigger->triggers;
    if (fromRange >= static_cast<int>(list.size())) return;
    int end = std::min(static_cast<int>(list.size()), fromRange + RemoveCount);
    list.erase(list.begin() + fromRange, list.begin() + end);
}

}  // namespace rm
