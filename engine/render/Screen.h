#pragma once

namespace rm {

// The size of the screen being drawn, in device pixels, like the commercial engine's
// Screen.width / Screen.height. The render system sets it from its device every frame;
// the app sets it once at start-up so the first frame's layout already knows it.
class Screen {
  public:
    static int width() { return s_.width; }
    static int height() { return s_.height; }
    static float aspect() {
        return s_.height > 0 ? static_cast<float>(s_.width) / static_cast<float>(s_.height) : 1;
    }
    // Device pixels per window point (2 on a dense display, 1 headless).
    static float pixelRatio() { return s_.pixelRatio; }
    static void SetSize(int width, int height) {
        s_.width = width;
        s_.height = height;
    }
    static void SetPixelRatio(float ratio) { s_.pixelRatio = ratio > 0 ? ratio : 1; }
    // Device pixels per design pixel when the design screen (1080 x 1920) is fitted inside
    // this screen keeping its width, or its height on screens wider than 9:16.
    static float designScale();

  private:
    struct State {
        int width = 1080;
        int height = 1920;
        float pixelRatio = 1;
    };
    static State s_;
};

}  // namespace rm
