/*
 * Turns a sprite and its object's transform into four world corners, which serve both the bounds
 * query and drawing. Drawing projects them through the camera to target pixels, drops a sprite
 * that misses the target, and hands the rest to the material painter. The corners are worked out
 * anew on each call.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialPainter.h"
#include "engine/time/Time.h"

namespace rm {

bool SpriteRenderer::WorldCorners(Vec3 out[4]) const {
    if (!sprite) return false;
    Vec2 size = sprite->worldSize();
    // A flip mirrors the pivot too, so the object's position stays the mirror line: pivot 0.2 on
    // width 10 spans -2 to 8, flipped -8 to 2.
    float px = flipX ? 1 - sprite->pivot.x : sprite->pivot.x;
    float py = flipY ? 1 - sprite->pivot.y : sprite->pivot.y;
    float x0 = -px * size.x, x1 = (1 - px) * size.x;
    float y0 = -py * size.y, y1 = (1 - py) * size.y;
    const Mat4& m = transform()->localToWorldMatrix();
    out[0] = m.MultiplyPoint({x0, y0, 0});
    out[1] = m.MultiplyPoint({x1, y0, 0});
    out[2] = m.MultiplyPoint({x1, y1, 0});
    out[3] = m.MultiplyPoint({x0, y1, 0});
    return true;
}

Rect SpriteRenderer::bounds() const {
    Vec3 c[4];
    if (!WorldCorners(c)) {
        Vec3 p = transform()->position();
        return {p.x, p.y, 0, 0};
    }
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Rotation can make any corner the outermost, so all four are compared.
    for (const Vec3& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::Draw(RenderDevice& device, const Camera& camera) {
    if (color.a <= 0) return;
    Vec3 c[4];
    if (!WorldCorners(c)) return;
    SpriteQuad q;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = camera.WorldToPixel(c[i]);
        minX = std::min(minX, q.corners[i].x);
        maxX = std::max(maxX, q.corners[i].x);
        minY = std::min(minY, q.corners[i].y);
        maxY = std::max(maxY, q.corners[i].y);
    }
    // Off the target entirely: nothing to draw.
    if (maxX < 0 || maxY < 0 || minX > static_cast<float>(camera.targetWidth()) ||
        minY > static_cast<float>(camera.targetHeight()))
        return;
    // A flip shifts the corners but keeps their order, so the flags must travel with the quad for
    // the image to be mirrored.
    q.flipX = flipX;
    q.flipY = flipY;
    MaterialPainter::Draw(device, sprite.get(), q, color, material.get(), Time::time());
}

}  // namespace rm
