#pragma once

namespace rm {

class GameObject;

// The scene's main camera ("Main Camera", tag "MainCamera"): half-height 9.6 on the design
// screen, keeping the design's 10.8 units of width on taller screens.
GameObject* CreateMainCamera();

}  // namespace rm
