#include "engine/assets/SvgRasterizer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/io/Compat.h"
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
    auto [end, ec] = FromChars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc()) return 0;
    std::string_view unit(end, static_cast<size_t>(v.data() + v.size() - end));
    while (!unit.empty() && unit.back() == ' ')
        unit.remove_suffix(1);
    if (!unit.empty() && unit != "px") return 0;
    return std::isfinite(out) && out > 0 ? out : 0;
}

// The four numbers of a viewBox attribute ("0 0 1080 1920", commas allowed); false if
// there are not four.
bool ViewBox(std::string_view tag, float out[4]) {
    std::string box(Attribute(tag, "viewBox"));
    for (char& c : box)
        if (c == ',') c = ' ';
    const char* p = box.data();
    const char* e = box.data() + box.size();
    for (int i = 0; i < 4; ++i) {
        while (p < e && *p == ' ')
            ++p;
        auto [next, ec] = FromChars(p, e, out[i]);
        if (ec != std::errc() || !std::isfinite(out[i])) return false;
        p = next;
    }
    return true;
}

// Raster pixels per unit of the drawing, as SDL_image works it out from the size asked for
// (0 when the drawing is refused).
float PixelsPerUnit(Vec2 naturalSize, float scale) {
    if (SvgRasterizer::SizeProblem(naturalSize) || !(scale > 0) || !std::isfinite(scale)) return 0;
    scale = SvgRasterizer::FitScale(naturalSize, scale);
    constexpr int kMax = SvgRasterizer::kMaxSide;
    const int w = std::clamp(static_cast<int>(std::lround(naturalSize.x * scale)), 1, kMax);
    const int h = std::clamp(static_cast<int>(std::lround(naturalSize.y * scale)), 1, kMax);
    return std::min(static_cast<float>(w) / naturalSize.x, static_cast<float>(h) / naturalSize.y);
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
    std::string box(Attribute(tag, "viewBox"));
    for (char& c : box)
        if (c == ',') c = ' ';
    float v[4] = {0, 0, 0, 0};
    const char* p = box.data();
    const char* e = box.data() + box.size();
    for (float& f : v) {
        while (p < e && *p == ' ')
            ++p;
        auto [next, ec] = FromChars(p, e, f);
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

Vec2 SvgRasterizer::RasterSize(Vec2 naturalSize, float scale) {
    const float k = PixelsPerUnit(naturalSize, scale);
    if (!(k > 0)) return {0, 0};
    // SDL_image fits the drawing into the size asked for, keeping its shape, and rounds.
    return {std::round(naturalSize.x * k), std::round(naturalSize.y * k)};
}

bool SvgRasterizer::CanSplit(std::string_view svg) {
    size_t start = svg.find("<svg");
    if (start == std::string_view::npos) return false;
    size_t end = svg.find('>', start);
    if (end == std::string_view::npos) return false;
    std::string_view tag = svg.substr(start + 4, end - start - 4);
    // Every attribute must be one of these: anything else (preserveAspectRatio, a style, a
    // transform) could place the drawing otherwise than a band's own element says.
    size_t p = 0;
    while (true) {
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])))
            ++p;
        if (p >= tag.size() || tag[p] == '/') break;
        size_t eq = tag.find('=', p);
        if (eq == std::string_view::npos) return false;
        std::string_view name = tag.substr(p, eq - p);
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        if (name != "xmlns" && name != "xmlns:xlink" && name != "width" && name != "height" &&
            name != "viewBox" && name != "version")
            return false;
        size_t q = eq + 1;
        while (q < tag.size() && tag[q] == ' ')
            ++q;
        if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) return false;
        size_t close = tag.find(tag[q], q + 1);
        if (close == std::string_view::npos) return false;
        p = close + 1;
    }
    // The drawing's own size must be its viewBox's, so that a band's element, which says
    // its size in the drawing's units, places it as the whole one does.
    std::string_view head = svg.substr(start, end - start);
    float w = Length(Attribute(head, "width")), h = Length(Attribute(head, "height"));
    float box[4];
    return w > 0 && h > 0 && ViewBox(head, box) && w == box[2] && h == box[3];
}

SvgRasterizer::Band SvgRasterizer::RasterizeRows(std::string_view svg, Vec2 naturalSize,
                                                 float scale, int y0, int y1) {
    const Vec2 size = RasterSize(naturalSize, scale);
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (w <= 0 || y0 < 0 || y1 > h || y0 >= y1 || !CanSplit(svg)) {
        SDL_SetError("no such band of this drawing (rows %d to %d of %d)", y0, y1, h);
        return {};
    }
    const size_t start = svg.find("<svg"), end = svg.find('>', start);
    float box[4] = {0, 0, 0, 0};
    ViewBox(svg.substr(start, end - start), box);
    const float k = PixelsPerUnit(naturalSize, scale);
    // The band is drawn with a row above and below it and a column to the right, so that
    // nanosvg's last pass, which gives transparent pixels their neighbours' colour, sees the
    // neighbours the whole raster has there; only the band's own pixels are kept.
    const int above = y0 > 0 ? 1 : 0, below = y1 < h ? 1 : 0;
    const int rows = y1 - y0 + above + below, cols = w + 1;
    char root[256];
    std::snprintf(root, sizeof root,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.9g\" height=\"%.9g\" "
                  "viewBox=\"%.9g %.9g %.9g %.9g\"",
                  static_cast<double>(cols / k), static_cast<double>(rows / k),
                  static_cast<double>(box[0]),
                  static_cast<double>(box[1] + static_cast<float>(y0 - above) / k),
                  static_cast<double>(cols / k), static_cast<double>(rows / k));
    std::string band;
    band.reserve(svg.size() + sizeof root);
    band.append(svg.substr(0, start)).append(root).append(svg.substr(end));
    SDL_RWops* rw = SDL_RWFromConstMem(band.data(), static_cast<int>(band.size()));
    if (!rw) return {};
    SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, cols, rows);
    SDL_RWclose(rw);
    if (!drawn) return {};
    if (drawn->format->format != SDL_PIXELFORMAT_RGBA32 || drawn->w < w ||
        drawn->h < above + (y1 - y0)) {
        SDL_SetError("a band of the drawing came out %d x %d", drawn->w, drawn->h);
        SDL_FreeSurface(drawn);
        return {};
    }
    return {drawn, above};
}

SDL_Surface* SvgRasterizer::Rasterize(std::string_view svg, Vec2 naturalSize, float scale,
                                      std::string_view what) {
    SDL_Surface* s = RasterizeQuietly(svg, naturalSize, scale);
    if (!s)
        Log::Error("Resources: cannot rasterise \"" + std::string(what) + "\": " + SDL_GetError());
    return s;
}

}  // namespace rm
