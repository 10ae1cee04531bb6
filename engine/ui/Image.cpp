/*
 * Places a sprite in its rect and hands the result to the material painter as a textured quad.
 * DrawUI asks DrawRect for a local rectangle and matching sprite fractions, then carries the
 * corners through the world matrix and the canvas's device mapping. Both are worked out afresh on
 * each draw, so changes to the fields or the rect show at the next one.
 */
#include "engine/ui/Image.h"

#include "engine/core/RectTransform.h"
#include "engine/io/Log.h"
#include "engine/render/MaterialPainter.h"
#include "engine/render/SpriteQuad.h"
#include "engine/time/Time.h"
#include "engine/ui/UIDrawContext.h"

namespace rm {

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt) {
        Log::Warning("Image::SetNativeSize: \"" + name() + "\" has no rect transform");
        return;
    }
    // Without a sprite the rect keeps its current size.
    if (!sprite) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->size.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->size.y);
}

Rect Image::DrawRect(Rect* uvOut) const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    Rect uv{0, 0, 1, 1};
    if (preserveAspect && sprite && sprite->size.x > 0 && sprite->size.y > 0 && r.width > 0 &&
        r.height > 0) {
        float spriteRatio = sprite->size.x / sprite->size.y;
        float rectRatio = r.width / r.height;
        Vec2 pivot = rt->pivot();
        // A 200x100 sprite in a 100x100 rect has ratio 2 against 1, so the height becomes 50; a
        // pivot.y of 0.5 then lifts the rect by 25 to centre it.
        if (spriteRatio > rectRatio) {
            float h = r.width / spriteRatio;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            float w = r.height * spriteRatio;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }
    if (cover && !preserveAspect && sprite && sprite->size.x > 0 && sprite->size.y > 0 &&
        r.width > 0 && r.height > 0) {
        float spriteRatio = sprite->size.x / sprite->size.y;
        float rectRatio = r.width / r.height;
        // Here the rect stays whole and the uv shrinks: ratio 2 against 1 gives uv.width 0.5, and
        // a coverPivot.x of 0.5 starts it at 0.25.
        if (spriteRatio > rectRatio) {
            uv.width = rectRatio / spriteRatio;
            uv.x = (1 - uv.width) * Clamp01(coverPivot.x);
        } else {
            uv.height = spriteRatio / rectRatio;
            uv.y = (1 - uv.height) * Clamp01(coverPivot.y);
        }
    }
    if (type == Type::Filled) {
        float f = Clamp01(fillAmount);
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 1) {
                // The shift needs the full width, so it comes before the scaling below: at width
                // 100 and f 0.25, x moves by 75 and the width becomes 25.
                r.x += r.width * (1 - f);
                uv.x = 1 - f;
            }
            r.width *= f;
            uv.width = f;
        } else {
            if (fillOrigin == 1) {
                r.y += r.height * (1 - f);
                uv.y = 1 - f;
            }
            r.height *= f;
            uv.height = f;
        }
    }
    if (uvOut) *uvOut = uv;
    return r;
}

void Image::DrawUI(const UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || !ctx.device) return;
    Color c = drawColor();
    if (c.a <= 0) return;
    Rect uv;
    Rect r = DrawRect(&uv);
    if (r.width <= 0 || r.height <= 0) return;
    const Mat4& m = rt->localToWorldMatrix();
    SpriteQuad quad;
    // Bottom-left, bottom-right, top-right, top-left, as the device wants them.
    quad.corners[0] = ctx.ToDevice(m.MultiplyPoint({r.xMin(), r.yMin(), 0}));
    quad.corners[1] = ctx.ToDevice(m.MultiplyPoint({r.xMax(), r.yMin(), 0}));
    quad.corners[2] = ctx.ToDevice(m.MultiplyPoint({r.xMax(), r.yMax(), 0}));
    quad.corners[3] = ctx.ToDevice(m.MultiplyPoint({r.xMin(), r.yMax(), 0}));
    quad.uv = uv;
    // A sprite without a texture is painted as if there were none, though DrawRect still uses its
    // size.
    const Sprite* s = sprite && sprite->texture ? sprite.get() : nullptr;
    MaterialPainter::Draw(*ctx.device, s, quad, c, material.get(), Time::time());
}

}  // namespace rm
