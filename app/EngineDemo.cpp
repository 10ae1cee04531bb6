/*
 * Fills the world with a small animated scene: a backdrop, drifting clouds, a pulsing title, two
 * trees, and birds that bob or hop. Build puts each piece in place through Put, or through Bird
 * for a body with eyes, and then starts endless tweens that need no further calls from here.
 * Sorting orders decide what covers what, from the backdrop at 0 through clouds, trees and birds
 * to the title at 30.
 */
#include "app/EngineDemo.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace rm {

namespace {

// The object is named after the last part of the path, "ui_cloud" for "icons/ui_cloud". Without a
// slash, rfind gives npos, and adding 1 wraps to 0, so the whole name is kept. `pos` is local when
// there is a parent.
SpriteRenderer* Put(const std::string& sprite, Vec3 pos, int order, Transform* parent = nullptr) {
    auto* g = GameObject::Create(sprite.substr(sprite.rfind('/') + 1), parent);
    if (parent)
        g->transform()->SetLocalPosition(pos);
    else
        g->transform()->SetPosition(pos);
    auto* r = g->AddComponent<SpriteRenderer>();
    r->sprite = Resources::LoadSprite(sprite);
    r->sortingOrder = order;
    return r;
}

// A bird of `kind` with open eyes, sitting at `pos`.
Transform* Bird(int kind, Vec3 pos, float scale, bool facingLeft) {
    std::string k = "birds/bird" + std::to_string(kind);
    auto* body = Put(k + "_body", pos, 20);
    body->flipX = facingLeft;
    // As a child at zero offset, the eyes follow the body's moves and scaling. The flip belongs to
    // each renderer, so it is set on both.
    auto* eyes = Put(k + "_awake", {0, 0, 0}, 21, body->transform());
    eyes->flipX = facingLeft;
    body->transform()->SetLocalScale({scale, scale, 1});
    return body->transform();
}

}  // namespace

void EngineDemo::Build() {
    // Shown in the start scene until the map's own screens exist: its camera is reused.
    Camera* cam = Camera::main();
    // A camera that already exists keeps its position and size; only its background changes.
    if (!cam) {
        auto* camObj = GameObject::Create("Main Camera");
        camObj->SetTag("MainCamera");
        camObj->transform()->SetPosition({0, 0, -10});
        cam = camObj->AddComponent<Camera>();
        cam->orthographicSize = Camera::kDesignOrthographicSize;
        cam->keepWidth = Camera::kDesignWidth;
    }
    cam->backgroundColor = Color::Hex(0x9fd3c7);

    // The backdrop is drawn for 9:16; scaled up it also covers taller and wider windows.
    Put("bg/bg_green", {0, 0, 0}, 0)->transform()->SetLocalScale({1.6f, 1.6f, 1});

    // The clouds start at x = -7.5, -2.5 and 2.5, each lower and smaller than the last, and take
    // 18, 24 and 30 s to reach x = 8.
    for (int i = 0; i < 3; ++i) {
        auto* cloud =
            Put("icons/ui_cloud",
                {-7.5f + 5.0f * static_cast<float>(i), 6.5f - 1.6f * static_cast<float>(i), 0}, 2);
        cloud->color = Color(1, 1, 1, 0.85f);
        float scale = 0.8f - 0.15f * static_cast<float>(i);
        cloud->transform()->SetLocalScale({scale, scale, 1});
        DOMoveX(cloud->transform(), 8.0f, 18.0f + 6.0f * static_cast<float>(i))
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart);
    }

    auto* title = Put("icons/ui_title", {0, 5.2f, 0}, 30);
    auto shine = Material::Create(MaterialKind::Shine);
    shine->SetFloat("_ShineSpeed", 0.4f);
    title->material = shine;
    DOScale(title->transform(), 1.05f, 1.2f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

    Put("board/tree", {-2.7f, -3.2f, 0}, 10);
    Put("board/tree", {2.7f, -3.2f, 0}, 10);

    // Birds bob on their perches at different paces.
    const Vec3 perches[] = {{-2.7f, -1.2f, 0}, {-2.7f, -3.6f, 0}, {2.7f, -2.4f, 0}};
    for (int i = 0; i < 3; ++i) {
        Transform* b = Bird(i + 1, perches[i], 1.0f, i == 2);
        DOScaleY(b, 0.92f, 0.5f + 0.13f * static_cast<float>(i))
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    // One bird hops from tree to tree and back.
    Transform* hopper = Bird(4, {-2.7f, 1.2f, 0}, 1.0f, false);
    // Yoyo plays the jump backwards on every second loop, so the way back needs no tween of its
    // own.
    DOJump(hopper, {2.7f, 0.2f, 0}, 2.2f, 1, 1.6f)
        .SetEase(Ease::InOutSine)
        .SetDelay(0.5f)
        .SetLoops(-1, LoopType::Yoyo);
    // Tilting takes 0.8 s and swinging back another 0.8 s, so one full swing lasts as long as one
    // 1.6 s hop.
    DORotate(hopper, {0, 0, -12}, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

}  // namespace rm
