#include "engine/render/SoftwareBlitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rm {

namespace {

// floor(x / 255) for 0 <= x <= 255 * 255, without a division.
inline uint32_t Div255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// A source pixel (ARGB, as the target) with SDL's colour and alpha modulation.
struct Modulate {
    uint32_t r, g, b, a;
    // An opaque texel comes out opaque, whatever is under it: it needs no blending.
    bool KeepsOpaque() const { return a == 255; }
    void Apply(uint32_t& sr, uint32_t& sg, uint32_t& sb, uint32_t& sa) const {
        sr = Div255(sr * r);
        sg = Div255(sg * g);
        sb = Div255(sb * b);
        sa = Div255(sa * a);
    }
    uint32_t operator()(uint32_t s) const {
        uint32_t sr = (s >> 16) & 0xff, sg = (s >> 8) & 0xff, sb = s & 0xff, sa = s >> 24;
        Apply(sr, sg, sb, sa);
        return (sa << 24) | (sr << 16) | (sg << 8) | sb;
    }
#if defined(__SSE2__)
    // Two ARGB pixels as eight 16-bit channels (b, g, r, a, b, g, r, a).
    __m128i Apply16(__m128i s) const {
        const __m128i t =
            _mm_set_epi16(static_cast<short>(a), static_cast<short>(r), static_cast<short>(g),
                          static_cast<short>(b), static_cast<short>(a), static_cast<short>(r),
                          static_cast<short>(g), static_cast<short>(b));
        __m128i m = _mm_mullo_epi16(s, t);
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(m, _mm_set1_epi16(1)), _mm_srli_epi16(m, 8)), 8);
    }
#endif
};

struct Plain {
    bool KeepsOpaque() const { return true; }
    void Apply(uint32_t&, uint32_t&, uint32_t&, uint32_t&) const {}
#if defined(__SSE2__)
    __m128i Apply16(__m128i s) const {
        return s;
    }
#endif
    uint32_t operator()(uint32_t s) const {
        return s;
    }
};

// (a * b + c * (255 - b)) / 255 rounded; the sum is at most 255 * 255, so it fits the
// 16-bit lanes the SSE2 path below computes it in.
inline uint16_t Mix(uint16_t a, uint16_t b, uint16_t c) {
    uint16_t t = static_cast<uint16_t>(a * b + c * (255 - b) + 128);
    return static_cast<uint16_t>((t + (t >> 8)) >> 8);
}

#if defined(__SSE2__)
// Four opaque texels as the pixels they make when the colour keeps them opaque: what a
// blend over anything gives, without reading what is under them.
template <class Colour>
inline __m128i Convert(__m128i s, Colour colour) {
    if constexpr (std::is_same_v<Colour, Plain>) {
        return s;
    } else {
        const __m128i zero = _mm_setzero_si128();
        return _mm_packus_epi16(colour.Apply16(_mm_unpacklo_epi8(s, zero)),
                                colour.Apply16(_mm_unpackhi_epi8(s, zero)));
    }
}
#endif

// Opaque texels onto pixels, read one after another (Step 1) or backwards (Step -1), for a
// colour that keeps them opaque: the pixels are replaced, never blended.
template <int Step, class Colour>
void Copy(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, Colour colour) {
    if constexpr (Step > 0 && std::is_same_v<Colour, Plain>) {
        // Sprites are kept in the target's own format: a plain opaque run is a copy.
        std::memcpy(dst, src, sizeof(uint32_t) * static_cast<size_t>(n));
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        __m128i s;
        if constexpr (Step > 0)
            s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        else
            s = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src - i - 3)),
                                  _MM_SHUFFLE(0, 1, 2, 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Convert(s, colour));
    }
#endif
    for (; i < n; ++i)
        dst[i] = colour(src[Step * i]);
}

// A run of texels read one after another (Step 1) or backwards (Step -1) over a run of
// pixels, without branches: a transparent texel leaves the pixel exactly as it was, an
// opaque one replaces it.
template <int Step, class Colour>
void Run(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, Colour colour) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, the same arithmetic as below in 16-bit lanes.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    auto blend = [&](__m128i s16, __m128i d16) {
        s16 = colour.Apply16(s16);
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
        s16 = _mm_or_si128(_mm_andnot_si128(alphaLanes, s16), _mm_and_si128(alphaLanes, full));
        __m128i t =
            _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(full, a)));
        t = _mm_add_epi16(t, _mm_set1_epi16(128));
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const bool keepsOpaque = colour.KeepsOpaque();
    for (; i + 4 <= n; i += 4) {
        __m128i s;
        if constexpr (Step > 0)
            s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        else
            s = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src - i - 3)),
                                  _MM_SHUFFLE(0, 1, 2, 3));
        // Four clear texels leave the pixels as they are; four opaque ones replace them.
        const int alphas =
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBytes), alphaBytes));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBytes), zero)) == 0xffff)
            continue;
        if (alphas == 0xffff && keepsOpaque) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Convert(s, colour));
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        uint32_t s = src[Step * i], d = dst[i];
        uint32_t sr = (s >> 16) & 0xff, sg = (s >> 8) & 0xff, sb = s & 0xff, sa = s >> 24;
        colour.Apply(sr, sg, sb, sa);
        auto a16 = static_cast<uint16_t>(sa);
        uint32_t r = Mix(static_cast<uint16_t>(sr), a16, static_cast<uint16_t>((d >> 16) & 0xff));
        uint32_t g = Mix(static_cast<uint16_t>(sg), a16, static_cast<uint16_t>((d >> 8) & 0xff));
        uint32_t b = Mix(static_cast<uint16_t>(sb), a16, static_cast<uint16_t>(d & 0xff));
        uint32_t a = Mix(255, a16, static_cast<uint16_t>(d >> 24));
        dst[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

// SDL's blend of an ARGB pixel over another (its software blitters' arithmetic).
inline uint32_t Over(uint32_t s, uint32_t d) {
    uint32_t a = s >> 24;
    if (a == 255) return s;
    uint32_t rb = d & 0xff00ff, g = d & 0xff00;
    rb = (rb + ((((s & 0xff00ff) - rb) * a) >> 8)) & 0xff00ff;
    g = (g + ((((s & 0xff00) - g) * a) >> 8)) & 0xff00;
    uint32_t da = a + (((d >> 24) * (a ^ 0xff)) >> 8);
    return rb | g | (da << 24);
}

// Texels over pixels with Over, as one after another: a clear texel (before the colour)
// leaves its pixel alone. Per channel Over is d + floor((s - d) * a / 256) taken modulo 256,
// whose low byte is the high byte of the 16-bit product's low half, so it runs four pixels
// at a time in 16-bit lanes with the same result.
template <class Colour>
void OverRun(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, Colour colour) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255),
                  low = _mm_set1_epi16(0xff);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
    auto over = [&](__m128i s16, __m128i d16) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
        const __m128i c = _mm_and_si128(
            _mm_add_epi16(d16, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(s16, d16), a), 8)),
            low);
        const __m128i da =
            _mm_add_epi16(a, _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a)), 8));
        return _mm_or_si128(_mm_andnot_si128(alphaLanes, c), _mm_and_si128(alphaLanes, da));
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(raw, alphaBytes), zero);
        if (_mm_movemask_epi8(clear) == 0xffff) continue;
        __m128i s;
        if constexpr (std::is_same_v<Colour, Plain>) {
            s = raw;
        } else {
            s = _mm_packus_epi16(colour.Apply16(_mm_unpacklo_epi8(raw, zero)),
                                 colour.Apply16(_mm_unpackhi_epi8(raw, zero)));
        }
        const __m128i opaque = _mm_cmpeq_epi32(_mm_and_si128(s, alphaBytes), alphaBytes);
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i mixed =
            _mm_packus_epi16(over(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                             over(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
        // Opaque (after the colour): the texel as it is; clear (before it): the pixel.
        mixed = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, mixed));
        mixed = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), mixed);
    }
#endif
    for (; i < n; ++i)
        if (src[i] >> 24) dst[i] = Over(colour(src[i]), dst[i]);
}

// One row: `n` target pixels from texels at 16.16 positions (u, v) stepping (du, dv),
// clamped to the texel box [x0, x1) x [y0, y1). A step of exactly one texel along a row
// reads the row straight.
// Pixels [begin, end) of a 1:1 row whose pixel i reads texel tx + step * i of `row`: the
// opaque runs copied, the rest blended.
template <int Step, class Colour>
void Straight(uint32_t* dst, const uint32_t* row, int tx, int begin, int end,
              const SoftwareBlitter::OpaqueRuns* opaque, int ty, Colour colour) {
    auto blend = [&](int a, int b) {
        if (b > a) Run<Step>(dst + a, row + tx + Step * a, b - a, colour);
    };
    if (!opaque || !colour.KeepsOpaque()) {
        blend(begin, end);
        return;
    }
    const uint32_t k0 = opaque->rowStart[ty], k1 = opaque->rowStart[ty + 1];
    int at = begin;
    for (uint32_t j = 0; j < k1 - k0 && at < end; ++j) {
        // Runs in the order the pixels meet them.
        const uint32_t k = Step > 0 ? k0 + j : k1 - 1 - j;
        const int f = opaque->runs[2 * k], e = opaque->runs[2 * k + 1];
        int pf = Step > 0 ? f - tx : tx - e + 1, pe = Step > 0 ? e - tx : tx - f + 1;
        pf = std::max(pf, at);
        pe = std::min(pe, end);
        if (pe <= pf) continue;
        blend(at, pf);
        Copy<Step>(dst + pf, row + tx + Step * pf, pe - pf, colour);
        at = pe;
    }
    blend(at, end);
}

// The texels of a row's pixels: pixel i reads ((u + i du) >> 16, (v + i dv) >> 16) of the
// 16.16 texel positions, clamped to the box [x0, x1) x [y0, y1). The pixels whose texels
// need no clamp (all but a few at the ends) are found once and read without it.
struct Gather {
    static constexpr int kChunk = 128;
    const uint8_t* src;
    int pitch;
    int64_t u, v, du, dv;
    int x0, y0, x1, y1;
    int n;
    int inFirst = 0, inEnd = 0;  // pixels [inFirst, inEnd) read inside the box

    Gather(const uint8_t* s, int p, int64_t u_, int64_t v_, int64_t du_, int64_t dv_, int bx0,
           int by0, int bx1, int by1, int count)
        : src(s),
          pitch(p),
          u(u_),
          v(v_),
          du(du_),
          dv(dv_),
          x0(bx0),
          y0(by0),
          x1(bx1),
          y1(by1),
          n(count) {
        const auto [ua, ub] = Inside(u, du, x0, x1);
        const auto [va, vb] = Inside(v, dv, y0, y1);
        inFirst = std::max(ua, va);
        inEnd = std::min(ub, vb);
        if (inEnd <= inFirst) inFirst = inEnd = 0;
    }
    // The pixels of [0, n) whose coordinate (p + i dp) >> 16 lies in [lo, hi): where
    // lo * 65536 <= p + i dp < hi * 65536, one run since the coordinate moves one way.
    std::pair<int, int> Inside(int64_t p, int64_t dp, int lo, int hi) const {
        const int64_t low = int64_t(lo) * 65536 - p, high = int64_t(hi) * 65536 - 1 - p;
        int64_t a = 0, b = n;  // i in [a, b)
        if (dp > 0) {
            a = std::max(a, CeilDiv(low, dp));
            b = std::min(b, FloorDiv(high, dp) + 1);
        } else if (dp < 0) {
            a = std::max(a, CeilDiv(-high, -dp));
            b = std::min(b, FloorDiv(-low, -dp) + 1);
        } else if (low > 0 || high < 0) {
            b = 0;
        }
        if (b <= a) return {0, 0};
        return {static_cast<int>(a), static_cast<int>(b)};
    }
    static int64_t FloorDiv(int64_t x, int64_t d) {  // d > 0
        return x >= 0 ? x / d : -((-x + d - 1) / d);
    }
    static int64_t CeilDiv(int64_t x, int64_t d) { return -FloorDiv(-x, d); }
    // Texels of pixels [i, i + k) into out[0 .. k).
    void Fetch(uint32_t* __restrict out, int i, int k) const {
        const int end = i + k;
        auto clamped = [&](int from, int to) {
            int64_t pu = u + int64_t(from) * du, pv = v + int64_t(from) * dv;
            for (int j = from; j < to; ++j, pu += du, pv += dv) {
                const int tx = std::clamp(static_cast<int>(pu >> 16), x0, x1 - 1);
                const int ty = std::clamp(static_cast<int>(pv >> 16), y0, y1 - 1);
                out[j - i] = reinterpret_cast<const uint32_t*>(src + ty * pitch)[tx];
            }
        };
        const int a = std::clamp(inFirst, i, end), b = std::clamp(inEnd, a, end);
        clamped(i, a);
        int64_t pu = u + int64_t(a) * du, pv = v + int64_t(a) * dv;
        if (dv == 0) {
            const auto* row = reinterpret_cast<const uint32_t*>(src + (pv >> 16) * pitch);
            for (int j = a; j < b; ++j, pu += du)
                out[j - i] = row[pu >> 16];
        } else {
            for (int j = a; j < b; ++j, pu += du, pv += dv)
                out[j - i] = reinterpret_cast<const uint32_t*>(src + (pv >> 16) * pitch)[pu >> 16];
        }
        clamped(b, end);
    }
};

template <class Colour>
void Row(uint32_t* __restrict dst, int n, const uint8_t* __restrict src, int pitch, int64_t u,
         int64_t v, int64_t du, int64_t dv, int x0, int y0, int x1, int y1, const uint16_t* spans,
         const SoftwareBlitter::OpaqueRuns* opaque, const SDL_Rect* content, Colour colour) {
    if (dv == 0 && (du == 65536 || du == -65536)) {
        int ty = std::clamp(static_cast<int>(v >> 16), y0, y1 - 1);
        int tx = static_cast<int>(u >> 16), step = du > 0 ? 1 : -1;
        int lastTx = tx + step * (n - 1);
        if (std::min(tx, lastTx) >= x0 && std::max(tx, lastTx) < x1) {
            int begin = 0, end = n;
            if (spans) {
                // Only the texels of this row that hold any colour.
                int f = spans[2 * ty], e = spans[2 * ty + 1];
                begin = step > 0 ? std::max(0, f - tx) : std::max(0, tx - e + 1);
                end = step > 0 ? std::min(n, e - tx) : std::min(n, tx - f + 1);
            }
            const auto* row = reinterpret_cast<const uint32_t*>(src + ty * pitch);
            if (end <= begin) return;
            if (step > 0)
                Straight<1>(dst, row, tx, begin, end, opaque, ty, colour);
            else
                Straight<-1>(dst, row, tx, begin, end, opaque, ty, colour);
            return;
        }
    }
    int begin = 0;
    if (spans && dv == 0 && n > 0) {
        // A scaled row reads one texel row: only the pixels whose texel lies in that row's
        // coloured columns [f, e) can change. The texel column moves one way along the row,
        // so they are one run, found by halving.
        int ty = std::clamp(static_cast<int>(v >> 16), y0, y1 - 1);
        int f = spans[2 * ty], e = spans[2 * ty + 1];
        if (e <= f) return;
        auto tex = [&](int i) {
            return std::clamp(static_cast<int>((u + i * du) >> 16), x0, x1 - 1);
        };
        // First pixel in [lo, hi) where `past` holds, `past` turning true once along the row.
        auto first = [](int lo, int hi, auto past) {
            while (lo < hi) {
                int mid = lo + (hi - lo) / 2;
                if (past(mid))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            return lo;
        };
        int end = n;
        if (du >= 0) {
            begin = first(0, n, [&](int i) { return tex(i) >= f; });
            end = first(begin, n, [&](int i) { return tex(i) >= e; });
        } else {
            begin = first(0, n, [&](int i) { return tex(i) < e; });
            end = first(begin, n, [&](int i) { return tex(i) < f; });
        }
        // Those texels gathered in order, blended as a straight run.
        const Gather texels{src, pitch, u, int64_t(ty) << 16, du, 0, x0, y0, x1, y1, n};
        uint32_t gathered[Gather::kChunk];
        for (int i = begin; i < end;) {
            const int k = std::min(Gather::kChunk, end - i);
            texels.Fetch(gathered, i, k);
            Run<1>(dst + i, gathered, k, colour);
            i += k;
        }
        return;
    }
    // Turned: texels gathered along the slant, then blended together.
    const Gather texels{src, pitch, u, v, du, dv, x0, y0, x1, y1, n};
    uint32_t gathered[Gather::kChunk];
    auto blend = [&](int from, int to) {
        for (int i = from; i < to;) {
            const int k = std::min(Gather::kChunk, to - i);
            texels.Fetch(gathered, i, k);
            OverRun(dst + i, gathered, k, colour);
            i += k;
        }
    };
    // Inside the texture only the pixels reading its coloured box can change (a layer of a
    // bird is a small part of a large square); those at the row's ends, clamped, are blended.
    int from = texels.inFirst, to = texels.inEnd;
    if (content && to > from) {
        const auto [ua, ub] = texels.Inside(u, du, content->x, content->x + content->w);
        const auto [va, vb] = texels.Inside(v, dv, content->y, content->y + content->h);
        from = std::max({from, ua, va});
        to = std::min({to, ub, vb});
    }
    blend(begin, texels.inFirst);
    if (to > from) blend(from, to);
    blend(std::max(begin, texels.inEnd), n);
}

}  // namespace

namespace {
bool Supported(const SDL_Surface* target, const SDL_Surface* source) {
    return target && source && target->format->format == SDL_PIXELFORMAT_ARGB8888 &&
           source->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(target);
}
}  // namespace

SoftwareBlitter::OpaqueRuns SoftwareBlitter::FindOpaqueRuns(const SDL_Surface& source) {
    OpaqueRuns out;
    if (source.format->format != SDL_PIXELFORMAT_ARGB8888 || source.w > 0xffff) return out;
    out.rowStart.reserve(static_cast<size_t>(source.h) + 1);
    for (int y = 0; y < source.h; ++y) {
        out.rowStart.push_back(static_cast<uint32_t>(out.runs.size() / 2));
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(source.pixels) + y * source.pitch);
        for (int x = 0; x < source.w;) {
            if (row[x] >> 24 != 255) {
                ++x;
                continue;
            }
            int e = x;
            while (e < source.w && row[e] >> 24 == 255)
                ++e;
            if (e - x >= kMinOpaqueRun) {
                out.runs.push_back(static_cast<uint16_t>(x));
                out.runs.push_back(static_cast<uint16_t>(e));
            }
            x = e;
        }
    }
    out.rowStart.push_back(static_cast<uint32_t>(out.runs.size() / 2));
    return out;
}

bool SoftwareBlitter::Fill(SDL_Surface* target, const SDL_Rect& rect, SDL_Color c) {
    if (!target || target->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(target))
        return false;
    SDL_Rect all{0, 0, target->w, target->h}, r;
    if (!SDL_IntersectRect(&rect, &all, &r)) return true;
    uint32_t v = (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch) +
            r.x;
        std::fill(row, row + r.w, v);
    }
    return true;
}

// Rows of the target fetched ahead of the blending.
constexpr int kAhead = 3;

bool SoftwareBlitter::DrawUpright(SDL_Surface* target, const SDL_Rect& clip,
                                  const SDL_Surface* source, const SDL_Rect& dst,
                                  const SDL_Rect& src, bool flipX, bool flipY, SDL_Color tint,
                                  const uint16_t* rowSpans, const OpaqueRuns* opaque) {
    if (!Supported(target, source)) return false;
    SDL_Rect box{0, 0, source->w, source->h}, texels;
    if (dst.w <= 0 || dst.h <= 0 || !SDL_IntersectRect(&src, &box, &texels)) return true;
    if (texels.w != src.w || texels.h != src.h) return false;  // reads outside: SDL's call
    int x0 = std::max({0, clip.x, dst.x}),
        x1 = std::min({target->w, clip.x + clip.w, dst.x + dst.w});
    int y0 = std::max({0, clip.y, dst.y}),
        y1 = std::min({target->h, clip.y + clip.h, dst.y + dst.h});
    if (x1 <= x0 || y1 <= y0) return true;
    // 16.16 texels per pixel, truncated as SDL does; pixel i reads at (i + 1/2) steps.
    int64_t incX = (int64_t(src.w) << 16) / dst.w, incY = (int64_t(src.h) << 16) / dst.h;
    bool modulate = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    const auto* pixels = static_cast<const uint8_t*>(source->pixels);
    auto* dstBase = static_cast<uint8_t*>(target->pixels);
    int i0 = x0 - dst.x;
    int64_t u = (int64_t(src.x) << 16) + incX / 2 + (flipX ? dst.w - 1 - i0 : i0) * incX;
    int64_t du = flipX ? -incX : incX;
    for (int y = y0; y < y1; ++y) {
        int j = y - dst.y;
        int64_t v = (int64_t(src.y) << 16) + incY / 2 + (flipY ? dst.h - 1 - j : j) * incY;
        auto* row = reinterpret_cast<uint32_t*>(dstBase + y * target->pitch) + x0;
#if defined(__SSE2__)
        // The frame is larger than the caches: ask for a later row while this one blends.
        if (y + kAhead < y1)
            for (int x = 0; x < x1 - x0; x += 16)
                _mm_prefetch(reinterpret_cast<const char*>(row + x) + kAhead * target->pitch,
                             _MM_HINT_T0);
#endif
        if (modulate)
            Row(row, x1 - x0, pixels, source->pitch, u, v, du, 0, src.x, src.y, src.x + src.w,
                src.y + src.h, rowSpans, opaque, nullptr, Modulate{tint.r, tint.g, tint.b, tint.a});
        else
            Row(row, x1 - x0, pixels, source->pitch, u, v, du, 0, src.x, src.y, src.x + src.w,
                src.y + src.h, rowSpans, opaque, nullptr, Plain{});
    }
    return true;
}

bool SoftwareBlitter::Draw(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* source,
                           const Quad& in, const uint16_t* rowSpans, const OpaqueRuns* opaque) {
    if (!Supported(target, source)) return false;
    const Quad& q = in;
    double det = double(q.right.x) * q.down.y - double(q.right.y) * q.down.x;
    if (std::fabs(det) < 1e-6) return true;  // no area: nothing to draw
    // Pixel -> edge fractions (a along right, b along down) -> texels.
    double ax = q.down.y / det, ay = -q.down.x / det;
    double bx = -q.right.y / det, by = q.right.x / det;
    Vec2 du = q.uvRight - q.uvOrigin, dv = q.uvDown - q.uvOrigin;

    // The texels the rectangle may read: the box of its texture coordinates.
    float ux[4] = {q.uvOrigin.x, q.uvRight.x, q.uvDown.x, q.uvRight.x + dv.x};
    float uy[4] = {q.uvOrigin.y, q.uvRight.y, q.uvDown.y, q.uvRight.y + dv.y};
    int tx0 = std::max(0, static_cast<int>(std::floor(*std::min_element(ux, ux + 4) + 1e-3f)));
    int ty0 = std::max(0, static_cast<int>(std::floor(*std::min_element(uy, uy + 4) + 1e-3f)));
    int tx1 =
        std::min(source->w, static_cast<int>(std::ceil(*std::max_element(ux, ux + 4) - 1e-3f)));
    int ty1 =
        std::min(source->h, static_cast<int>(std::ceil(*std::max_element(uy, uy + 4) - 1e-3f)));
    if (tx1 <= tx0 || ty1 <= ty0) return true;

    // The box of the texels that hold any colour: a pixel reading outside it is left as it is.
    SDL_Rect content{tx0, ty0, tx1 - tx0, ty1 - ty0};
    if (rowSpans) {
        int fx = tx1, ex = tx0, fy = ty1, ey = ty0;
        for (int y = ty0; y < ty1; ++y) {
            const int f = std::max<int>(rowSpans[2 * y], tx0),
                      e = std::min<int>(rowSpans[2 * y + 1], tx1);
            if (e <= f) continue;
            fx = std::min(fx, f);
            ex = std::max(ex, e);
            fy = std::min(fy, y);
            ey = y + 1;
        }
        if (ex <= fx) return true;  // nothing but clear texels
        content = {fx, fy, ex - fx, ey - fy};
    }

    // Covered rows and columns: the rectangle's bounds within the clip and the target.
    Vec2 corners[4] = {q.origin, q.origin + q.right, q.origin + q.down,
                       q.origin + q.right + q.down};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    int cx0 = std::max({0, clip.x, static_cast<int>(std::floor(minX))});
    int cy0 = std::max({0, clip.y, static_cast<int>(std::floor(minY))});
    int cx1 = std::min({target->w, clip.x + clip.w, static_cast<int>(std::ceil(maxX))});
    int cy1 = std::min({target->h, clip.y + clip.h, static_cast<int>(std::ceil(maxY))});
    if (cx1 <= cx0 || cy1 <= cy0) return true;
    {
        // Only the rows the coloured box lands on, and two more each side for the rounding of
        // the texel steps (a pixel reading a coloured texel is within a fraction of a pixel of
        // where that texel maps).
        const double e = double(du.x) * dv.y - double(du.y) * dv.x;
        if (std::fabs(e) > 1e-9) {
            double top = 1e30, bottom = -1e30;
            for (int c = 0; c < 4; ++c) {
                const double tu = (c & 1 ? content.x + content.w : content.x) - q.uvOrigin.x;
                const double tv = (c & 2 ? content.y + content.h : content.y) - q.uvOrigin.y;
                const double fa = (tu * dv.y - tv * dv.x) / e, fb = (du.x * tv - du.y * tu) / e;
                const double y = q.origin.y + fa * q.right.y + fb * q.down.y;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            cy0 = std::max(cy0, static_cast<int>(std::floor(top)) - 2);
            cy1 = std::min(cy1, static_cast<int>(std::ceil(bottom)) + 2);
            if (cy1 <= cy0) return true;
        }
    }

    const SDL_Color tint = in.tint;
    bool modulate = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    const auto* src = static_cast<const uint8_t*>(source->pixels);
    auto* dstBase = static_cast<uint8_t*>(target->pixels);
    constexpr double kOne = 65536.0;

    for (int y = cy0; y < cy1; ++y) {
        // Fractions at the centre of this row's first pixel, and per step right.
        double px = cx0 + 0.5 - q.origin.x, py = y + 0.5 - q.origin.y;
        double a0 = ax * px + ay * py, b0 = bx * px + by * py;
        // Pixel centres with 0 <= a < 1 and 0 <= b < 1.
        double lo = 0, hi = cx1 - cx0;
        auto limit = [&](double f0, double step) {
            if (std::fabs(step) < 1e-12) {
                if (f0 < 0 || f0 >= 1) hi = lo - 1;
                return;
            }
            double t0 = (0 - f0) / step, t1 = (1 - f0) / step;
            if (t0 > t1) std::swap(t0, t1);
            lo = std::max(lo, std::ceil(t0 - 1e-9));
            hi = std::min(hi, std::ceil(t1 - 1e-9));
        };
        limit(a0, ax);
        limit(b0, bx);
        if (hi <= lo) continue;
        int first = static_cast<int>(lo), last = static_cast<int>(hi);
        double a = a0 + ax * first, b = b0 + bx * first;
        // Texel coordinates in 16.16 fixed point along the row.
        int64_t u = std::llround((q.uvOrigin.x + a * du.x + b * dv.x) * kOne);
        int64_t v = std::llround((q.uvOrigin.y + a * du.y + b * dv.y) * kOne);
        int64_t stepU = std::llround((ax * du.x + bx * dv.x) * kOne);
        int64_t stepV = std::llround((ax * du.y + bx * dv.y) * kOne);
        auto* dst = reinterpret_cast<uint32_t*>(dstBase + y * target->pitch) + cx0 + first;
        int n = last - first;
        if (modulate)
            Row(dst, n, src, source->pitch, u, v, stepU, stepV, tx0, ty0, tx1, ty1, rowSpans,
                opaque, &content, Modulate{tint.r, tint.g, tint.b, tint.a});
        else
            Row(dst, n, src, source->pitch, u, v, stepU, stepV, tx0, ty0, tx1, ty1, rowSpans,
                opaque, &content, Plain{});
    }
    return true;
}

}  // namespace rm
