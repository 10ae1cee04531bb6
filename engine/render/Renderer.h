#pragma once

#include "engine/core/Component.h"

namespace rm {

class RenderDevice;
class Camera;

// What a camera draws: world sprites and screen-space canvases both derive from this.
//
// The render system collects enabled renderers on active objects once per frame and sorts
// them by (sortingLayer, sortingOrder, creation order of their object). Then:
//  - every camera, in depth order, calls Draw on the renderers whose object's layer is in
//    its culling mask and that accept it (IsDrawnBy; a screen-space camera canvas accepts
//    only its own camera);
//  - after the cameras, renderers that say isOverlay() get DrawOverlay, in the same sort
//    order, straight onto the screen (screen-space overlay canvases). Captures of cameras
//    leave overlays out.
class Renderer : public Component {
  public:
    int sortingLayer = 0;  // index into the sorting layer list (higher draws later)
    int sortingOrder = 0;  // order in layer
    virtual void Draw(RenderDevice& device, const Camera& camera) = 0;

    // Drawn after every camera instead of by cameras.
    virtual bool isOverlay() const { return false; }
    virtual void DrawOverlay(RenderDevice& /*device*/) {}
    // Whether this camera should draw it (after the culling mask has let it through).
    virtual bool IsDrawnBy(const Camera& /*camera*/) const { return true; }
};

}  // namespace rm
