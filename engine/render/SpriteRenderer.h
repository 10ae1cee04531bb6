#pragma once

#include "engine/core/IColored.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace rm {

// Draws a sprite in the world at its object's transform: the sprite's native size in world
// units (size / pixelsPerUnit) scaled by the transform, placed by its pivot at the object's
// position, rotated with it, tinted by `color`, through `material` (null: Default).
// Flipping mirrors the sprite about the object's position, as if its x (or y) scale were
// negated.
class SpriteRenderer : public Renderer, public IColored {
  public:
    SpritePtr sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    MaterialPtr material;

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }

    // The sprite's corners in world space: bottom-left, bottom-right, top-right, top-left
    // (as drawn, flips included). False with no sprite.
    bool WorldCorners(Vec3 out[4]) const;
    // The world-space box around the drawn sprite; empty at the object's position with no
    // sprite.
    Rect bounds() const;

    void Draw(RenderDevice& device, const Camera& camera) override;
};

}  // namespace rm
