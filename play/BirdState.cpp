/*
 * Switches a bird's eyes by toggling two child objects cached in Awake, and hops or scales the
 * bird's own transform with tweens.
 */
#include "play/BirdState.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "play/TreeData.h"

namespace rm {

SpriteRenderer* BirdState::BodyOf(GameObject* bird) {
    Transform* body = bird ? bird->transform()->Find(kBody) : nullptr;
    return body ? body->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
}

void BirdState::Awake() {
    if (Transform* s = transform()->Find(kSleep)) speelingEyes = s->gameObject();
    if (Transform* a = transform()->Find(kAwake)) awakeEyes = a->gameObject();
}

void BirdState::BirdIsSleeping(bool sleeping) {
    if (speelingEyes) speelingEyes->SetActive(sleeping);
    if (awakeEyes) awakeEyes->SetActive(!sleeping);
}

void BirdState::BirdJump(float delayTime) {
    // Perch and tree are looked up when the delay ends, so the hop suits the tree the bird is on
    // by then.
    Invoke([this] { Jump(); }, delayTime);
}

void BirdState::Jump() {
    // The bird's perch is its parent; the perch's parent is the tree.
    Transform* perch = transform()->parent();
    Transform* tree = perch ? perch->parent() : nullptr;
    TreeData* data = tree ? tree->GetComponent<TreeData>() : nullptr;
    // Without a perch, tree or TreeData the bird hops up, as in the lower row.
    float power = data && data->IsUp ? -1.5f : 1.5f;
    DOJump(transform(), transform()->position(), power, 1, 0.5f);
}

// Scales the bird, not its body, whose scale BoardLook::Breathe keeps rewriting.
void BirdState::BirdZoomIn() {
    DOScale(transform(), Vec3{1.3f, 1.3f, 1}, 0.3f);
}
void BirdState::BirdZoomOut() {
    DOScale(transform(), Vec3{1, 1, 1}, 0.3f);
}

}  // namespace rm
