#pragma once

namespace rm {

class Canvas;

// The unsafe strip at the top of the screen (a notch, a status bar) in units of `canvas`:
// the screen's top inset in pixels over the canvas's pixels per unit. The UI canvas covers
// the whole screen, so a form keeps clear of the strip by insetting its top bar by this.
float TopInsetInCanvasUnits(const Canvas* canvas);

}  // namespace rm
