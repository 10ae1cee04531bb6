/*
 * Hands one material to the images under an object, so a setter call shows on them together.
 */
#include "engine/ui/UIColorEffect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace rm {

void UIColorEffect::SetGreyScale(float amount) {
    material_->SetFloat("_Amount", amount);
}

void UIColorEffect::SetSubtract(float amount) {
    material_->SetFloat("_Subtract", amount);
}

void UIColorEffect::Apply(bool on) {
    if (!gameObject()) return;
    for (Image* img : gameObject()->GetComponentsInChildren<Image>(true)) {
        // Switching off clears only images that still hold this effect's material; one given
        // another since keeps it.
        if (on)
            img->material = material_;
        else if (img->material == material_)
            img->material = nullptr;
    }
}

}  // namespace rm
