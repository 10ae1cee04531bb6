/*
 * Builds effect materials: each method gets one kind from Material::Create, sets its float
 * properties and returns it without keeping a reference.
 */
#include "fx/SpriteEffects.h"

#include <algorithm>

namespace rm {

MaterialPtr SpriteEffects::ShinyFX() {
    auto m = Material::Create(MaterialKind::Shine);
    m->SetFloat("_ShineWidth", 0.12f);
    m->SetFloat("_ShineAngle", 60);
    m->SetFloat("_ShineSpeed", 0.5f);
    return m;
}

MaterialPtr SpriteEffects::LightingFX(float first, float second) {
    // The first parameter counts bolt changes a second; the second is the brightness.
    auto m = Material::Create(MaterialKind::Lightning);
    m->SetFloat("_Speed", first);
    // A brightness of 1.5 is held to 1; the speed is passed on as given.
    m->SetFloat("_Intensity", std::clamp(second, 0.0f, 1.0f));
    return m;
}

MaterialPtr SpriteEffects::Gray() {
    auto m = Material::Create(MaterialKind::GreyScale);
    m->SetFloat("_Amount", 1);
    return m;
}

MaterialPtr SpriteEffects::DissolveMat() {
    auto m = Material::Create(MaterialKind::Dissolve);
    // ValueChange starts from 0 too and raises this by 0.01 every 0.02 s.
    m->SetFloat("_Distortion", 0);
    return m;
}

}  // namespace rm
