#pragma once

#include "engine/core/Component.h"
#include "engine/core/IColored.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace rm {

class Canvas;
class RectTransform;
struct UIDrawContext;

// Base of everything a canvas draws (images, texts). It has a colour, can take pointer
// raycasts, and carries a state tint that a selectable (a button) sets for its pressed and
// disabled looks, separate from the colour so colour tweens and the looks do not fight.
class Graphic : public Component, public IColored {
  public:
    Color color = Color::White();
    // Takes presses; a full-screen graphic with this set blocks everything behind it,
    // even at alpha 0.
    bool raycastTarget = true;
    // The effect the graphic is drawn through (null: plain). Images honour every kind;
    // texts are drawn plain.
    MaterialPtr material;

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }
    // The colour drawn: colour times state tint.
    Color drawColor() const;

    // Null when the object has a plain transform.
    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;

    // Whether a point of the canvas's world space hits this graphic.
    virtual bool Raycast(Vec2 worldPoint) const;
    virtual void DrawUI(const UIDrawContext& ctx) = 0;

  private:
    Color stateTint_ = Color::White();
};

}  // namespace rm
