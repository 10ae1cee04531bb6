#pragma once

#include <functional>
#include <string_view>

#include "engine/input/EventKind.h"
#include "engine/input/PointerEventData.h"

namespace rm {

class GameObject;
class Transform;

// Finding nodes at any depth and wiring tap handlers onto scene objects.
class SceneNodeUtil {
  public:
    // Direct children first (a name with '/' is followed as a relative path), then each
    // child's subtree in order: the first child's whole subtree before the second child's.
    static Transform* FindTheChildNode(GameObject* goParent, std::string_view chiildName);
    // Makes `child` a child of `parents` with local position, rotation 0 and scale 1.
    static void AddChildNodeToParentNode(Transform* parents, Transform* child);
    // Appends an entry of `eventID` to the object's event trigger list (adding the list).
    static void AddTriggersListener(GameObject* obj, EventKind eventID,
                                    std::function<void(PointerEventData&)> action);
    // Removes `RemoveCount` entries from index `fromRange`; nothing without a list.
    static void RemoveTriggersListener(GameObject* obj, int fromRange, int RemoveCount);
};

}  // namespace rm
