#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

struct SDL_Color;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Window;

namespace rm {

class EffectCache;

enum class BlendMode { Alpha, Additive, Multiply, None };

// One vertex in target pixels (x right, y down), with colour and texture coordinates
// (0..1 across the whole texture, y down).
struct Vertex {
    Vec2 pos;
    Color color;
    Vec2 uv;
};

// Wraps SDL_Renderer: a window (vsync, high-DPI) or a headless software target.
//
// Textures made by a device die with it: when the device goes, every texture it made that
// is still referenced is detached (draws nothing) instead of dangling.
class RenderDevice {
  public:
    // A resizable portrait window; sizes are in window points, the drawable may be larger.
    // Null (with a log line) when no window or renderer can be made.
    static std::unique_ptr<RenderDevice> CreateWindowed(int width, int height,
                                                        const std::string& title);
    // A software renderer into an off-screen surface of the given pixel size.
    static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // The most recently made device that is still alive, or null. Resources and the render
    // system use it when no device is given.
    static RenderDevice* Current();
    // Unique per device for the whole run (caches of textures key on it).
    uint64_t serial() const { return serial_; }

    SDL_Renderer* sdl() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    bool headless() const { return window_ == nullptr; }
    // The drawable size in pixels (changes when the window is resized).
    int width() const;
    int height() const;
    // Device pixels per window point (2 on a "retina" screen; 1 headless).
    float pixelRatio() const;
    // The size in pixels of what is drawn into now: the current target, else the screen.
    int targetWidth() const;
    int targetHeight() const;

    void Clear(Color c);
    // Fills a rectangle of the current target (pixels, y down) without blending.
    void FillRect(int x, int y, int w, int h, Color c);
    // Limits drawing to a rectangle of the current target (pixels, y down); w <= 0 clears it.
    void SetClip(int x, int y, int w, int h);

    // Indexed triangles; texture may be null (vertex colours only).
    void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                      std::span<const int> indices, BlendMode blend = BlendMode::Alpha);
    // A quad from four corners (bottom-left, bottom-right, top-right, top-left) in target
    // pixels with a source rectangle in texture pixels (y down). A negative width or height
    // of the source mirrors it.
    void DrawQuad(const Texture* texture, const Vec2 corners[4], float sx, float sy, float sw,
                  float sh, Color tint, BlendMode blend = BlendMode::Alpha);

    // A texture from an RGBA32 (or any) surface; the surface stays the caller's. With
    // keepPixels on the software renderer, the texture's pixels() show its own memory
    // (ARGB8888, the screen's format) for effects and the blitter; a GPU texture keeps none
    // (see ReadTexture).
    std::shared_ptr<Texture> CreateTexture(SDL_Surface* rgba, bool keepPixels);
    // The same with pixels to keep, taking the surface (freed here or with the texture):
    // on the software renderer an RGBA32 surface becomes the texture's pixels as it is, not
    // copied into a fresh one.
    std::shared_ptr<Texture> TakeTexture(SDL_Surface* rgba);
    // A texture's pixels read back as RGBA32 (the caller frees the surface), for effects
    // on textures that keep none; null (logged) when it cannot be read.
    SDL_Surface* ReadTexture(const Texture& texture);
    // An off-screen target to draw into (camera capture), cleared to transparent.
    std::shared_ptr<Texture> CreateRenderTarget(int width, int height);
    void SetTarget(Texture* target);  // null: the screen / headless surface
    Texture* target() const { return target_; }

    // Reads the current target's pixels as RGBA32; the caller frees the surface. The
    // screen reads as opaque; render targets keep their alpha.
    SDL_Surface* ReadPixels() const;
    // The headless screen as it is now (the frame drawn last, until the next one clears it)
    // as an opaque texture that keeps its pixels: one copy, nothing drawn again. Null on a
    // window, whose frame is gone once presented.
    std::shared_ptr<Texture> CopyScreen();
    bool SavePNG(const std::string& path) const;
    void Present();

    // Derived textures of the material effects, made by and dying with this device.
    EffectCache& effects() { return *effects_; }
    bool software() const { return software_; }
    // Draw calls since the last Present (for benchmarks and tests).
    uint64_t drawCalls() const { return drawCalls_; }

  private:
    RenderDevice();
    std::shared_ptr<Texture> Track(std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> CreateSoftwareTexture(SDL_Surface* surface, bool keepPixels);
    // A quad that is a (rotated, mirrored) rectangle of one colour drawn as a copy of a
    // whole-pixel source rectangle: the software renderer's fast blitters, not its
    // triangle filler. False when the quad is anything else.
    // The headless fast path of TryCopy: the rectangle blended by our own blitter straight
    // into the headless surface, given as SDL's copy would get it (`dst` upright, else the
    // quad's vertices `v`). False when it does not apply.
    bool BlitDirect(const Texture& texture, const SDL_FRect* dst, const SDL_Rect& src, int flip,
                    std::span<const Vertex> v, SDL_Color tint, BlendMode blend);
    bool TryCopy(const Texture* texture, std::span<const Vertex> v, std::span<const int> indices,
                 BlendMode blend);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* headlessSurface_ = nullptr;
    Texture* target_ = nullptr;
    bool videoInit_ = false;
    bool software_ = false;  // SDL's software renderer (headless, or a window without GPU)
    uint64_t serial_ = 0;
    uint64_t drawCalls_ = 0;
    std::vector<std::weak_ptr<Texture>> textures_;
    std::unique_ptr<EffectCache> effects_;
};

}  // namespace rm
