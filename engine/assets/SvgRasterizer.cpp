/*
 * Reads the size an SVG drawing declares and turns its text into RGBA32 pixels through SDL_image.
 * NaturalSize scans just the opening svg tag, so a caller can learn the size without a full parse
 * and pass it back with a scale. RasterizeQuietly then refuses an oversized drawing, lowers the
 * scale to fit and draws; Rasterize wraps it and logs a failure. Nothing is kept here between
 * calls, and the reason for a failure travels in SDL's error text.
 */
#include "engine/assets/SvgRasterizer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/io/Log.h"

namespace rm {

namespace {

// The value of attribute `name` inside the tag text, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        bool startsWord = pos > 0 && (tag[pos - 1] == ' ' || tag[pos - 1] == '\n' ||
                                      tag[pos - 1] == '\t' || tag[pos - 1] == '\r');
        size_t p = pos + name.size();
        while (p < tag.size() && tag[p] == ' ')
            ++p;
        // The name must be a whole word followed by an equals sign. In stroke-width="2" width="64"
        // the first match for width follows a hyphen, so it is skipped and the search goes on to
        // 64.
        if (!startsWord || p >= tag.size() || tag[p] != '=') {
            pos += name.size();
            continue;
        }
        ++p;
        while (p < tag.size() && tag[p] == ' ')
            ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return {};
        char quote = tag[p++];
        size_t end = tag.find(quote, p);
        if (end == std::string_view::npos) return {};
        return tag.substr(p, end - p);
    }
    return {};
}

// A positive length in pixels ("150", "150px", "150.5"); 0 when it is something else.
float Length(std::string_view v) {
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    float out = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc()) return 0;
    std::string_view unit(end, static_cast<size_t>(v.data() + v.size() - end));
    while (!unit.empty() && unit.back() == ' ')
        unit.remove_suffix(1);
    // For "100%" the number reads as 100 but "%" is left over as the unit, so the result is 0 and
    // NaturalSize turns to the viewBox.
    if (!unit.empty() && unit != "px") return 0;
    return std::isfinite(out) && out > 0 ? out : 0;
}

}  // namespace

std::optional<Vec2> SvgRasterizer::NaturalSize(std::string_view svg) {
    size_t start = svg.find("<svg");
    if (start == std::string_view::npos) return std::nullopt;
    size_t end = svg.find('>', start);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view tag = svg.substr(start, end - start);
    float w = Length(Attribute(tag, "width")), h = Length(Attribute(tag, "height"));
    if (w > 0 && h > 0) return Vec2(w, h);
    // Copied so that commas can be overwritten: "0,0,64,32" becomes four spaced numbers, the last
    // two giving 64 x 32. Without the attribute the text is empty and the first from_chars fails.
    std::string box(Attribute(tag, "viewBox"));
    for (char& c : box)
        if (c == ',') c = ' ';
    float v[4] = {0, 0, 0, 0};
    const char* p = box.data();
    const char* e = box.data() + box.size();
    for (float& f : v) {
        while (p < e && *p == ' ')
            ++p;
        auto [next, ec] = std::from_chars(p, e, f);
        if (ec != std::errc()) return std::nullopt;
        p = next;
    }
    if (v[2] > 0 && v[3] > 0 && std::isfinite(v[2]) && std::isfinite(v[3])) return Vec2(v[2], v[3]);
    return std::nullopt;
}

std::optional<std::string> SvgRasterizer::SizeProblem(Vec2 naturalSize) {
    const double w = naturalSize.x, h = naturalSize.y;
    if (w <= kMaxSide && h <= kMaxSide) return std::nullopt;  // false for NaN too
    // Whole pixels as such; absurd sizes short ("3e+38", "nan") so the line stays readable.
    auto pixels = [](double v) {
        char out[32];
        std::snprintf(out, sizeof out, std::fabs(v) < 1e9 ? "%.0f" : "%.3g", v);
        return std::string(out);
    };
    return "the drawing is " + pixels(w) + " x " + pixels(h) + " pixels, more than " +
           std::to_string(kMaxSide) + " a side";
}

float SvgRasterizer::FitScale(Vec2 naturalSize, float scale) {
    const float longest = std::max(naturalSize.x, naturalSize.y);
    // Written as negated tests so that a NaN also leaves here, with the scale unchanged.
    if (!(longest > 0) || !(scale > 0)) return scale;
    // A 1000 x 500 drawing at scale 8 would be 8000 wide; 4096 / 1000 lowers the scale to 4.096,
    // giving 4096 x 2048.
    return std::min(scale, static_cast<float>(kMaxSide) / longest);
}

SDL_Surface* SvgRasterizer::RasterizeQuietly(std::string_view svg, Vec2 naturalSize, float scale) {
    if (auto problem = SizeProblem(naturalSize)) {
        SDL_SetError("%s", problem->c_str());
        return nullptr;
    }
    if (!(scale > 0) || !std::isfinite(scale)) {
        SDL_SetError("no usable scale to draw at");
        return nullptr;
    }
    scale = FitScale(naturalSize, scale);
    // A side of 0.3 pixels at scale 1 rounds to 0, hence the lower bound of 1.
    const int w = std::clamp(static_cast<int>(std::lround(naturalSize.x * scale)), 1, kMaxSide);
    const int h = std::clamp(static_cast<int>(std::lround(naturalSize.y * scale)), 1, kMaxSide);
    // The stream reads the text in place, so svg must stay alive until the load returns. The
    // loader leaves the stream open for the close below.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!raw || raw->format->format == SDL_PIXELFORMAT_RGBA32) return raw;
    // Conversion makes a second surface, so raw is freed whether or not it succeeds; a failure
    // returns null.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return rgba;
}

SDL_Surface* SvgRasterizer::Rasterize(std::string_view svg, Vec2 naturalSize, float scale,
                                      std::string_view what) {
    SDL_Surface* s = RasterizeQuietly(svg, naturalSize, scale);
    if (!s)
        Log::Error("Resources: cannot rasterise \"" + std::string(what) + "\": " + SDL_GetError());
    return s;
}

}  // namespace rm
