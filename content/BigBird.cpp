/*
 * Assembles the bird from sprite children and attaches Fly as its clip. Fly looks the wing up by
 * the name BuildBigBird gave it, so the two must agree; if the wing or its renderer is missing, it
 * does nothing.
 */
#include "content/BigBird.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "fx/Animation.h"
#include "play/SortingLayers.h"

namespace rm {

namespace {

constexpr float kBeatSeconds = 0.14f;  // one wing stroke, up or down

SpriteRenderer* Part(Transform* parent, const char* name, const char* sprite, int order) {
    GameObject* g = GameObject::Create(name, parent);
    auto* r = g->AddComponent<SpriteRenderer>();
    r->sprite = Resources::LoadSprite(sprite);
    r->sortingLayer = SortingLayers::ls_bird;
    r->sortingOrder = order;
    return r;
}

void Fly(GameObject& fpx) {
    Transform* wing = fpx.transform()->Find("fpx_wing");
    auto* wings = wing ? wing->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
    if (!wings) return;
    // Ends an earlier flight's tween first; otherwise playing the clip twice would leave two
    // tweens flipping the same sprite.
    Kill(wing);
    SpritePtr up = Resources::LoadSprite("birds/bigbird_wing_up");
    SpritePtr down = Resources::LoadSprite("birds/bigbird_wing_down");
    wings->sprite = up;
    // A tween that moves nothing times the strokes; each ends on the other frame.
    Ref<SpriteRenderer> ref(wings);
    // The sprite starts as up, turns to down after 0.14 s and back to up after 0.28 s. The
    // callback holds both frames, so a flip needs no loading.
    DOLocalMoveY(wing, 0, kBeatSeconds)
        .SetLoops(-1, LoopType::Restart)
        .OnStepComplete([ref, up, down] {
            if (ref) ref->sprite = ref->sprite == up ? down : up;
        });
}

}  // namespace

GameObject* BuildBigBird(Transform* parent) {
    GameObject* fpx = GameObject::Create("fpx", parent);
    Transform* t = fpx->transform();
    Part(t, "fpx_wing", "birds/bigbird_wing_down", 9);
    Part(t, "fpx_body", "birds/bigbird_body", 10);
    Part(t, "fpx_awake", "birds/bigbird_awake", 11)->gameObject()->SetActive(false);
    Part(t, "fpx_sleep", "birds/bigbird_sleep", 11);
    fpx->AddComponent<Animation>()->AddClip("fly", Fly);
    return fpx;
}

}  // namespace rm
