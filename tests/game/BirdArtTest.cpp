#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/AssetPaths.h"

namespace rm {
namespace {

// A bird kind as a colour-blind player or a grey-scale screen sees it: its mean
// luminance and its silhouette.
struct BirdLook {
    double luminance = 0;
    std::vector<uint8_t> mask;                  // alpha > 50% per pixel
    std::vector<std::array<double, 3>> linear;  // linear RGB of the opaque pixels
};

double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

using Matrix = std::array<std::array<double, 3>, 3>;

// Full dichromacy as the eye sees it, in linear RGB (Machado, Oliveira and Fernandes 2009,
// severity 1).
struct Deficiency {
    const char* name;
    Matrix m;
};
const Deficiency kDeficiencies[] = {
    {"no deficiency", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia (red-green)",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia (red-green)",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia (blue-yellow)",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

// CIELAB (D65) of a linear RGB colour.
std::array<double, 3> Lab(const std::array<double, 3>& rgb) {
    auto clamp = [](double v) { return v < 0 ? 0.0 : v > 1 ? 1.0 : v; };
    double r = clamp(rgb[0]), g = clamp(rgb[1]), b = clamp(rgb[2]);
    double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The kind's mean colour, as a player with the deficiency sees it, in CIELAB.
std::array<double, 3> MeanLab(const BirdLook& look, const Matrix& m) {
    std::array<double, 3> sum{};
    for (const auto& p : look.linear) {
        std::array<double, 3> seen{};
        for (int i = 0; i < 3; ++i)
            seen[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2];
        auto lab = Lab(seen);
        for (int i = 0; i < 3; ++i)
            sum[i] += lab[i];
    }
    for (auto& v : sum)
        v /= static_cast<double>(look.linear.size());
    return sum;
}

SDL_Surface* LoadRgba(const std::string& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return rgba;
}

BirdLook Look(int kind) {
    std::string base =
        (AssetPaths::Root() / "sprites/birds").string() + "/bird" + std::to_string(kind);
    SDL_Surface* body = LoadRgba(base + "_body.svg");
    SDL_Surface* eyes = LoadRgba(base + "_awake.svg");
    BirdLook look;
    if (!body || !eyes) return look;
    // The open eyes over the body, as a resting bird shows when its tree is complete.
    SDL_BlitSurface(eyes, nullptr, body, nullptr);
    double sum = 0;
    int count = 0;
    auto* px = static_cast<uint8_t*>(body->pixels);
    look.mask.resize(static_cast<size_t>(body->w * body->h));
    for (int y = 0; y < body->h; ++y)
        for (int x = 0; x < body->w; ++x) {
            uint8_t* p = px + y * body->pitch + x * 4;
            bool opaque = p[3] > 127;
            look.mask[static_cast<size_t>(y * body->w + x)] = opaque;
            if (!opaque) continue;
            sum += (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
            ++count;
            look.linear.push_back(
                {ToLinear(p[0] / 255.0), ToLinear(p[1] / 255.0), ToLinear(p[2] / 255.0)});
        }
    look.luminance = count ? sum / count : 0;
    SDL_FreeSurface(body);
    SDL_FreeSurface(eyes);
    return look;
}

TEST(BirdArt, EveryTwoKindsDifferInGreyAndInShape) {
    std::array<BirdLook, 11> looks;
    for (int k = 1; k <= 10; ++k) {
        looks[k] = Look(k);
        ASSERT_FALSE(looks[k].mask.empty()) << "bird" << k;
    }
    for (int a = 1; a <= 10; ++a)
        for (int b = a + 1; b <= 10; ++b) {
            // Grey levels a phone screen shows clearly apart.
            EXPECT_GE(std::fabs(looks[a].luminance - looks[b].luminance), 0.05)
                << "bird" << a << " and bird" << b << " look alike in grey";
            // And a marking or outline of its own: the silhouettes differ by a few percent.
            ASSERT_EQ(looks[a].mask.size(), looks[b].mask.size());
            int both = 0, either = 0;
            for (size_t i = 0; i < looks[a].mask.size(); ++i) {
                both += looks[a].mask[i] && looks[b].mask[i];
                either += looks[a].mask[i] || looks[b].mask[i];
            }
            EXPECT_LT(static_cast<double>(both) / either, 0.97)
                << "bird" << a << " and bird" << b << " share one silhouette";
        }
}

// The kinds come in sizes as well as crests and tails, all standing on one feet line: every two
// kinds' outlines differ by a clear share of the area they cover together, and no kind is cut
// by its frame.
TEST(BirdArt, EveryTwoKindsDifferInOutlineAndNoneTouchesItsFrame) {
    std::array<BirdLook, 11> looks;
    int side = 0;
    for (int k = 1; k <= 10; ++k) {
        looks[k] = Look(k);
        ASSERT_FALSE(looks[k].mask.empty()) << "bird" << k;
        side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(looks[k].mask.size()))));
        ASSERT_EQ(static_cast<size_t>(side * side), looks[k].mask.size()) << "bird" << k;
        int edge = 0;
        for (int i = 0; i < side; ++i)
            for (int at : {i, (side - 1) * side + i, i * side, i * side + side - 1})
                edge += looks[k].mask[static_cast<size_t>(at)];
        EXPECT_EQ(edge, 0) << "bird" << k << " is cut by its frame";
    }
    double most = 0;
    int mostA = 0, mostB = 0;
    for (int a = 1; a <= 10; ++a)
        for (int b = a + 1; b <= 10; ++b) {
            int both = 0, either = 0;
            for (size_t i = 0; i < looks[a].mask.size(); ++i) {
                both += looks[a].mask[i] && looks[b].mask[i];
                either += looks[a].mask[i] || looks[b].mask[i];
            }
            double overlap = static_cast<double>(both) / either;
            if (overlap > most) {
                most = overlap;
                mostA = a;
                mostB = b;
            }
            EXPECT_LT(overlap, 0.85) << "bird" << a << " and bird" << b << " share an outline";
        }
    std::printf("closest outlines (bird%d, bird%d) share %.3f of their area\n", mostA, mostB, most);
}

// Each pair of kinds keeps a colour distance a glance tells apart (CIELAB delta E of the
// kinds' mean colours) for colour-blind players as well as for everyone else.
TEST(BirdArt, EveryTwoKindsStayApartInColourBlindSight) {
    std::array<BirdLook, 11> looks;
    for (int k = 1; k <= 10; ++k) {
        looks[k] = Look(k);
        ASSERT_FALSE(looks[k].linear.empty()) << "bird" << k;
    }
    constexpr double kMinDeltaE = 8.0;
    for (const auto& d : kDeficiencies) {
        std::array<std::array<double, 3>, 11> lab{};
        for (int k = 1; k <= 10; ++k)
            lab[k] = MeanLab(looks[k], d.m);
        double closest = 1e9;
        for (int a = 1; a <= 10; ++a)
            for (int b = a + 1; b <= 10; ++b) {
                double de =
                    std::hypot(lab[a][0] - lab[b][0], lab[a][1] - lab[b][1], lab[a][2] - lab[b][2]);
                closest = std::min(closest, de);
                EXPECT_GE(de, kMinDeltaE)
                    << "bird" << a << " and bird" << b << " look alike in " << d.name;
            }
        std::printf("closest pair in %s: delta E %.1f\n", d.name, closest);
    }
}

// Mean luminance of a level background over the 1080x1920 design screen it is centred on, where
// the board stands.
double BackgroundLuminance(const std::string& theme) {
    SDL_Surface* bg =
        LoadRgba((AssetPaths::Root() / "sprites/bg").string() + "/bg_" + theme + ".svg");
    if (!bg) return -1;
    const int x0 = (bg->w - bg->w * 1080 / 1440) / 2, y0 = (bg->h - bg->h * 1920 / 2520) / 2;
    double sum = 0;
    int count = 0;
    auto* px = static_cast<uint8_t*>(bg->pixels);
    for (int y = y0; y < bg->h - y0; ++y)
        for (int x = x0; x < bg->w - x0; ++x) {
            uint8_t* p = px + y * bg->pitch + x * 4;
            sum += (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
            ++count;
        }
    SDL_FreeSurface(bg);
    return count ? sum / count : -1;
}

// Pale kinds must not fade into a light sky nor dark kinds into the night: every kind keeps a
// luminance distance from every theme's background larger than the kinds keep from each other.
TEST(BirdArt, EveryKindStandsClearOfEveryThemesBackground) {
    constexpr double kMinDistance = 0.08;
    std::array<double, 11> lum{};
    for (int k = 1; k <= 10; ++k)
        lum[k] = Look(k).luminance;
    for (const char* theme : {"green", "yellow", "purple", "black"}) {
        double bg = BackgroundLuminance(theme);
        ASSERT_GE(bg, 0) << theme;
        double closest = 1;
        for (int k = 1; k <= 10; ++k) {
            closest = std::min(closest, std::fabs(lum[k] - bg));
            EXPECT_GE(std::fabs(lum[k] - bg), kMinDistance)
                << "bird" << k << " (" << lum[k] << ") fades into the " << theme << " background ("
                << bg << ")";
        }
        std::printf("%s background: luminance %.3f, closest kind %.3f away\n", theme, bg, closest);
    }
}

// On the night theme Soot, the charcoal kind, sits on a pale rim drawn behind its body: the
// part of the rim that shows round the body must be wide enough to see and far brighter than
// the night sky.
TEST(BirdArt, SootsNightRimShowsRoundItsBodyAndStandsClearOfTheNightSky) {
    const std::string base = (AssetPaths::Root() / "sprites/birds").string();
    SDL_Surface* body = LoadRgba(base + "/bird9_body.svg");
    SDL_Surface* rim = LoadRgba(base + "/bird9_rim.svg");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(rim, nullptr);
    ASSERT_EQ(body->w, rim->w);
    ASSERT_EQ(body->h, rim->h);
    int bodyPixels = 0, ringPixels = 0;
    double ringLuminance = 0;
    for (int y = 0; y < body->h; ++y)
        for (int x = 0; x < body->w; ++x) {
            auto* b = static_cast<uint8_t*>(body->pixels) + y * body->pitch + x * 4;
            auto* r = static_cast<uint8_t*>(rim->pixels) + y * rim->pitch + x * 4;
            if (b[3] > 127) {
                ++bodyPixels;
            } else if (r[3] > 127) {
                ++ringPixels;
                ringLuminance += (0.2126 * r[0] + 0.7152 * r[1] + 0.0722 * r[2]) / 255.0;
            }
        }
    SDL_FreeSurface(body);
    SDL_FreeSurface(rim);
    ASSERT_GT(ringPixels, 0) << "the rim hides behind the body";
    ringLuminance /= ringPixels;
    // About two pixels all round a body of this size.
    EXPECT_GT(static_cast<double>(ringPixels) / bodyPixels, 0.08);
    double sky = BackgroundLuminance("black");
    ASSERT_GE(sky, 0);
    EXPECT_GE(ringLuminance - sky, 0.4) << "rim " << ringLuminance << " on sky " << sky;
    std::printf("Soot's rim: %d pixels round %d, luminance %.3f on a sky of %.3f\n", ringPixels,
                bodyPixels, ringLuminance, sky);
}

}  // namespace
}  // namespace rm
