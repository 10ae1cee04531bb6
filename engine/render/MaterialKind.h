#pragma once

namespace rm {

// The effects a material can apply; see Material for their parameters.
enum class MaterialKind {
    Default,
    GreyScale,
    GreySubtract,
    Shine,
    Dissolve,
    Lightning,
    GradientTint,
};

const char* MaterialKindName(MaterialKind kind);

}  // namespace rm
