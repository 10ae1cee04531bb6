#pragma once

#include "engine/core/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace rm {

// A sprite (or, without one, a plain colour rectangle) stretched over its rect.
class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };

    SpritePtr sprite;
    // Fit the sprite inside the rect without stretching it.
    bool preserveAspect = false;
    // Fills the rect with the sprite at its own proportions, cropping what overflows; the
    // point of the sprite that stays in view (0..1 from its bottom-left) is `coverPivot`, so
    // a background can keep its ground and lose sky. Not with preserveAspect.
    bool cover = false;
    Vec2 coverPivot{0.5f, 0.5f};
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // 0: fill from the left (bottom); 1: from the right (top).
    int fillOrigin = 0;
    float fillAmount = 1;

    // Sizes the rect to the sprite's size in design pixels (1 canvas unit = 1 design px).
    void SetNativeSize();

    // The part of the rect (local space) that the sprite covers, and the matching part of
    // the sprite as fractions of its source rectangle.
    Rect DrawRect(Rect* uvOut = nullptr) const;

    void DrawUI(const UIDrawContext& ctx) override;
};

}  // namespace rm
