/*
 * Draws one sprite quad in the manner of its material's kind, using nothing but textured
 * triangles. Draw works out a QuadMap once, then hands it to the routine for the kind. Grey and
 * dissolve swap the texture for a pixel variant from the device's EffectCache, with their
 * parameters rounded to steps so that a variant can be reused. Shine and lightning draw the plain
 * sprite first and then add light over it, so their order of calls matters. Gradient puts its ramp
 * into vertex colours, or into one-pixel strips on the software renderer. Where a variant cannot
 * be had, the routines go on without it.
 */
#include "engine/render/MaterialPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/EffectCache.h"
#include "engine/render/Material.h"
#include "engine/render/PixelEffects.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"

namespace rm {

namespace {

// Effect numbers in the EffectCache key.
enum Effect { kGrey = 1, kDissolve = 2, kMask = 3 };

// An amount is rounded to one of 33 values, 0 to 32, so 0.5 becomes step 16.
constexpr int kGreySteps = 32;
// The subtract step runs from 0 to 63, hence the divisor of kSubtractSteps - 1: a full subtract of
// 1 gives 63 / 63. The 64 itself is the stride that packs both grey steps into one cache key.
constexpr int kSubtractSteps = 64;
// Steps 0 and 64 need no variant (whole and gone), so a dissolve makes at most 63 textures per
// source.
constexpr int kDissolveSteps = 64;

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Maps fractions of the quad (fx, fy from its bottom-left) to target pixels and texture
// coordinates. The quad is affine (a parallelogram), so linear maps are exact.
struct QuadMap {
    // The bottom-left corner and the edges from it to the bottom-right and the top-left corner, in
    // target pixels.
    Vec2 o, ex, ey;
    // The defaults span the whole texture, with v running from 1 down to 0 because fy runs up
    // while texture rows run down.
    float u0 = 0, u1 = 1, v0 = 1, v1 = 0;

    Vec2 Pos(float fx, float fy) const { return o + ex * fx + ey * fy; }
    Vec2 UV(float fx, float fy) const { return {Lerp(u0, u1, fx), Lerp(v0, v1, fy)}; }
    Vertex At(float fx, float fy, Color c) const { return {Pos(fx, fy), c, UV(fx, fy)}; }
    float width() const { return ex.Length(); }
    float height() const { return ey.Length(); }
};

// Reads corners 0, 1 and 3 only; the fourth follows from the quad being a parallelogram. Corners
// are expected counter-clockwise from the bottom-left.
QuadMap MakeMap(const Sprite* s, const SpriteQuad& q) {
    QuadMap m;
    m.o = q.corners[0];
    m.ex = q.corners[1] - q.corners[0];
    m.ey = q.corners[3] - q.corners[0];
    const Texture* tex = s ? s->texture.get() : nullptr;
    // Without a usable texture the default coordinates stay, which also keeps the divisions below
    // away from a zero size.
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return m;
    float su0 = q.uv.x, su1 = q.uv.x + q.uv.width;
    float sv0 = q.uv.y, sv1 = q.uv.y + q.uv.height;
    // A flip swaps the ends of the texture range and leaves the corners alone, so effects placed
    // by quad fractions, such as the shine's direction, do not turn with it.
    if (q.flipX) std::swap(su0, su1);
    if (q.flipY) std::swap(sv0, sv1);
    float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    // The uv range is a part of the sprite's rectangle, and that rectangle a part of the texture.
    // With rx 32, rw 64 and a texture 128 wide, 0..1 becomes 0.25..0.75.
    m.u0 = (s->rx + su0 * s->rw) / tw;
    m.u1 = (s->rx + su1 * s->rw) / tw;
    // Texture rows run down; the sprite's v runs up.
    m.v0 = (s->ry + (1 - sv0) * s->rh) / th;
    // With ry 0, rh 32 and a texture 64 high, the full range gives v0 = 0.5 at the bottom and v1 =
    // 0 at the top.
    m.v1 = (s->ry + (1 - sv1) * s->rh) / th;
    return m;
}

// Two triangles that share the diagonal from corner 0 to corner 2.
constexpr int kQuadIdx[6] = {0, 1, 2, 0, 2, 3};

// Positions come straight from the quad's corners; the map supplies only the texture coordinates.
// A null texture gives a quad of plain colour.
void DrawQuadWith(RenderDevice& device, const Texture* tex, const SpriteQuad& q, const QuadMap& m,
                  Color c, BlendMode blend = BlendMode::Alpha) {
    const Vertex v[4] = {{q.corners[0], c, m.UV(0, 0)},
                         {q.corners[1], c, m.UV(1, 0)},
                         {q.corners[2], c, m.UV(1, 1)},
                         {q.corners[3], c, m.UV(0, 1)}};
    device.DrawGeometry(tex, v, kQuadIdx, blend);
}

// A pixel variant of the sprite's texture, or null when it cannot be made.
std::shared_ptr<Texture> Variant(RenderDevice& device, const Sprite* s, int effect, int step,
                                 const EffectCache::Maker& make) {
    // Callers must handle null: grey, dissolve and shine fall back to the source texture, and
    // lightning leaves out its glow.
    if (!s || !s->texture) return nullptr;
    return device.effects().Get(s->texture, effect, step, make);
}

// White pixels with the source's alpha, so a vertex colour drawn through it shows unmixed in the
// sprite's shape. It has no parameter, so step 0 serves for every use of a source.
std::shared_ptr<Texture> Mask(RenderDevice& device, const Sprite* s) {
    return Variant(device, s, kMask, 0, [](const SDL_Surface& src, SDL_Surface& dst) {
        PixelEffects::AlphaMask(src, dst);
    });
}

void DrawGrey(RenderDevice& device, const Sprite* s, const SpriteQuad& q, const QuadMap& m,
              Color tint, float amount, float subtract) {
    // Both parameters are rounded before use, and everything below works from a and b alone.
    // Amount 0.5 and subtract 0.5 give a = 16 and b = 32.
    int a = static_cast<int>(std::lround(Clamp01(amount) * kGreySteps));
    int b = static_cast<int>(std::lround(Clamp01(subtract) * (kSubtractSteps - 1)));
    if (!s || !s->texture) {
        // With no pixels to change, the same grey formula as PixelEffects::Grey is applied to the
        // tint, at the same rounded steps, so a plain quad matches a textured one.
        float l = 0.299f * tint.r + 0.587f * tint.g + 0.114f * tint.b;
        float fa = static_cast<float>(a) / kGreySteps;
        float fb = static_cast<float>(b) / (kSubtractSteps - 1);
        Color g{std::max(0.0f, Lerp(tint.r, l, fa) - fb), std::max(0.0f, Lerp(tint.g, l, fa) - fb),
                std::max(0.0f, Lerp(tint.b, l, fa) - fb), tint.a};
        DrawQuadWith(device, nullptr, q, m, g);
        return;
    }
    // b stays below kSubtractSteps, so each pair has its own key: 16 and 32 give 16 * 64 + 32 =
    // 1056. The maker captures the rounded steps and not the raw floats, so the pixels depend on
    // nothing that the key leaves out.
    auto tex = Variant(device, s, kGrey, a * kSubtractSteps + b,
                       [a, b](const SDL_Surface& src, SDL_Surface& dst) {
                           PixelEffects::Grey(src, dst, static_cast<float>(a) / kGreySteps,
                                              static_cast<float>(b) / (kSubtractSteps - 1));
                       });
    // The tint is applied over the grey pixels, so a coloured tint still colours a fully grey
    // sprite.
    DrawQuadWith(device, tex ? tex.get() : s->texture.get(), q, m, tint);
}

void DrawDissolve(RenderDevice& device, const Sprite* s, const SpriteQuad& q, const QuadMap& m,
                  Color tint, const Material& mat) {
    float d = Clamp01(mat.GetFloat("_Distortion"));
    int step = static_cast<int>(std::lround(d * kDissolveSteps));
    // Rounding reaches step 64 from a distortion of about 0.992, and from there nothing is drawn.
    if (step >= kDissolveSteps) return;  // fully dissolved
    const Texture* base = s ? s->texture.get() : nullptr;
    // Step 0 (below 1/128) uses the source texture itself and costs no pixel pass. A quad without
    // a texture has no pixels to remove, so it stays whole until the last step.
    if (step == 0 || !base) {
        DrawQuadWith(device, base, q, m, tint);
        return;
    }
    float edgeWidth = std::max(0.0f, mat.GetFloat("_EdgeWidth"));
    Color edge = mat.GetColor("_EdgeColor");
    EffectCache& cache = device.effects();
    auto tex =
        Variant(device, s, kDissolve, step,
                [step, edgeWidth, edge, &cache](const SDL_Surface& src, SDL_Surface& dst) {
                    // The noise field is asked for inside the maker, so it is needed only when a
                    // step is really made, and all steps of one source size share it.
                    PixelEffects::Dissolve(src, dst, static_cast<float>(step) / kDissolveSteps,
                                           edgeWidth, edge, &cache.NoiseField(src.w, src.h));
                });
    DrawQuadWith(device, tex ? tex.get() : base, q, m, tint);
}

// A convex polygon in quad fractions, clipped to where f(point) >= bound.
template <class F>
std::vector<Vec2> ClipAbove(const std::vector<Vec2>& in, F&& f, float bound) {
    // Walks the edges in order, keeping each corner inside the bound and adding a point where an
    // edge crosses it, so the result stays convex and keeps its winding. An empty polygon comes
    // back empty. f must be linear for the crossing points to be exact.
    std::vector<Vec2> out;
    for (size_t i = 0; i < in.size(); ++i) {
        Vec2 a = in[i], b = in[(i + 1) % in.size()];
        float fa = f(a) - bound, fb = f(b) - bound;
        if (fa >= 0) out.push_back(a);
        if ((fa >= 0) != (fb >= 0)) {
            // The ends lie on different sides here, so fa - fb cannot be zero. With fa = 0.25 and
            // fb = -0.75 the crossing is a quarter of the way along.
            float t = fa / (fa - fb);
            out.push_back(a + (b - a) * t);
        }
    }
    return out;
}

// Draws the sprite as it is, then adds the band as two strips of triangles clipped to the quad.
void DrawShine(RenderDevice& device, const Sprite* s, const SpriteQuad& q, const QuadMap& m,
               Color tint, const Material& mat, double time) {
    const Texture* base = s ? s->texture.get() : nullptr;
    DrawQuadWith(device, base, q, m, tint);

    float location = mat.GetFloat("_ShineLocation");
    float speed = mat.GetFloat("_ShineSpeed");
    if (speed > 0) {
        // Sweep across in the first two thirds of each period, then rest off the sprite.
        double phase = time * speed - std::floor(time * speed);
        // At speed 0.5 and time 3 the phase is 0.5 and the location 0.75; from phase 2/3 on it
        // rests at 1. A moving band ignores "_ShineLocation".
        location = std::min(1.0f, static_cast<float>(phase) * 1.5f);
    }
    // The lower limit keeps the strips from having zero width, which would make the fade below
    // divide by zero.
    float half = std::max(0.001f, mat.GetFloat("_ShineWidth"));
    float angle = mat.GetFloat("_ShineAngle") * kDeg2Rad;
    Color color = mat.GetColor("_ShineColor");
    float w = m.width(), h = m.height(), side = std::max({w, h, 1.0f});
    // Distances along the band's direction are measured in units of the longer side, so the angle
    // holds on a sprite that is not square. A 200 x 100 quad has (1, 0) at 0 degrees and about (0,
    // 0.5) at 90.
    float dx = std::cos(angle) * w / side, dy = std::sin(angle) * h / side;
    auto along = [dx, dy](Vec2 p) { return p.x * dx + p.y * dy; };
    // The projection is linear, so its extremes lie at the four corners. With a range of 0..1 and
    // a half-width of 0.1, location 0.5 puts the centre at -0.1 + 0.5 * 1.2 = 0.5.
    float t0 = std::min({0.0f, dx, dy, dx + dy}), t1 = std::max({0.0f, dx, dy, dx + dy});
    // At 0 the band has not entered yet, at 1 it has just left.
    float centre = t0 - half + Clamp01(location) * (t1 - t0 + 2 * half);

    auto mask = Mask(device, s);
    const Texture* tex = mask ? mask.get() : base;
    const std::vector<Vec2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<Vertex> verts;
    std::vector<int> idx;
    auto strip = [&](float from, float to, bool rising) {
        auto poly = ClipAbove(square, along, from);
        // The upper bound is the same clip with both sides negated: -along >= -to means along <=
        // to.
        poly = ClipAbove(
            poly, [&](Vec2 p) { return -along(p); }, -to);
        // Nothing with an area is left when the strip lies outside the quad.
        if (poly.size() < 3) return;
        int first = static_cast<int>(verts.size());
        for (Vec2 p : poly) {
            // Brightness is linear along the direction, so values at the polygon's corners are
            // enough for the renderer to fill in the rest.
            float k = Clamp01((along(p) - from) / (to - from));
            float a = color.a * tint.a * (rising ? k : 1 - k);
            verts.push_back(m.At(p.x, p.y, Color(color.r, color.g, color.b, a)));
        }
        // A fan from the first corner, which is valid because the clipped polygon is convex. Five
        // corners give three triangles.
        for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i)
            idx.insert(idx.end(), {first, first + i, first + i + 1});
    };
    // Two strips are needed because the brightness peaks at the centre, and a single strip could
    // not interpolate up and down again.
    strip(centre - half, centre, true);
    strip(centre, centre + half, false);
    if (!idx.empty()) device.DrawGeometry(tex, verts, idx, BlendMode::Additive);
}

// A small deterministic generator for bolt shapes.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 0x9e3779b9u) {
        // The shifts and xors below would keep a zero state at zero for ever.
        if (s == 0) s = 1;
    }
    float Next() {  // [0, 1)
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // 24 bits fit a float exactly, so the largest result stays below 1.
        return static_cast<float>(s & 0xffffff) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// A glowing ribbon along a polyline (target pixels): full colour on the line, fading to
// nothing `halfWidth` away on both sides.
void Ribbon(std::vector<Vertex>& verts, std::vector<int>& idx, const std::vector<Vec2>& line,
            float halfWidth, Color c) {
    int n = static_cast<int>(line.size());
    if (n < 2) return;
    int first = static_cast<int>(verts.size());
    for (int i = 0; i < n; ++i) {
        // The direction at a point is taken from its two neighbours, or from the one it has at an
        // end, so adjoining segments share their vertices and leave no gap at a bend.
        Vec2 d = line[std::min(i + 1, n - 1)] - line[std::max(i - 1, 0)];
        float len = d.Length();
        // Neighbours that coincide have no direction, so a fixed normal stands in for a division
        // by zero.
        Vec2 nrm = len > 0 ? Vec2(-d.y / len, d.x / len) : Vec2(1, 0);
        Color edge = c.WithAlpha(0);
        verts.push_back({line[i] - nrm * halfWidth, edge, {0, 0}});
        verts.push_back({line[i], c, {0, 0}});
        verts.push_back({line[i] + nrm * halfWidth, edge, {0, 0}});
    }
    for (int i = 0; i + 1 < n; ++i) {
        // Each point owns three vertices (edge, line, edge), and each segment joins two such rows
        // with four triangles. Counting from `first` lets several ribbons share the same arrays.
        int a = first + 3 * i, b = a + 3;
        idx.insert(idx.end(),
                   {a, a + 1, b, a + 1, b + 1, b, a + 1, a + 2, b + 1, a + 2, b + 2, b + 1});
    }
}

void DrawLightning(RenderDevice& device, const Sprite* s, const SpriteQuad& q, const QuadMap& m,
                   Color tint, const Material& mat, double time) {
    const Texture* base = s ? s->texture.get() : nullptr;
    DrawQuadWith(device, base, q, m, tint);
    float intensity = Clamp01(mat.GetFloat("_Intensity"));
    if (intensity <= 0) return;
    Color glow = mat.GetColor("_Color");
    float speed = mat.GetFloat("_Speed");
    // The shapes change only when this whole number does: at speed 10, time 1.27 gives frame 12,
    // and each shape holds for a tenth of a second.
    auto frame = static_cast<uint32_t>(speed > 0 ? std::floor(time * speed) : 0);
    // Goes through int because converting a negative float straight to an unsigned type is
    // undefined.
    auto seed = static_cast<uint32_t>(static_cast<int>(mat.GetFloat("_Seed")));

    // The sprite's own shape lights up.
    if (auto mask = Mask(device, s))
        DrawQuadWith(device, mask.get(), q, m,
                     Color(glow.r, glow.g, glow.b, 0.3f * intensity * tint.a), BlendMode::Additive);

    float side = std::max(m.width(), m.height());
    // On a side of 200 pixels, intensity 1 gives a half-width of 4, and the halo drawn below gets
    // 16.
    float core = std::max(1.0f, side * (0.008f + 0.012f * intensity));
    // The factor just under 3 gives three bolts at full intensity, where 3 would give four.
    // Intensity 0.5 gives two.
    int bolts = 1 + static_cast<int>(intensity * 2.99f);
    std::vector<Vertex> verts;
    std::vector<int> idx;
    for (int b = 0; b < bolts; ++b) {
        // Reseeded on every draw from seed, frame and bolt number, so a bolt keeps its shape
        // between draws of the same frame without being stored.
        Rng rng(seed * 7919u + frame * 104729u + static_cast<uint32_t>(b) * 15485863u);
        // Midpoint displacement from the top edge to the bottom edge, in quad fractions.
        std::vector<Vec2> pts = {{rng.Range(0.25f, 0.75f), 1.0f}, {rng.Range(0.2f, 0.8f), 0.0f}};
        float amp = 0.22f;
        // Each level puts a shifted midpoint into every segment: 2 points become 3, 5, 9, 17 and
        // then 33. The shift shrinks from 0.22 to about 0.02, so late levels add only fine jags.
        for (int level = 0; level < 5; ++level) {
            std::vector<Vec2> next;
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                Vec2 mid = (pts[i] + pts[i + 1]) * 0.5f;
                // Only x is shifted, so a bolt always runs downwards, and the clamp keeps its line
                // inside the quad.
                mid.x = std::clamp(mid.x + rng.Range(-amp, amp), 0.02f, 0.98f);
                next.push_back(pts[i]);
                next.push_back(mid);
            }
            next.push_back(pts.back());
            pts.swap(next);
            amp *= 0.55f;
        }
        // Converted to target pixels before the ribbons are built, so their width is even whatever
        // the quad's proportions.
        std::vector<Vec2> line;
        for (Vec2 p : pts)
            line.push_back(m.Pos(p.x, p.y));
        float a = tint.a * (0.55f + 0.45f * intensity);
        // The wide halo in the glow colour at half strength, then the narrow white core over it.
        Ribbon(verts, idx, line, core * 4, Color(glow.r, glow.g, glow.b, 0.5f * a));
        Ribbon(verts, idx, line, core, Color(1, 1, 1, a));
    }
    device.DrawGeometry(nullptr, verts, idx, BlendMode::Additive);
}

// The part [x0, x1] x [y0, y1] of the quad in one colour, its corners in DrawQuadWith's order.
std::array<Vertex, 4> Strip(const QuadMap& m, float x0, float y0, float x1, float y1, Color c) {
    return {m.At(x0, y0, c), m.At(x1, y0, c), m.At(x1, y1, c), m.At(x0, y1, c)};
}

// Whole device pixels: `v` is within a rounding error of an integer.
bool Whole(float v) {
    return std::fabs(v - std::round(v)) < 1e-3f;
}

// The software renderer fills a quad whose colours differ from corner to corner through its
// generic triangle filler, about 30 ns a pixel: a full-screen wipe cost 14 ms a frame at
// 540 x 960. An upright quad on whole pixels is drawn instead as one-pixel strips across the
// ramp, each of one colour, which the blitter copies; the colour a strip takes is the one
// the filler gives its pixels' centres. False when the quad is not such a quad.
bool DrawGradientInStrips(RenderDevice& device, const Texture* tex, const QuadMap& m, Color c1,
                          Color c2, float offset, bool vertical) {
    // Without a texture, or on another renderer, the caller's vertex-colour path is used.
    if (!device.software() || !tex) return false;
    const Vec2 far = m.o + m.ex + m.ey;
    const bool upright = std::fabs(m.ex.y) < 1e-3f && std::fabs(m.ey.x) < 1e-3f;
    if (!upright || !Whole(m.o.x) || !Whole(m.o.y) || !Whole(far.x) || !Whole(far.y)) return false;
    const float length = vertical ? m.height() : m.width();
    const int strips = static_cast<int>(std::lround(length));
    if (strips < 1 || strips > 8192) return false;
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < strips; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(strips);
        const float b = static_cast<float>(i + 1) / static_cast<float>(strips);
        // The colour is taken at the middle of the pixel row or column: four strips at offset 0
        // sample 0.125, 0.375, 0.625 and 0.875.
        const float mid = (static_cast<float>(i) + 0.5f) / static_cast<float>(strips);
        const Color c = Color::Lerp(c1, c2, Clamp01(mid - offset));
        if (c.a <= 0) continue;
        const auto v = vertical ? Strip(m, 0, a, 1, b, c) : Strip(m, a, 0, b, 1, c);
        device.DrawGeometry(tex, v, kIdx);
    }
    // Also true when every strip was transparent: there is nothing left for the caller to draw.
    return true;
}

void DrawGradient(RenderDevice& device, const Sprite* s, const QuadMap& m, Color tint,
                  const Material& mat) {
    const Texture* tex = s ? s->texture.get() : nullptr;
    bool vertical = mat.GetFloat("_Axis") >= 0.5f;
    float offset = std::clamp(mat.GetFloat("_Offset"), -1.0f, 1.0f);
    // The tint is a common factor of both ends, so multiplying it in first gives the same ramp as
    // tinting the blend.
    Color c1 = Mul(mat.GetColor("_Color1"), tint), c2 = Mul(mat.GetColor("_Color2"), tint);
    // The ramp slides along the axis with the offset: it runs from s = offset (all colour 1
    // before it) to s = 1 + offset (all colour 2 after it), so at -1 the sprite is all
    // colour 2 and at +1 all colour 1. Cut the quad there so vertex colours interpolate
    // exactly.
    if (DrawGradientInStrips(device, tex, m, c1, c2, offset, vertical)) return;
    // Offset 0.25 gives cuts 0, 0.25 and 1: a flat piece of colour 1, then a ramp that ends at
    // 0.75. At most one of the two bends lies strictly inside, so there are one or two pieces,
    // none of them empty.
    std::vector<float> cuts = {0.0f};
    for (float c : {offset, 1 + offset})
        if (c > 0 && c < 1) cuts.push_back(c);
    cuts.push_back(1.0f);
    std::vector<Vertex> verts;
    std::vector<int> idx;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        float a = cuts[i], b = cuts[i + 1];
        // Neighbouring pieces work out the colour of their shared cut in the same way, so no seam
        // shows.
        Color ca = Color::Lerp(c1, c2, Clamp01(a - offset));
        Color cb = Color::Lerp(c1, c2, Clamp01(b - offset));
        int f = static_cast<int>(verts.size());
        if (vertical) {
            verts.push_back(m.At(0, a, ca));
            verts.push_back(m.At(1, a, ca));
            verts.push_back(m.At(1, b, cb));
            verts.push_back(m.At(0, b, cb));
        } else {
            verts.push_back(m.At(a, 0, ca));
            verts.push_back(m.At(b, 0, cb));
            verts.push_back(m.At(b, 1, cb));
            verts.push_back(m.At(a, 1, ca));
        }
        idx.insert(idx.end(), {f, f + 1, f + 2, f, f + 2, f + 3});
    }
    device.DrawGeometry(tex, verts, idx);
}

}  // namespace

void MaterialPainter::Draw(RenderDevice& device, const Sprite* sprite, const SpriteQuad& quad,
                           Color tint, const Material* material, double time) {
    // The tint's alpha scales every effect, the added light included, so nothing could show.
    if (tint.a <= 0) return;
    QuadMap map = MakeMap(sprite, quad);
    const Texture* base = sprite ? sprite->texture.get() : nullptr;
    if (!material) {
        DrawQuadWith(device, base, quad, map, tint);
        return;
    }
    const Material& mat = *material;
    switch (mat.kind()) {
        case MaterialKind::Default:
            DrawQuadWith(device, base, quad, map, tint);
            break;
        case MaterialKind::GreyScale:
            // A subtract of 0 shares its cached steps with GreySubtract at the same amount.
            DrawGrey(device, sprite, quad, map, tint, mat.GetFloat("_Amount"), 0);
            break;
        case MaterialKind::GreySubtract:
            DrawGrey(device, sprite, quad, map, tint, mat.GetFloat("_Amount"),
                     mat.GetFloat("_Subtract"));
            break;
        case MaterialKind::Shine:
            DrawShine(device, sprite, quad, map, tint, mat, time);
            break;
        case MaterialKind::Dissolve:
            DrawDissolve(device, sprite, quad, map, tint, mat);
            break;
        case MaterialKind::Lightning:
            DrawLightning(device, sprite, quad, map, tint, mat, time);
            break;
        case MaterialKind::GradientTint:
            DrawGradient(device, sprite, map, tint, mat);
            break;
    }
}

}  // namespace rm
