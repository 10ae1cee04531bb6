/*
 * Maps each effect kind to its text name, which Material uses in its log messages.
 */
#include "engine/render/MaterialKind.h"

namespace rm {

const char* MaterialKindName(MaterialKind kind) {
    switch (kind) {
        case MaterialKind::Default:
            return "Default";
        case MaterialKind::GreyScale:
            return "GreyScale";
        case MaterialKind::GreySubtract:
            return "GreySubtract";
        case MaterialKind::Shine:
            return "Shine";
        case MaterialKind::Dissolve:
            return "Dissolve";
        case MaterialKind::Lightning:
            return "Lightning";
        case MaterialKind::GradientTint:
            return "GradientTint";
    }
    // Reached only by a value outside the enumerators, for example one cast from an integer, so
    // callers never get null.
    return "?";
}

}  // namespace rm
