#include "play/Loop.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/io/CalmMotion.h"
#include "engine/tween/Tweens.h"

namespace rm {

namespace {
void SetBox(GameObject* bird, bool on) {
    if (!bird || !bird->CompareTag("_TagBoom")) return;
    Transform* perch = bird->transform()->parent();
    if (Transform* box = perch ? perch->Find("box") : nullptr) box->gameObject()->SetActive(on);
}
}  // namespace

void Loop::BoomBoxShow(GameObject* bird) {
    SetBox(bird, true);
}
void Loop::BoomBoxHide(GameObject* bird) {
    SetBox(bird, false);
}

Transform* Loop::Tree() const {
    // The item sits on the tree's "item_loopPoint".
    Transform* point = transform()->parent();
    return point ? point->parent() : nullptr;
}

void Loop::Awake() {
    if (Transform* t = transform()->Find("appearPoint")) appearPoint = t;
    if (Transform* t = transform()->Find("disAppearPoint")) disAppearPoint = t;
    if (Transform* tree = Tree(); tree && tree->name().size() > 4) treeNum = tree->name()[4] - '0';
}

void Loop::BirdLoop(int L) {
    Transform* tree = Tree();
    if (L <= 0 || !tree) {
        LoopCallBack();
        return;
    }
    std::vector<Transform*> P(L + 1, nullptr), B(L + 1, nullptr);
    for (int k = 1; k <= L; ++k) {
        P[k] = tree->Find("bird" + std::to_string(k) + "Point");
        B[k] = P[k] ? P[k]->Find("bird") : nullptr;
    }
    Transform* b1 = B[1];
    Sequence seq = NewSequence();
    seq.SetTarget(this);
    if (b1) {
        // Calm motion turns the loop at twice the speed.
        const float pace = CalmMotion::Time(1.0f);
        Vec3 start = b1->position();
        Vec3 scale = b1->localScale();
        float leaveY = disAppearPoint ? disAppearPoint->position().y : start.y;
        float appearY = appearPoint ? appearPoint->position().y : start.y;
        seq.Append(DOMove(b1, {transform()->position().x, leaveY, 0}, scaleTime * pace)
                       .SetDelay(0.1f * pace));
        seq.Join(DOScale(b1, scale * scaleNum, 0.3f * pace).SetDelay(0.1f * pace));
        for (int k = 2; k <= L; ++k)
            // In perch space: Bk is Pk-1's child when the tween starts (below), so it lands on
            // that perch even if the tree moves meanwhile.
            if (B[k] && P[k - 1]) seq.Append(DOLocalMove(B[k], {0, 0, 0}, scaleTime * 0.5f * pace));
        seq.Append(DOMove(b1, {start.x, appearY, start.z}, 0));
        seq.Append(DOLocalMove(b1, {0, 0, 0}, 0.2f * pace));  // b1 is PL's child by then
        seq.Join(DOScale(b1, scale, 0.1f * pace));
    }
    seq.AppendCallback([this] { LoopCallBack(); });

    // The objects take their new perches now, keeping their places in the world.
    if (L >= 2) {
        for (int k = 1; k <= L; ++k)
            if (B[k]) BoomBoxShow(B[k]->gameObject());
        if (b1) b1->SetParent(P[L], true);
        for (int k = 2; k <= L; ++k)
            if (B[k]) B[k]->SetParent(P[k - 1], true);
        for (int k = 1; k <= L; ++k)
            if (B[k]) BoomBoxHide(B[k]->gameObject());
    }
}

void Loop::LoopCallBack() {
    Transform* tree = Tree();
    GameObject* from = tree ? tree->gameObject() : gameObject();
    from->SendMessageUpwards("LoopEnd", treeNum);
}

}  // namespace rm
