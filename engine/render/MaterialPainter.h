#pragma once

#include "engine/core/Math.h"
#include "engine/render/SpriteQuad.h"

namespace rm {

class Material;
class RenderDevice;
struct Sprite;

// Draws a sprite through a material: the effects of every material kind (see Material),
// made of SDL_RenderGeometry calls and pixel variants cached in the device's EffectCache.
// SpriteRenderer and the UI's Image both draw through here.
class MaterialPainter {
  public:
    // `sprite` may be null: a plain quad of the tint colour (pixel effects then apply to
    // the colour; dissolve draws it unchanged). `material` null means Default. `time` is
    // the clock of moving effects (game seconds).
    static void Draw(RenderDevice& device, const Sprite* sprite, const SpriteQuad& quad, Color tint,
                     const Material* material, double time);
};

}  // namespace rm
