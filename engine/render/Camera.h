#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace rm {

class GameObject;
class Texture;

// An orthographic camera looking down -z at the world (y up). It does not rotate: only its
// object's world position matters. The render system draws every enabled camera on an
// active object in depth order; each draws the renderers whose object's layer is in its
// culling mask.
//
// Coordinates: "screen" points are pixels of the camera's target, origin at the bottom-left,
// y up (the z of a screen point is the distance in front of the camera). "Pixel" points are
// what the device draws in: pixels of the target, origin at the top-left, y down.
class Camera : public Component {
  public:
    enum class ClearFlags { SolidColor, Depth, Nothing };

    // Half the height of the view in world units.
    float orthographicSize = 5;
    // When above 0, the view is always at least this many units wide: on a screen narrower
    // than orthographicSize allows, the half-height grows to keepWidth / 2 / aspect.
    float keepWidth = 0;
    float depth = 0;
    uint32_t cullingMask = 0xffffffffu;  // bit n: layer n
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor = Color::Hex(0x314d79);
    // Draws into this texture instead of the screen when set.
    std::shared_ptr<Texture> targetTexture;
    // The part of the target the camera draws into, in fractions (x, y from the bottom-left).
    Rect rect{0, 0, 1, 1};

    // The main camera's settings for the design screen: half-height 9.6 on 9:16, the 10.8
    // units of width kept on narrower screens.
    static constexpr float kDesignOrthographicSize = 9.6f;
    static constexpr float kDesignWidth = 10.8f;
    static float DesignOrthographicSize(float aspect);

    // Size of the target in pixels (the target texture, else the screen).
    int targetWidth() const;
    int targetHeight() const;
    // The viewport in target pixels, origin bottom-left.
    Rect pixelRect() const;
    float aspect() const;
    // The half-height actually shown (orthographicSize widened by keepWidth).
    float viewHalfHeight() const;
    // Width and height of the view in world units.
    Vec2 viewSize() const;
    // Target pixels per world unit.
    float pixelsPerUnit() const;
    // The part of the world the view shows (x, y the bottom-left corner).
    Rect worldRect() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // Viewport points: 0..1 over the view, origin bottom-left.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec2 WorldToPixel(Vec3 world) const;

    // Whether the object's layer is in the culling mask.
    bool Sees(const GameObject& g) const;
    // Alive, enabled and on an active object.
    bool usable() const;

    // The first usable camera tagged "MainCamera", or null.
    static Camera* main();
    // Every usable camera in the order they draw: depth, then creation order.
    static std::vector<Camera*> allCameras();
};

}  // namespace rm
