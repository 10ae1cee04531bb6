/*
 * Restarts a bird's endless bob between local heights 0 and 0.05, first stopping tweens on its
 * transform.
 */
#include "map/BirdYoyo.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace rm {

void BirdYoyo(GameObject& bird) {
    Transform* t = bird.transform();
    Kill(t);
    Vec3 p = t->localPosition();
    t->SetLocalPosition({p.x, 0, p.z});
    DOLocalMoveY(t, 0.05f, 0.55f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

}  // namespace rm
