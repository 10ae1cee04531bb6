#include "fx/ValueChange.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/SpriteEffects.h"

namespace rm {

void ValueChange::Start() {
    auto* sprite = GetComponent<SpriteRenderer>();
    if (sprite) {
        // A copy of its own: chains may share one dissolve material, and dissolving this
        // one must leave the others whole.
        if (!sprite->material || sprite->material->kind() != MaterialKind::Dissolve)
            sprite->material = SpriteEffects::DissolveMat();
        else
            sprite->material = std::make_shared<Material>(*sprite->material);
        material = sprite->material;
    }
    StartRoutine(Dissolve());
}

Routine ValueChange::Dissolve() {
    amount = 0;
    if (material) material->SetFloat("_Distortion", 0);
    for (;;) {
        if (amount <= 0.99f) {
            amount = amount + 0.01f;
            if (material) material->SetFloat("_Distortion", amount);
            co_await WaitForSeconds{0.02f};
            ++steps;
        } else {
            gameObject()->SetActive(false);
            co_return;
        }
    }
}

}  // namespace rm
