#pragma once

#include "engine/core/Component.h"

namespace rm {

class RenderDevice;
class Camera;

// What a camera draws: world sprites and screen-space canvases both derive from this.
// The render system collects enabled renderers on active objects whose layer is in the
// camera's culling mask, sorts them by (sortingLayer, sortingOrder, creation order) and
// calls Draw.
class Renderer : public Component {
public:
    int sortingLayer = 0;  // index into the sorting layer list (higher draws later)
    int sortingOrder = 0;  // order in layer
    virtual void Draw(RenderDevice& device, const Camera& camera) = 0;
};

}  // namespace rm
