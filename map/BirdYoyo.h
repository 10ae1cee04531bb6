#pragma once

namespace rm {

class GameObject;

// The clip "Animation/birdYoyo": a resting bird bobs gently on its place for ever (it sits
// at its place's origin, so the bob is about local height 0).
void BirdYoyo(GameObject& bird);

}  // namespace rm
