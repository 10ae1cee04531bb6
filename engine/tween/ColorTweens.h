#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace rm {

class IColored;

// Tweens of a tint (sprites, images, texts). The coloured component is their target; they
// end quietly when it is freed.
Tween DOColor(IColored* target, Color end, float duration);
// Alpha only; the other channels stay free for other tweens.
Tween DOFade(IColored* target, float endAlpha, float duration);

}  // namespace rm
