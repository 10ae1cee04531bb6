#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace rm {

// For effect objects that remove themselves.
class DestroyObj : public Component {
  public:
    // 0: stay until Damage is called.
    float lifeTime = 0;

    void Start() override {
        if (lifeTime > 0) DelayDestroy(lifeTime);
    }
    void Damage() { Destroy(gameObject()); }
    void DelayDestroy(float delayTime) { Destroy(gameObject(), delayTime); }
};

}  // namespace rm
