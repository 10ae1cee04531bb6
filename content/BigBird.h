#pragma once

namespace rm {

class GameObject;
class Transform;

// The big bird of the map's top, "fpx", with the children "fpx_body", "fpx_awake" and
// "fpx_sleep" (eyes over the body) and "fpx_wing" (behind it); asleep at first. Its animation
// player has the clip "fly": the wings beat between their two frames until the bird dies.
// The bird itself is left to whoever moves it (the map's shows).
GameObject* BuildBigBird(Transform* parent);

}  // namespace rm
