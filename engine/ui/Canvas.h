#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIDrawContext.h"

namespace rm {

class Camera;
class CanvasScaler;
class GameObject;
class Graphic;
class RectTransform;

// The root of a UI tree. It lays its rect transform out over the screen (through its
// CanvasScaler, if it has one) and draws its graphics in hierarchy order: depth first, a
// parent before its children, a later sibling over an earlier one.
//
// Screen-space overlay canvases draw after every camera, by sortingOrder, in a world space
// that is the screen in pixels (origin bottom-left, y up). A screen-space camera canvas
// sits in front of its camera, sized to exactly fill its view, and is drawn by that
// camera among its other renderers; its world space is the camera's world, so a button's
// world position is where a world object must go to appear on top of it. Without a live
// camera it behaves as an overlay.
//
// The screen is Screen::width() x height() (device pixels), which the render system keeps
// current.
class Canvas : public Renderer {
  public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera of a screen-space camera canvas.
    Ref<Camera> worldCamera;
    // How far in front of its camera a screen-space camera canvas sits (world units).
    float planeDistance = 100;

    // The canvas whose rect this one lays out: none of its parents has a canvas.
    bool isRootCanvas() const;
    // The camera that draws this canvas, or null when it draws as an overlay.
    Camera* drawCamera() const;
    // Screen pixels per canvas unit.
    float scaleFactor() const { return scaleFactor_; }
    RectTransform* rectTransform() const;

    // Fits the root rect to the screen (or camera view) now.
    void UpdateLayout();
    // The map from this canvas's world space to device pixels of a target `height` high.
    UIDrawContext MakeDrawContext(RenderDevice* device, float targetHeight) const;
    // A screen point (pixels, y up) in this canvas's world space.
    Vec2 ScreenToWorld(Vec2 screen) const;
    // A point of this canvas's world space on the screen (pixels, y up).
    Vec2 WorldToScreen(Vec3 world) const;

    // The top-most active raycast-target graphic under a screen point, or null.
    Graphic* Raycast(Vec2 screen) const;

    // Draws the tree (after laying it out) onto the device.
    void DrawCanvas(RenderDevice& device);
    // The render system's hooks: a camera canvas is drawn by its own camera only, an
    // overlay after every camera.
    void Draw(RenderDevice& device, const Camera& camera) override;
    bool IsDrawnBy(const Camera& camera) const override;
    bool isOverlay() const override;
    void DrawOverlay(RenderDevice& device) override;

    void Awake() override { UpdateLayout(); }
    void OnEnable() override { UpdateLayout(); }
    void LateUpdate() override { UpdateLayout(); }

    // Every active, enabled root canvas, in the order they draw (the last one on top):
    // camera canvases by camera depth, then sorting layer, sorting order and creation;
    // then overlays by sorting layer, sorting order and creation.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

  private:
    // The pixel rectangle this canvas fills: x, y of the bottom-left and the size.
    void ViewRect(Vec2* origin, Vec2* size) const;
    void DrawTree(GameObject* g, const UIDrawContext& ctx) const;
    Graphic* RaycastTree(GameObject* g, Vec2 world) const;

    float scaleFactor_ = 1;
    bool warnedNoRect_ = false;
};

}  // namespace rm
