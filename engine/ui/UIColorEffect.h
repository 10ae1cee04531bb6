#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace rm {

// A colour effect over every image of its object and its children: grey scale ("_Amount",
// 0..1) followed by a subtractive darkening ("_Subtract", 0..1), the look of a button that
// cannot be pressed. Enabling the component applies it, disabling it gives the images
// their plain look back.
class UIColorEffect : public Component {
  public:
    void SetGreyScale(float amount);
    void SetSubtract(float amount);
    const MaterialPtr& material() const { return material_; }

    void OnEnable() override { Apply(true); }
    void OnDisable() override { Apply(false); }

  private:
    void Apply(bool on);
    MaterialPtr material_ = Material::Create(MaterialKind::GreySubtract);
};

}  // namespace rm
