/*
 * Keeps the gradient's settings both in fields and in one material, so the setters work before or
 * after Awake hands that material to the graphic.
 */
#include "engine/ui/UIGradient.h"

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/ui/Graphic.h"

namespace rm {

void UIGradient::Awake() {
    // Covers settings no setter has touched, whose defaults exist only in the fields until now.
    material_->SetColor("_Color1", color1_);
    material_->SetColor("_Color2", color2_);
    material_->SetFloat("_Axis", direction_ == Direction::Vertical ? 1.0f : 0.0f);
    material_->SetFloat("_Offset", offset_);
    if (auto* g = GetComponent<Graphic>())
        g->material = material_;
    else
        Log::Warning("UIGradient on \"" + name() + "\" finds no graphic to tint");
}

void UIGradient::SetDirection(Direction d) {
    direction_ = d;
    material_->SetFloat("_Axis", d == Direction::Vertical ? 1.0f : 0.0f);
}

void UIGradient::SetColor1(Color c) {
    color1_ = c;
    material_->SetColor("_Color1", c);
}

void UIGradient::SetColor2(Color c) {
    color2_ = c;
    material_->SetColor("_Color2", c);
}

void UIGradient::SetOffset(float offset) {
    offset_ = offset;
    material_->SetFloat("_Offset", offset);
}

}  // namespace rm
