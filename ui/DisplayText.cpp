#include "ui/DisplayText.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/RectTransform.h"
#include "engine/render/MaterialPainter.h"
#include "engine/render/SpriteQuad.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UIDrawContext.h"

namespace rm {

namespace {
// The ribbon's pieces are 160 (an end) and 40 (the middle) by 220; the band runs from 24 to
// 176 of that height and starts 70 into an end, whose round corner ends at 98.
constexpr float kPieceH = 220, kEndW = 160, kBandInset = 98;
// The ribbon is this many font sizes tall; the text keeps this much band either side.
constexpr float kPlateH = 1.55f, kPad = 0.35f;

struct Look {
    Color fill, rim, shadow, plate;
};
Look LookOf(DisplayText::Style s) {
    const Color ink(0.18f, 0.13f, 0.19f, 1);
    const Color shade(0.18f, 0.13f, 0.19f, 0.55f);
    switch (s) {
        case DisplayText::Style::Title:
            return {Color(1.0f, 0.87f, 0.30f, 1), ink, shade, Color(0.91f, 0.36f, 0.30f, 1)};
        case DisplayText::Style::Clear:
            return {Color(1.0f, 0.97f, 0.80f, 1), ink, shade, Color(1.0f, 0.66f, 0.16f, 1)};
        case DisplayText::Style::Failed:
            return {Color(1, 1, 1, 1), ink, shade, Color(0.47f, 0.52f, 0.68f, 1)};
        case DisplayText::Style::Caption:
        default:
            return {Color(1, 1, 1, 1), ink, shade, Color(0.33f, 0.70f, 0.85f, 1)};
    }
}
}  // namespace

void DisplayText::SetStyle(Style s) {
    style_ = s;
    Look l = LookOf(s);
    color = l.fill;
    outlineColor = l.rim;
    shadowColor = l.shadow;
    plateColor = l.plate;
    outline = std::max(4.0f, fontSize * 0.07f);
    shadow = {0, -fontSize * 0.06f};
}

Rect DisplayText::PlateRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    const float h = fontSize * kPlateH;
    const float k = h / kPieceH;
    float w = PreferredSize().x + 2 * fontSize * kPad + 2 * kBandInset * k;
    w = std::max(w, 2 * kEndW * k);
    float cx = r.xMin() + r.width * HorizontalFraction(alignment) +
               (0.5f - HorizontalFraction(alignment)) * w;
    float cy = r.yMin() + r.height * (1 - VerticalFraction(alignment)) +
               (VerticalFraction(alignment) - 0.5f) * h;
    return {cx - w / 2, cy - h / 2, w, h};
}

void DisplayText::DrawPiece(const UIDrawContext& ctx, const Sprite* s, float x0, float x1, Rect r,
                            Color tint) const {
    const Mat4& m = rectTransform()->localToWorldMatrix();
    SpriteQuad q;
    // x0 > x1 draws the piece mirrored: its left edge lands on x0.
    q.corners[0] = ctx.ToDevice(m.MultiplyPoint({x0, r.yMin(), 0}));
    q.corners[1] = ctx.ToDevice(m.MultiplyPoint({x1, r.yMin(), 0}));
    q.corners[2] = ctx.ToDevice(m.MultiplyPoint({x1, r.yMax(), 0}));
    q.corners[3] = ctx.ToDevice(m.MultiplyPoint({x0, r.yMax(), 0}));
    MaterialPainter::Draw(*ctx.device, s, q, tint, nullptr, Time::time());
}

void DisplayText::DrawUI(const UIDrawContext& ctx) {
    if (plate && !text.empty() && ctx.device && rectTransform()) {
        if (!end_) end_ = Resources::LoadSprite("icons/ui_plateEnd");
        if (!mid_) mid_ = Resources::LoadSprite("icons/ui_plateMid");
        Color tint = plateColor;
        tint.a *= drawColor().a;
        if (tint.a > 0 && end_ && mid_ && end_->texture && mid_->texture) {
            Rect p = PlateRect();
            const float e = kEndW * p.height / kPieceH;
            DrawPiece(ctx, mid_.get(), p.xMin() + e - 1, p.xMax() - e + 1, p, tint);
            DrawPiece(ctx, end_.get(), p.xMin(), p.xMin() + e, p, tint);
            DrawPiece(ctx, end_.get(), p.xMax(), p.xMax() - e, p, tint);
        }
    }
    Text::DrawUI(ctx);
}

void DisplayText::PopIn(Transform* t, float duration) {
    if (!t) return;
    // Always to full size, so a pop that starts before the last one ended lands the same.
    t->SetLocalScale({0.3f, 0.3f, 1});
    DOScale(t, 1.0f, duration).SetEase(Ease::OutBack);
}

}  // namespace rm
