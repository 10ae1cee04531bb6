#pragma once

#include "engine/core/Math.h"

namespace rm {

class GameObject;
class Image;
class RectTransform;
class Transform;

// Small builders shared by the form templates: UI objects in canvas units.
namespace ui_nodes {

RectTransform* Rect(GameObject* g);
// A UI object anchored at one point of its parent, at `pos` from it, of `size`.
GameObject* Node(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size);
// An image of `sprite` on `g`, taking taps or letting them through.
Image* Picture(GameObject* g, const char* sprite, bool takesTaps);

}  // namespace ui_nodes
}  // namespace rm
