/*
 * Fills a new material with its kind's default parameters, and stores and looks up named floats
 * and colours. The kind is fixed at construction and the defaults go into the same maps that the
 * setters write to, so the getters need no rules per kind. Values are kept as given, apart from
 * floats that are not finite; bringing them into range is left to the code that draws.
 */
#include "engine/render/Material.h"

#include <cmath>

#include "engine/io/Log.h"

namespace rm {

Material::Material(MaterialKind kind) : kind_(kind) {
    switch (kind) {
        case MaterialKind::Default:
            break;
        case MaterialKind::GreyScale:
            floats_["_Amount"] = 1;
            break;
        case MaterialKind::GreySubtract:
            floats_["_Amount"] = 1;
            floats_["_Subtract"] = 0.25f;
            break;
        case MaterialKind::Shine:
            floats_["_ShineLocation"] = 0.5f;
            floats_["_ShineWidth"] = 0.12f;
            floats_["_ShineAngle"] = 30;
            floats_["_ShineSpeed"] = 0;
            colors_["_ShineColor"] = Color(1, 1, 0.9f, 0.85f);
            break;
        case MaterialKind::Dissolve:
            floats_["_Distortion"] = 0;
            floats_["_EdgeWidth"] = 0.06f;
            colors_["_EdgeColor"] = Color::Hex(0xffb347);
            break;
        case MaterialKind::Lightning:
            floats_["_Intensity"] = 1;
            floats_["_Speed"] = 8;
            floats_["_Seed"] = 0;
            colors_["_Color"] = Color::Hex(0x9fd8ff);
            break;
        case MaterialKind::GradientTint:
            floats_["_Axis"] = 0;
            floats_["_Offset"] = 0;
            colors_["_Color1"] = Color::White();
            colors_["_Color2"] = Color(1, 1, 1, 0);
            break;
    }
}

void Material::SetFloat(std::string_view name, float value) {
    // A NaN or infinity never enters the map, so a name not yet set stays absent and GetFloat
    // still returns its fallback. The member is called as this->name() because the parameter hides
    // it.
    if (!std::isfinite(value)) {
        Log::Warning("Material " + std::string(this->name()) + ": " + std::string(name) +
                     " must be a finite number; kept the old value");
        return;
    }
    floats_[std::string(name)] = value;
}

// The fallback counts only when neither the constructor nor a setter stored the name.
float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : fallback;
}

// True for the constructor's defaults too, not just for values set later.
bool Material::HasFloat(std::string_view name) const {
    return floats_.find(name) != floats_.end();
}

void Material::SetColor(std::string_view name, Color value) {
    colors_[std::string(name)] = value;
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    auto it = colors_.find(name);
    return it != colors_.end() ? it->second : fallback;
}

}  // namespace rm
