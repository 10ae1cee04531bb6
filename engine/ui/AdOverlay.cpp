/*
 * Draws a full-screen countdown over the game and swallows pointer input while it is up. Showing
 * it registers a draw callback and a pointer capture and blocks the keyboard; hiding or destroying
 * it undoes all three. Drawing and hit testing both take their geometry from one layout function,
 * so the close button is touched where it is painted. Layout and drawing have y growing downwards,
 * while pointer positions have it growing upwards and are flipped on the way in. The picture is
 * split into a part that depends only on screen size and safe area, which may be kept as a
 * texture, and the bar fill and number drawn over it every frame.
 */
#include "engine/ui/AdOverlay.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/input/Keyboard.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/GlyphRunCache.h"

namespace rm {

namespace {

const Color kBackground = Color::Hex(0x14161e);
const Color kCardTop = Color::Hex(0x5cc4b4);
const Color kCardBottom = Color::Hex(0x2c8a86);
const Color kAccent = Color::Hex(0xffc845);
const Color kButton = Color::Hex(0x3a3f4e);
const Color kTrack = Color::Hex(0x2c303c);
const Color kCaption = Color::Hex(0xa8aebf);
const Color kWhite = Color::White();

// The safe area in device pixels: the platform's screen information is in its own
// pixels, which may not be the drawable's.
void SafeRect(int width, int height, Vec2* min, Vec2* max) {
    ScreenInfo info = PlatformServices::Screen();
    // Without screen information the drawable's own size stands in, which also keeps the divisions
    // below away from zero.
    if (info.Width() <= 0 || info.Height() <= 0) info.SetSize(width, height);
    PixelRect safe = info.SafeArea();
    // A drawable 540 wide on a screen reported as 1080 wide gives 0.5, so a safe edge at 100 lands
    // at 50.
    float sx = static_cast<float>(width) / info.Width();
    float sy = static_cast<float>(height) / info.Height();
    *min = {safe.x * sx, safe.y * sy};
    *max = {safe.Right() * sx, safe.Bottom() * sy};
}

// A zero vector stays zero instead of dividing by zero, so repeated points in an outline give no
// NaN normals.
Vec2 Unit(Vec2 v) {
    float len = v.Length();
    return len > 0 ? v / len : Vec2{0, 0};
}

// A convex polygon with a one-pixel soft edge, so the software renderer's hard triangle
// edges do not look jagged. `colorAt` colours each point (gradients).
template <class ColorAt>
void FillConvex(RenderDevice& device, const std::vector<Vec2>& pts, ColorAt colorAt) {
    const int n = static_cast<int>(pts.size());
    if (n < 3) return;
    Vec2 centre{0, 0};
    for (Vec2 p : pts)
        centre = centre + p;
    centre = centre * (1.0f / n);
    std::vector<Vertex> v;
    std::vector<int> idx;
    // Vertex 0 is the centre, 1 to n the outline, and n + 1 to 2n the transparent outer ring; the
    // indices below rely on this order.
    v.reserve(2 * n + 1);
    v.push_back({centre, colorAt(centre), {0, 0}});
    for (int i = 0; i < n; ++i)
        v.push_back({pts[i], colorAt(pts[i]), {0, 0}});
    for (int i = 0; i < n; ++i) {
        // Outward along the bisector of the two edges' normals.
        Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
        Vec2 e1 = Unit(b - a), e2 = Unit(c - b);
        Vec2 nrm = Vec2{e1.y, -e1.x} + Vec2{e2.y, -e2.x};
        // Flipping any normal that points towards the centre lets callers list their points in
        // either winding.
        if ((b - centre).x * nrm.x + (b - centre).y * nrm.y < 0) nrm = nrm * -1.0f;
        nrm = Unit(nrm);
        // The colour is sampled at the outline point, not at the pushed-out one, so a gradient is
        // never asked for a position outside the shape.
        v.push_back({b + nrm, colorAt(b).WithAlpha(0), {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        // Each edge gives one fan triangle and two for the soft rim. With n = 4, the last edge (i
        // = 3, j = 0) yields 0-4-1, 4-8-5 and 4-5-1, closing the shape without a repeated first
        // point.
        idx.insert(idx.end(), {0, 1 + i, 1 + j});
        idx.insert(idx.end(), {1 + i, 1 + n + i, 1 + n + j});
        idx.insert(idx.end(), {1 + i, 1 + n + j, 1 + j});
    }
    device.DrawGeometry(nullptr, v, idx);
}

void FillConvex(RenderDevice& device, const std::vector<Vec2>& pts, Color c) {
    FillConvex(device, pts, [c](Vec2) { return c; });
}

std::vector<Vec2> Circle(Vec2 centre, float r) {
    constexpr int kSegments = 64;
    std::vector<Vec2> pts;
    for (int i = 0; i < kSegments; ++i) {
        float a = 2 * std::numbers::pi_v<float> * i / kSegments;
        pts.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return pts;
}

std::vector<Vec2> RoundedRect(Vec2 min, Vec2 size, float r) {
    constexpr int kCornerSegments = 10;
    // A radius over half the shorter side would make the corner arcs overlap; at exactly half, the
    // ends become semicircles.
    r = std::min({r, size.x / 2, size.y / 2});
    // The order follows the angle: corner c sweeps from c to c + 1 quarter turns, so the first
    // covers the +x, +y quadrant. Reordering the centres would make the outline cross itself.
    const Vec2 centres[4] = {{min.x + size.x - r, min.y + size.y - r},
                             {min.x + r, min.y + size.y - r},
                             {min.x + r, min.y + r},
                             {min.x + size.x - r, min.y + r}};
    std::vector<Vec2> pts;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= kCornerSegments; ++i) {
            float a = std::numbers::pi_v<float> / 2 * (c + static_cast<float>(i) / kCornerSegments);
            pts.push_back({centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)});
        }
    return pts;
}

// A bar from a to b, `width` thick.
std::vector<Vec2> Stroke(Vec2 a, Vec2 b, float width) {
    Vec2 d = Unit(b - a);
    Vec2 n{-d.y * width / 2, d.x * width / 2};
    return {a + n, b + n, b - n, a - n};
}

// One line centred on a point, in the game's font; nothing (the font logs) without one.
void Label(RenderDevice& device, const std::string& text, float size, Vec2 centre, Color c) {
    int px = std::max(1, static_cast<int>(std::lround(size)));
    const std::string& file = FontLibrary::DefaultFontPath();
    TTF_Font* font = FontLibrary::Get(file, px);
    if (!font) return;
    const GlyphRunCache::Run* run = GlyphRunCache::Get().Find(device, font, file, px, text);
    if (!run) return;
    float w = static_cast<float>(run->width), h = static_cast<float>(run->height);
    // Whole-pixel placement keeps the rendered glyphs from being blurred by resampling.
    Vec2 tl{std::round(centre.x - w / 2), std::round(centre.y - h / 2)};
    const Vec2 corners[4] = {{tl.x, tl.y + h}, {tl.x + w, tl.y + h}, {tl.x + w, tl.y}, tl};
    device.DrawQuad(run->texture.get(), corners, 0, 0, w, h, c);
}

}  // namespace

AdOverlay::~AdOverlay() {
    // Both registered callbacks hold `this`, so they must be gone before the object is.
    Uninstall();
}

void AdOverlay::Show(double secondsLeft, std::function<void()> onClose) {
    onClose_ = std::move(onClose);
    // The total is taken anew on each call, so the bar starts empty even if the overlay is already
    // visible.
    secondsLeft_ = totalSeconds_ = std::max(0.0, secondsLeft);
    pressedClose_ = false;
    visible_ = true;
    // An id of zero means not registered; the checks keep a second Show from registering twice.
    if (!coverId_) coverId_ = RenderSystem::AddScreenCover([this](RenderDevice& d) { Draw(d); });
    if (!captureId_)
        captureId_ = EventSystem::AddPointerCapture(
            [this](EventSystem::PointerPhase phase, Vec2 p) { return OnPointer(phase, p); });
    Keyboard::SetBlocked(true);
}

void AdOverlay::SetSecondsLeft(double secondsLeft) {
    // The total stays as it was, so the bar's share moves with this value; Draw clamps the share
    // if the time left exceeds the total.
    secondsLeft_ = std::max(0.0, secondsLeft);
}

void AdOverlay::Hide() {
    visible_ = false;
    // The callback is dropped without being run. Since this destroys it, Hide must not be called
    // from inside it.
    onClose_ = nullptr;
    pressedClose_ = false;
    Uninstall();
}

void AdOverlay::Uninstall() {
    if (coverId_) RenderSystem::RemoveScreenCover(coverId_);
    // The keyboard is released only if this overlay holds the capture, so destroying one that was
    // never shown, or was already hidden, leaves the block alone.
    if (captureId_) {
        EventSystem::RemovePointerCapture(captureId_);
        Keyboard::SetBlocked(false);
    }
    coverId_ = captureId_ = 0;
    still_.reset();
}

AdOverlay::Layout AdOverlay::LayoutFor(int width, int height) {
    Layout l;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // One unit is a pixel at 1080 x 1920, and the tighter side decides: 540 x 1920 gives 0.5. The
    // floor keeps sizes positive on tiny screens.
    const float u = std::max(0.1f, std::min(w / 1080, h / 1920));
    l.unit = u;
    Vec2 safeMin, safeMax;
    SafeRect(width, height, &safeMin, &safeMax);
    const float margin = 40 * u;
    l.closeRadius = 52 * u;
    // At 1080 x 1920 with no insets the centre is (988, 92): 40 of margin plus 52 of radius in
    // from the top right corner.
    l.closeCentre = {safeMax.x - margin - l.closeRadius, safeMin.y + margin + l.closeRadius};
    l.badgeSize = {104 * u, 60 * u};
    l.badgeMin = {safeMin.x + margin, l.closeCentre.y - l.badgeSize.y / 2};

    // In portrait the width usually decides (928.8 of 1080); at 1920 x 1080 the unit is 0.5625, so
    // the card stops at 540 and leaves height for the bar, caption and number below.
    float cardW = std::min(w * 0.86f, 960 * u);
    l.cardSize = {cardW, cardW * 9 / 16};
    l.cardMin = {(w - cardW) / 2, h * 0.42f - l.cardSize.y / 2};
    l.barMin = {l.cardMin.x, l.cardMin.y + l.cardSize.y + 48 * u};
    l.barSize = {cardW, 14 * u};
    l.captionCentre = {w / 2, l.barMin.y + 110 * u};
    l.numberCentre = {w / 2, l.captionCentre.y + 130 * u};
    return l;
}

Vec2 AdOverlay::CloseButtonScreenPoint() {
    Layout l = LayoutFor(Screen::width(), Screen::height());
    // Flipped back to y up, the inverse of what OnCloseButton does: a centre 92 below the top of a
    // 1920 screen is returned as 1828.
    return {l.closeCentre.x, Screen::height() - l.closeCentre.y};
}

bool AdOverlay::OnCloseButton(Vec2 screen) const {
    Layout l = LayoutFor(Screen::width(), Screen::height());
    Vec2 p{screen.x, Screen::height() - screen.y};
    // A little larger than drawn: fingers are wider than the cross.
    float reach = l.closeRadius + 24 * l.unit;
    return (p - l.closeCentre).Length() <= reach;
}

bool AdOverlay::OnPointer(EventSystem::PointerPhase phase, Vec2 screen) {
    // Once hidden, input passes through; while visible every phase returns true, including those
    // not handled below.
    if (!visible_) return false;
    using Phase = EventSystem::PointerPhase;
    if (phase == Phase::Press) {
        pressedClose_ = OnCloseButton(screen);
    } else if (phase == Phase::Release) {
        // Press and release must both land on the button, so sliding off it before lifting cancels
        // the close.
        bool close = pressedClose_ && OnCloseButton(screen);
        // Cleared before the callback runs, so one press can close at most once.
        pressedClose_ = false;
        // The callback stays set: the SDK hides the overlay at its next tick.
        if (close && onClose_) onClose_();
    }
    return true;
}

void AdOverlay::Draw(RenderDevice& device) {
    if (!visible_) return;
    const int width = device.width(), height = device.height();
    const Layout l = LayoutFor(width, height);
    const float u = l.unit;
    Vec2 safeMin, safeMax;
    SafeRect(width, height, &safeMin, &safeMax);
    // On the headless software screen the picture but for the bar's fill and the number is
    // drawn once and kept: a full screen of soft-edged shapes through SDL's triangle filler
    // costs tens of milliseconds a frame at 1080 x 1920, a copy of the kept pixels one or two.
    const bool keep = device.headless() && device.software();
    // The kept texture is valid only for the device that made it and for the same size and safe
    // area; a change in any of these redraws it.
    const bool kept = keep && still_ && stillDevice_ == device.serial() && stillW_ == width &&
                      stillH_ == height && stillSafeMin_ == safeMin && stillSafeMax_ == safeMax;
    if (kept) {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        const Vec2 corners[4] = {{0, h}, {w, h}, {w, 0}, {0, 0}};
        device.DrawQuad(still_.get(), corners, 0, 0, w, h, kWhite);
    } else {
        DrawStill(device, l);
        // The old texture goes even if no new one can be made, so a failed pixel read just means
        // drawing everything again next frame.
        still_.reset();
        if (keep)
            if (SDL_Surface* pixels = device.ReadPixels()) {
                // The pixels are read before the fill and number are drawn; otherwise a stale
                // countdown would be baked into the kept picture.
                still_ = device.CreateTexture(pixels, true);
                SDL_FreeSurface(pixels);
                stillDevice_ = device.serial();
                stillW_ = width;
                stillH_ = height;
                stillSafeMin_ = safeMin;
                stillSafeMax_ = safeMax;
            }
    }
    // How much is watched (over the track), and the whole seconds left.
    double watched = totalSeconds_ > 0 ? 1.0 - secondsLeft_ / totalSeconds_ : 1.0;
    // With 12 of 30 seconds left, 0.6 of the bar is filled. A total of zero counts as fully
    // watched.
    float fill = static_cast<float>(std::clamp(watched, 0.0, 1.0)) * l.barSize.x;
    // A fill narrower than the bar is high would get a smaller corner radius and stick out of the
    // track's round end, so it waits until it can be a full circle.
    if (fill >= l.barSize.y)
        FillConvex(device, RoundedRect(l.barMin, {fill, l.barSize.y}, l.barSize.y / 2), kAccent);
    Label(device, std::to_string(countdown()), 160 * u, l.numberCentre, kWhite);
}

// What is drawn here may depend only on the layout and constants, because Draw may reuse the
// result for many frames; anything that changes over time belongs in Draw.
void AdOverlay::DrawStill(RenderDevice& device, const Layout& l) {
    const float u = l.unit;
    device.FillRect(0, 0, device.width(), device.height(), kBackground);

    // The sample video: a card with a play mark.
    const Vec2 cardMin = l.cardMin, cardSize = l.cardSize;
    FillConvex(device, RoundedRect(cardMin, cardSize, 36 * u), [&](Vec2 p) {
        float t = std::clamp((p.y - cardMin.y) / cardSize.y, 0.0f, 1.0f);
        return Color::Lerp(kCardTop, kCardBottom, t);
    });
    // The triangle's far corners lie about 1.17 s from this point, inside the disc's radius of 1.6
    // s.
    Vec2 play{cardMin.x + cardSize.x / 2, cardMin.y + cardSize.y * 0.4f};
    float s = cardSize.y * 0.16f;
    FillConvex(device, Circle(play, s * 1.6f), kWhite.WithAlpha(0.25f));
    FillConvex(
        device,
        {{play.x - s * 0.6f, play.y - s}, {play.x + s, play.y}, {play.x - s * 0.6f, play.y + s}},
        kWhite);
    Label(device, "Sample video", 56 * u, {play.x, cardMin.y + cardSize.y * 0.78f}, kWhite);

    // The bar's track and its caption; the fill and the number go over them each frame (they
    // touch nothing else drawn here).
    FillConvex(device, RoundedRect(l.barMin, l.barSize, l.barSize.y / 2), kTrack);
    Label(device, "Reward in", 48 * u, l.captionCentre, kCaption);

    // The "Ad" mark and the close button, clear of the notch.
    FillConvex(device, RoundedRect(l.badgeMin, l.badgeSize, l.badgeSize.y / 2), kAccent);
    Label(device, "Ad", 40 * u, l.badgeMin + l.badgeSize * 0.5f, kBackground);
    FillConvex(device, Circle(l.closeCentre, l.closeRadius), kButton);
    // The arm is measured per axis, so each stroke reaches about 0.59 of the radius from the
    // centre and stays within the disc.
    float arm = l.closeRadius * 0.42f, thick = 9 * u;
    Vec2 c = l.closeCentre;
    FillConvex(device, Stroke(c + Vec2{-arm, -arm}, c + Vec2{arm, arm}, thick), kWhite);
    FillConvex(device, Stroke(c + Vec2{-arm, arm}, c + Vec2{arm, -arm}, thick), kWhite);
}

}  // namespace rm
