/*
 * Turns released keys into taps on the board's trees and keeps a focus ring on one of them. Update
 * reads the keys, TreeForKey finds a digit's or letter's tree by its place in KeyOrder, and Tap
 * passes that tree to the EventSystem as a click. Arrows go through Move, which changes only the
 * focus; Enter, or Space while the ring is up, taps the focused tree. LateUpdate then draws the
 * ring from focus_ and ringShown_, the state these paths share. Two hooks on the HUD let it ask
 * about that state, and OnDestroy must clear them.
 */
#include "tutorial/BoardKeys.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/io/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "play/BoardLayout.h"
#include "play/LevelControl.h"
#include "play/SortingLayers.h"
#include "play/TreeData.h"
#include "screens/LevelPanel.h"
#include "ui/SysDefine.h"

namespace rm {

namespace {
// A key's index here is its tree's place in KeyOrder, so Num1 is place 0 and Num0 place 9.
// TreeForKey reads exactly ten entries from this table and from kLetters.
constexpr Key kDigits[] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5,
                           Key::Num6, Key::Num7, Key::Num8, Key::Num9, Key::Num0};
constexpr Key kLetters[] = {Key::Q, Key::W, Key::E, Key::R, Key::T,
                            Key::Y, Key::U, Key::I, Key::O, Key::P};
constexpr Key kArrows[] = {Key::Left, Key::Right, Key::Up, Key::Down};

// A tree with no object or no TreeData counts as lower row.
bool IsUp(const BoardView& board, int t) {
    const GameObject* g = board.TreeObjects()[static_cast<size_t>(t)].get();
    const TreeData* d = g ? g->GetComponent<TreeData>() : nullptr;
    return d && d->IsUp;
}
// Has no null check: pass only indices taken from KeyOrder, which skips empty slots.
float X(const BoardView& board, int t) {
    return board.TreeObjects()[static_cast<size_t>(t)]->transform()->position().x;
}
}  // namespace

LevelControl* BoardKeys::Board() const {
    return GetComponent<LevelControl>();
}

// Upper row first, then lower, each from left to right; the stable sort leaves trees at equal x in
// slot order. With upper trees at x = -2 and 1 and a lower one at -3, the keys are 1, 2 and 3 in
// that order. It is rebuilt on each call, so a tree's key changes when trees move or are switched
// on or off.
std::vector<int> BoardKeys::KeyOrder() const {
    std::vector<int> out;
    LevelControl* board = Board();
    if (!board) return out;
    for (size_t t = 0; t < board->TreeObjects().size(); ++t)
        if (GameObject* g = board->TreeObjects()[t].get(); g && g->activeInHierarchy())
            out.push_back(static_cast<int>(t));
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
        bool ua = IsUp(*board, a), ub = IsUp(*board, b);
        if (ua != ub) return ua;
        return X(*board, a) < X(*board, b);
    });
    return out;
}

std::optional<int> BoardKeys::TreeForKey(Key key) const {
    std::vector<int> order = KeyOrder();
    auto pick = [&](const Key* keys, size_t first) -> std::optional<int> {
        // The size test drops keys beyond the last tree: with 7 trees, Num8 has i = 7, which is
        // not below 7, so nothing is picked.
        for (size_t i = 0; i < 10; ++i)
            if (keys[i] == key && first + i < order.size()) return order[first + i];
        return std::nullopt;
    };
    if (std::optional<int> t = pick(kDigits, 0)) return t;
    // The letters stand for trees only where the digits run out; otherwise U and R are the
    // HUD's undo and restart.
    if (order.size() > kDigitTrees) return pick(kLetters, kDigitTrees);
    return std::nullopt;
}

void BoardKeys::Start() {
    GameObject* g = GameObject::Create("focus_ring", transform());
    auto* r = g->AddComponent<SpriteRenderer>();
    r->sprite = Resources::LoadSprite(kRingSprite);
    r->sortingLayer = SortingLayers::ls_tree;
    r->sortingOrder = 5;  // over the trunk and its crown, under the birds
    g->SetActive(false);
    ring_ = g;
}

// Both hooks capture this, so leaving them on the HUD would have it call into a destroyed
// component. If the HUD went first, panel_ gives null and there is nothing to clear.
void BoardKeys::OnDestroy() {
    if (LevelPanel* p = panel_.get()) {
        p->spaceTapsFocus = nullptr;
        p->manyTrees = nullptr;
    }
}

void BoardKeys::Update() {
    // The search repeats each frame until the HUD is found, so the board may start before it.
    if (!panel_) {
        // The HUD outlives the level: its key hooks are ours only while this board lives.
        GameObject* canvas = GameObject::FindWithTag(SysDefine::SYS_TAG_CANVAS);
        Transform* t = canvas ? canvas->transform()->Find("Normal/LevelPanel(Clone)") : nullptr;
        if (LevelPanel* p = t ? t->gameObject()->GetComponent<LevelPanel>() : nullptr) {
            panel_ = p;
            p->spaceTapsFocus = [this] { return ringShown_; };
            p->manyTrees = [this] { return KeyOrder().size() > kDigitTrees; };
        }
    }
    // A touch: the player is back on the screen, and Space is the swap button's again.
    if (Input::GetPointerDown()) ringShown_ = false;
    if (!Keyboard::AnyKeyUp()) return;

    for (Key k : kDigits)
        if (Keyboard::GetKeyUp(k))
            if (std::optional<int> t = TreeForKey(k)) Tap(*t);
    if (KeyOrder().size() > kDigitTrees)
        for (Key k : kLetters)
            if (Keyboard::GetKeyUp(k))
                if (std::optional<int> t = TreeForKey(k)) Tap(*t);
    for (Key k : kArrows)
        if (Keyboard::GetKeyUp(k)) Move(k);
    // Space was read by the HUD first, which leaves it to us while the ring is up.
    if (Keyboard::GetKeyUp(Key::Enter) || (ringShown_ && Keyboard::GetKeyUp(Key::Space))) {
        std::vector<int> order = KeyOrder();
        // The focused tree may have been switched off since, or none chosen yet; the tap then
        // falls to the first tree in key order.
        if (std::find(order.begin(), order.end(), focus_) == order.end()) {
            if (order.empty()) return;
            focus_ = order.front();
        }
        Tap(focus_);
    }
}

void BoardKeys::Tap(int tree) {
    LevelControl* board = Board();
    if (!board) return;
    // Focus and ring are set before the click is tried, so a refused tap still shows which tree
    // the key meant.
    focus_ = tree;
    ringShown_ = true;
    GameObject* g = board->TreeObjects()[static_cast<size_t>(tree)].get();
    if (!g || !EventSystem::Get().ClickIfTappable(g))
        Log::Info("keys: tree " + std::to_string(tree) + " cannot be tapped now");
}

void BoardKeys::Move(Key arrow) {
    LevelControl* board = Board();
    std::vector<int> order = KeyOrder();
    if (!board || order.empty()) return;
    bool known = std::find(order.begin(), order.end(), focus_) != order.end();
    if (!known || !ringShown_) {
        // The first arrow shows the ring where the focus is (or on the first tree).
        if (!known) focus_ = order.front();
        ringShown_ = true;
        return;
    }
    const bool up = IsUp(*board, focus_);
    const float x = X(*board, focus_);
    // Trees that don't fit the arrow keep cost 1e9, which is not less than the starting bestCost,
    // so they can't win. From x = 1, Right with row mates at 3 and 6 gives costs 2 and 5 and picks
    // the tree at 3. On a tie the strict comparison keeps the earlier, left-hand tree.
    int best = -1;
    float bestCost = 1e9f;
    for (int t : order) {
        if (t == focus_) continue;
        const float dx = X(*board, t) - x;
        const bool sameRow = IsUp(*board, t) == up;
        float cost = 1e9f;
        if (arrow == Key::Left && sameRow && dx < 0) cost = -dx;
        if (arrow == Key::Right && sameRow && dx > 0) cost = dx;
        // Up and down change rows, to the nearest tree across.
        if (arrow == Key::Up && !sameRow && !up) cost = std::fabs(dx);
        if (arrow == Key::Down && !sameRow && up) cost = std::fabs(dx);
        if (cost < bestCost) {
            bestCost = cost;
            best = t;
        }
    }
    // At the end of a row nothing fits and the focus stays put; it doesn't wrap round.
    if (best >= 0) focus_ = best;
}

void BoardKeys::LateUpdate() {
    PlaceRing();
}

void BoardKeys::PlaceRing() {
    GameObject* r = ring_.get();
    LevelControl* board = Board();
    if (!r || !board) return;
    GameObject* tree = focus_ >= 0 && focus_ < static_cast<int>(board->TreeObjects().size())
                           ? board->TreeObjects()[static_cast<size_t>(focus_)].get()
                           : nullptr;
    // A tree switched off hides the ring but leaves ringShown_ set, so the ring returns with the
    // tree.
    const bool show = ringShown_ && tree && tree->activeInHierarchy();
    if (r->activeSelf() != show) r->SetActive(show);
    if (!show) return;
    // Around the tree's tap area, turned and scaled with the tree (the upper row hangs).
    Transform* tt = tree->transform();
    // Midpoint, in the tree's own space, between kTapTop and the trunk's bottom at
    // -kTreeHalfHeight; a top of 2 and a half height of 3 would give -0.5. TransformPoint then
    // carries it through the tree's turn and scale.
    const float mid = (BoardLayout::kTapTop - BoardLayout::kTreeHalfHeight) / 2;
    r->transform()->SetPosition(tt->TransformPoint({0, mid, 0}));
    r->transform()->SetRotation(tt->rotation());
    r->transform()->SetLocalScale(tt->lossyScale());
}

}  // namespace rm
