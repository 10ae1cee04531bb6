/*
 * Measures and draws a label. DrawUI turns the font size into whole device pixels, gets the lines
 * for that size from LinesFor, places the block in canvas units and draws at most one textured
 * quad per line and pass, the fill last. LinesFor keeps the last wrap in layout_, while drawn_
 * remembers what a changesOften label last showed so that its cached runs can be released.
 * PreferredSize wraps afresh at the unscaled font size and touches neither.
 */
#include "engine/ui/Text.h"

#include <SDL_ttf.h>

#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/io/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/GlyphRunCache.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIDrawContext.h"

namespace rm {

namespace {
// The returned function holds the bare font pointer, so it must not outlive the font.
TextLayout::Measure MeasureWith(TTF_Font* f) {
    return [f](std::string_view s) {
        if (s.empty()) return 0;
        int w = 0, h = 0;
        // TTF_SizeUTF8 needs a terminated string, which a string_view does not promise, hence the
        // copy. A failed measurement counts as width 0.
        std::string str(s);
        if (TTF_SizeUTF8(f, str.c_str(), &w, &h) != 0) return 0;
        return w;
    };
}
}  // namespace

Vec2 Text::PreferredSize() const {
    int px = std::max(1, static_cast<int>(std::lround(fontSize)));
    TTF_Font* f = FontLibrary::Get(font, px);
    if (!f) return {0, 0};
    RectTransform* rt = rectTransform();
    int maxW = wrap && rt ? static_cast<int>(rt->rect().width) : 0;
    auto measure = MeasureWith(f);
    auto lines = TextLayout::Wrap(text, maxW, measure);
    int widest = 0;
    for (const auto& l : lines)
        widest = std::max(widest, measure(l));
    float lineH = TTF_FontLineSkip(f) * lineSpacing;
    // Wrap returns at least one line even for empty text, so an empty label still has the height
    // of one line.
    return {static_cast<float>(widest), lineH * lines.size()};
}

// The reference points into layout_ and holds until the next call that wraps again. Line spacing
// and alignment are not compared because they do not change where lines break.
const std::vector<std::string>& Text::LinesFor(TTF_Font* f, const std::string& file, int px,
                                               int maxWidth) {
    Layout& l = layout_;
    if (l.px != px || l.maxWidth != maxWidth || l.text != text || l.font != file) {
        l.lines = TextLayout::Wrap(text, maxWidth, MeasureWith(f));
        l.text = text;
        l.font = file;
        l.px = px;
        l.maxWidth = maxWidth;
    }
    return l.lines;
}

void Text::DrawUI(const UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || !ctx.device || text.empty()) return;
    Color c = drawColor();
    if (c.a <= 0) return;
    GlyphRunCache& cache = GlyphRunCache::Get();
    // Device pixels per canvas unit of this rect.
    float dpu = ctx.PixelsPerUnit() * std::fabs(rt->lossyScale().x);
    // Sizes are divided by dpu further down, so a rect scaled to nothing must leave here.
    if (dpu <= 0) return;
    int px = static_cast<int>(std::lround(fontSize * dpu));
    if (px <= 0) return;
    const std::string& file = font.empty() ? FontLibrary::DefaultFontPath() : font;
    TTF_Font* f = FontLibrary::Get(file, px);
    if (!f) return;

    Rect r = rt->rect();
    // The limit is in device pixels like the font: a width of 300 units at dpu 1.5 gives 450. Zero
    // turns wrapping off.
    int maxW = wrap ? static_cast<int>(std::floor(r.width * dpu + 0.5f)) : 0;
    const std::vector<std::string>& lines = LinesFor(f, file, px, maxW);
    if (changesOften) {
        // Release needs the old font, size and line, so this runs before drawn_ is overwritten.
        if (drawn_.lines != lines || drawn_.font != file || drawn_.px != px)
            for (const std::string& old : drawn_.lines)
                cache.Release(*ctx.device, drawn_.font, drawn_.px, old);
        drawn_ = layout_;
    }
    float lineH = TTF_FontLineSkip(f) * lineSpacing / dpu;  // canvas units
    float blockH = lineH * lines.size();
    // Fraction 0 puts the block at the top edge and 1 at the bottom. A block of 140 in a rect of
    // 100 at 0.5 starts 20 above the top and overflows equally below.
    float top = r.yMax() - (r.height - blockH) * VerticalFraction(alignment);
    float hx = HorizontalFraction(alignment);

    const Mat4& m = rt->localToWorldMatrix();
    // Axis-aligned text lands on whole device pixels, which keeps the glyphs sharp.
    bool snap = ctx.bx == 0 && ctx.ay == 0 && m.m[1][0] == 0 && m.m[0][1] == 0;
    // Passes drawn under the fill, offsets in device pixels: the shadow, then the rim as
    // copies round a circle (twelve keep a thick rim round without gaps at this size).
    struct Pass {
        Vec2 offset;
        Color color;
    };
    std::vector<Pass> passes;
    auto faded = [&](Color k) {
        k.a *= c.a;
        return k;
    };
    float rim = outline * dpu;
    if (shadowColor.a > 0 && (shadow.x != 0 || shadow.y != 0)) {
        // Subtracting the mapped origin removes cx and cy, leaving a pure offset.
        Vec2 d = ctx.ToDevice(m.MultiplyVector({shadow.x, shadow.y, 0})) - ctx.ToDevice({0, 0, 0});
        passes.push_back({d, faded(shadowColor)});
        if (rim > 0)
            for (int k = 0; k < 12; ++k) {
                // Steps of 30 degrees: k = 3 gives 90 degrees, an offset of about (0, rim).
                float a = static_cast<float>(k) * 0.5235988f;
                passes.push_back(
                    {{d.x + rim * std::cos(a), d.y + rim * std::sin(a)}, faded(shadowColor)});
            }
    }
    if (rim > 0)
        for (int k = 0; k < 12; ++k) {
            float a = static_cast<float>(k) * 0.5235988f;
            passes.push_back({{rim * std::cos(a), rim * std::sin(a)}, faded(outlineColor)});
        }
    passes.push_back({{0, 0}, c});

    // Passes are the outer loop so that the rim or shadow of one line cannot cover the fill of its
    // neighbour.
    for (const Pass& pass : passes) {
        if (pass.color.a <= 0) continue;
        for (size_t i = 0; i < lines.size(); ++i) {
            const GlyphRunCache::Run* run = cache.Find(*ctx.device, f, file, px, lines[i]);
            if (!run) continue;
            float w = run->width / dpu, h = run->height / dpu;
            float x = r.xMin() + (r.width - w) * hx;
            float yTop = top - lineH * i;
            Vec2 tl = ctx.ToDevice(m.MultiplyPoint({x, yTop, 0}));
            Vec2 corners[4];
            if (snap) {
                // Rounding comes after the pass offset is added, so shadow and rim copies land on
                // whole pixels too.
                tl = {std::round(tl.x + pass.offset.x), std::round(tl.y + pass.offset.y)};
                float dw = static_cast<float>(run->width), dh = static_cast<float>(run->height);
                corners[0] = {tl.x, tl.y + dh};
                corners[1] = {tl.x + dw, tl.y + dh};
                corners[2] = {tl.x + dw, tl.y};
                corners[3] = tl;
            } else {
                // Each corner is mapped on its own, so the quad follows any rotation or skew.
                corners[0] = ctx.ToDevice(m.MultiplyPoint({x, yTop - h, 0})) + pass.offset;
                corners[1] = ctx.ToDevice(m.MultiplyPoint({x + w, yTop - h, 0})) + pass.offset;
                corners[2] = ctx.ToDevice(m.MultiplyPoint({x + w, yTop, 0})) + pass.offset;
                corners[3] = tl + pass.offset;
            }
            ctx.device->DrawQuad(run->texture.get(), corners, 0, 0, static_cast<float>(run->width),
                                 static_cast<float>(run->height), pass.color);
        }
    }
}

}  // namespace rm
