#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace rm {

class Camera;
class RenderDevice;
class Renderer;
class Texture;

// Draws the world each frame (the eighth step of the frame, through World::renderHook):
// every usable camera in depth order draws the renderers it sees, then overlay renderers
// draw onto the screen. No component: the app makes one for its device and installs it.
class RenderSystem {
  public:
    explicit RenderSystem(RenderDevice& device);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Makes the world's render hook draw through this system, and makes it Current().
    void Install();
    void Uninstall();
    // The installed system, or null.
    static RenderSystem* Current();

    RenderDevice& device() { return device_; }

    // Draws one frame onto the screen (not presented). The screen is first cleared to
    // clearColor, so a frame without cameras is plain.
    void RenderFrame();
    Color clearColor = Color::Black();

    // Renders what the given cameras draw (in depth order; overlays left out) into a new
    // texture the size of the screen, for effects such as the screen wipe. Transparent
    // where no camera clears or draws. With keepPixels the texture keeps a CPU copy, so
    // pixel effects (dissolve, grey) work on it. Null (with a log line) for no cameras.
    std::shared_ptr<Texture> CaptureTexture(std::span<Camera* const> cameras,
                                            bool keepPixels = false);
    // The same as a sprite: pivot in the middle, as big in world units as the first
    // camera's view, so a sprite renderer at that camera's position covers its view.
    SpritePtr Capture(std::span<Camera* const> cameras, bool keepPixels = false);
    // The frame drawn last, as the player saw it, copied instead of drawn again (a texture
    // that keeps its pixels). Null when there is none to take: a window (its frame is gone
    // once presented), no frame drawn yet, or the screen drawn over since.
    std::shared_ptr<Texture> CaptureScreen();

    // Drawn last in every frame, over every camera and canvas, straight onto the screen:
    // full-screen covers such as the simulated ad. Kept across render systems; the latest
    // added draws on top. Returns an id for RemoveScreenCover.
    static uint64_t AddScreenCover(std::function<void(RenderDevice&)> draw);
    static void RemoveScreenCover(uint64_t id);

    // Renderers drawn in the last frame (every camera and the overlays counted).
    int lastDrawn() const { return lastDrawn_; }

  private:
    // The capture drawn on the headless screen surface, or null when that does not apply.
    std::shared_ptr<Texture> CaptureOnScreen(std::span<Camera* const> cams);
    struct Item {
        Renderer* renderer;
        int sortingLayer;
        int sortingOrder;
        uint64_t creation;
    };
    void Collect();
    void DrawCamera(Camera& camera);
    // The camera clears every pixel of the screen to its colour before it draws.
    bool FillsScreen(const Camera& camera) const;

    RenderDevice& device_;
    std::vector<Item> items_;
    int lastDrawn_ = 0;
    bool installed_ = false;
    bool frameOnScreen_ = false;  // the headless screen holds the last frame drawn
};

}  // namespace rm
