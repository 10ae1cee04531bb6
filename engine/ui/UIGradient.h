#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace rm {

// A two-colour gradient tint over the graphic of its object (an image): the tint goes
// from color1 to color2 along the axis, and the offset (-1..1) slides the ramp along it.
// At offset -1 the graphic is all color2, at +1 all color1, at 0 the ramp spans it. Both
// colours start opaque white, so a fresh gradient changes nothing.
class UIGradient : public Component {
  public:
    enum class Direction { Horizontal, Vertical };

    void SetDirection(Direction d);
    Direction direction() const { return direction_; }
    void SetColor1(Color c);
    Color color1() const { return color1_; }
    void SetColor2(Color c);
    Color color2() const { return color2_; }
    void SetOffset(float offset);
    float offset() const { return offset_; }

    // The material drawn through (on the object's graphic once the component is awake).
    const MaterialPtr& material() const { return material_; }

    void Awake() override;

  private:
    MaterialPtr material_ = Material::Create(MaterialKind::GradientTint);
    Direction direction_ = Direction::Horizontal;
    Color color1_ = Color::White(), color2_ = Color::White();
    float offset_ = 0;
};

}  // namespace rm
