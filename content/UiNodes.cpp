/*
 * Creates UI objects from a parent, an anchor point and canvas sizes, and gives them sprites; Node
 * sets its rectangle through Rect.
 */
#include "content/UiNodes.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"

namespace rm::ui_nodes {

RectTransform* Rect(GameObject* g) {
    // The cast is unchecked, so `g` must have been created with a RectTransform, as Node does.
    return static_cast<RectTransform*>(g->transform());
}

GameObject* Node(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* g = GameObject::CreateWith<RectTransform>(name, parent);
    RectTransform* rt = Rect(g);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return g;
}

Image* Picture(GameObject* g, const char* sprite, bool takesTaps) {
    auto* img = g->AddComponent<Image>();
    img->sprite = Resources::LoadSprite(sprite);
    img->raycastTarget = takesTaps;
    return img;
}

}  // namespace rm::ui_nodes
