#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Window;

namespace rm {

enum class BlendMode { Alpha, Additive, Multiply, None };

// One vertex in target pixels (x right, y down), with colour and texture coordinates.
struct Vertex {
    Vec2 pos;
    Color color;
    Vec2 uv;
};

// Wraps SDL_Renderer: a window (vsync, high-DPI) or a headless software target.
class RenderDevice {
public:
    // A resizable portrait window; sizes are in window points, the drawable may be larger.
    static std::unique_ptr<RenderDevice> CreateWindowed(int width, int height, const std::string& title);
    // A software renderer into an off-screen surface of the given pixel size.
    static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height);
    ~RenderDevice();

    SDL_Renderer* sdl() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    // The drawable size in pixels (changes when the window is resized).
    int width() const;
    int height() const;
    // Device pixels per window point (2 on a "retina" screen; 1 headless).
    float pixelRatio() const;

    void Clear(Color c);
    // Indexed triangles; texture may be null (vertex colours only).
    void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                      std::span<const int> indices, BlendMode blend = BlendMode::Alpha);
    // A quad from four corners (bottom-left, bottom-right, top-right, top-left) in target
    // pixels with a source rectangle in texture pixels.
    void DrawQuad(const Texture* texture, const Vec2 corners[4], float sx, float sy, float sw,
                  float sh, Color tint, BlendMode blend = BlendMode::Alpha);

    std::shared_ptr<Texture> CreateTexture(SDL_Surface* rgba, bool keepPixels);
    // An off-screen target to draw into (camera capture).
    std::shared_ptr<Texture> CreateRenderTarget(int width, int height);
    void SetTarget(Texture* target);  // null: the screen / headless surface

    // Reads the current target's pixels as RGBA32.
    SDL_Surface* ReadPixels() const;
    bool SavePNG(const std::string& path) const;
    void Present();

private:
    RenderDevice() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* headlessSurface_ = nullptr;
};

}  // namespace rm
