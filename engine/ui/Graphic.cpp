/*
 * Supplies what drawn UI elements share: the tinted colour, and a rect transform and canvas looked
 * up afresh on each call, so reparenting leaves nothing stale.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace rm {

Color Graphic::drawColor() const {
    return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
            color.a * stateTint_.a};
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

bool Graphic::Raycast(Vec2 worldPoint) const {
    RectTransform* rt = rectTransform();
    // Without a rect transform no point hits.
    return rt && rt->ContainsWorldPoint(worldPoint);
}

}  // namespace rm
