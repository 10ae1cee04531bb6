#pragma once

namespace rm {

// While a screen change is captured and the forms are swapped, the UI camera (tag
// "_TagUICamera") draws every layer, so the snapshot holds the world too; afterwards it
// draws only the UI layer again. No UI camera: nothing to do.
void UICameraDrawAllLayers();
void UICameraDrawUILayerOnly();

}  // namespace rm
