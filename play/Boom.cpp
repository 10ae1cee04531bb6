/*
 * Runs a boom from its step display to its explosion. Awake finds the renderers and the tree
 * number through the hierarchy, so the object must already hang under its perch by then.
 * BeforeBoom plays a timed sequence whose last callback is BoomBoom, which clears the tree and
 * reports to the board. IsGoodBoom picks the message sent, so it has to be set before that
 * callback runs.
 */
#include "play/Boom.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/io/CalmMotion.h"
#include "engine/io/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace rm {

namespace {
// A missing path gives an empty Ref instead of failing, which is why the display code tests each
// renderer before using it.
Ref<SpriteRenderer> RendererAt(Transform* root, const char* path) {
    Transform* t = root->Find(path);
    return t ? Ref<SpriteRenderer>(t->GetComponent<SpriteRenderer>()) : Ref<SpriteRenderer>();
}
}  // namespace

void Boom::Awake() {
    nums1 = RendererAt(transform(), "boom/timerPoint/nums1");
    nums2_1 = RendererAt(transform(), "boom/timerPoint/nums2_1");
    nums2_2 = RendererAt(transform(), "boom/timerPoint/nums2_2");
    boomRenderer = RendererAt(transform(), "boom");
    allNums = Resources::LoadSprites("icons/nums");
    // The tree is the parent of the perch this boom sits on.
    Transform* perch = transform()->parent();
    Transform* tree = perch ? perch->parent() : nullptr;
    // The character after "tree" is the number: "tree3" gives 3. Just one digit is read, and a
    // shorter name leaves treeNum at 0.
    if (tree && tree->name().size() > 4) treeNum = tree->name()[4] - '0';
}

void Boom::Start() {
    ShowStepNum(boomStep);
}

void Boom::LateUpdate() {
    if (Transform* timer = transform()->Find("boom/timerPoint")) timer->SetEulerAngles({0, 0, 0});
}

void Boom::ShowStepNum(int n) {
    if (n < 0 || n > 99) {
        Log::Warning("boomStep超出范围");
        return;
    }
    auto digit = [this](int d) {
        // A digit without a loaded sprite yields null rather than reading past the list; the range
        // check above rules out negative digits.
        return d < static_cast<int>(allNums.size()) ? allNums[d] : nullptr;
    };
    auto show = [](const Ref<SpriteRenderer>& r, bool on) {
        if (r) r->gameObject()->SetActive(on);
    };
    if (n >= 10) {
        // For 42 the tens renderer gets 42 / 10 = 4 and the units renderer 42 % 10 = 2.
        if (nums2_1) nums2_1->sprite = digit(n / 10);
        if (nums2_2) nums2_2->sprite = digit(n % 10);
        show(nums2_1, true);
        show(nums2_2, true);
        show(nums1, false);
    } else {
        if (nums1) nums1->sprite = digit(n);
        show(nums1, true);
        show(nums2_1, false);
        show(nums2_2, false);
    }
}

void Boom::BeforeBoom() {
    settling = true;
    Sequence seq = NewSequence();
    // The countdown's last moment keeps its length; calm motion only leaves out the shake.
    if (CalmMotion::On())
        seq.AppendInterval(shakeTime);
    else
        seq.Append(DOShakePosition(transform(), shakeTime, 0.2f, 180, 90, false, true));
    // Joined, not appended, so the colour change runs alongside the shake or the interval and does
    // not delay the explosion.
    if (boomRenderer)
        seq.Join(
            DOColor(boomRenderer.get(), Color{0.8509804f, 0.5176471f, 0.5176471f, 1}, shakeTime));
    seq.AppendCallback([this] { BoomBoom(); });
    seq.SetTarget(this);
}

void Boom::BoomBoom() {
    Transform* perch = transform()->parent();
    Transform* tree = perch ? perch->parent() : nullptr;
    if (!tree) return;
    Ref<Boom> self(this);
    for (int k = 1; k <= 4; ++k) {
        Transform* p = tree->Find("bird" + std::to_string(k) + "Point");
        if (!p) continue;
        if (Transform* b = p->Find("bird")) {
            // Renamed before it is destroyed, so a later search for "bird" on this perch no longer
            // finds it.
            b->gameObject()->SetName("birdHasDestroyed");
            Destroy(b->gameObject());
        }
        if (Transform* box = p->Find("box")) box->gameObject()->SetActive(true);
    }
    // One burst, where the bomb sits: the whole tree clears, but the blast has one source.
    if (GameObject* fx = Instantiate("prefabs/Items/boomEffect", perch))
        fx->transform()->SetLocalPosition({0, 0.58f, 0});
    // The board is the level object above the tree.
    GameObject* board = tree->parent() ? tree->parent()->gameObject() : tree->gameObject();
    board->SendMessageUpwards(IsGoodBoom ? "BoomGoodEnd" : "BoomBadEnd", treeNum);
    board->SendMessageUpwards("ReGetBoomObj");
}

}  // namespace rm
