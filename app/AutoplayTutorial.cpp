#include "app/AutoplayTutorial.h"

#include <limits>

#include "app/ScriptDriverPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "play/LevelControl.h"
#include "screens/LevelPanel.h"
#include "tutorial/BeginnerLevel.h"
#include "tutorial/HandControl.h"

namespace rm {

namespace {

constexpr const char* kBox = "guide_greenBox(Clone)";

bool Live(const GameObject* g) {
    return g && !g->destroying() && g->activeInHierarchy();
}

GameObject* FindBox(GameObject* g) {
    if (!Live(g)) return nullptr;
    if (g->name() == kBox) return g;
    for (auto& ch : g->children())
        if (GameObject* b = FindBox(ch.get())) return b;
    return nullptr;
}

float Distance2(Vec3 a, Vec3 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

AutoplayTutorial::Ask AutoplayTutorial::Read(const BeginnerLevel& guide,
                                             const LevelControl& board) {
    Ask ask;
    HandControl* hand = guide.handControl();
    bool handShows = hand && hand->AnythingVisible();
    if (GameObject* box = FindBox(board.gameObject())) {
        GameObject* framed = box->parent();
        bool isTree = framed && framed->parent() == board.gameObject();
        ask.what = "the box on " + ScriptDriverPath::PathOf(framed);
        // A framed tree is asked for once the hand shows it (the tap is listened for from
        // then on); a framed bird is asked for at once (the hand has gone by then).
        if (isTree && !handShows) {
            ask.pending = true;
            ask.what = "the hand over " + ask.what;
            return ask;
        }
        ask.target = framed;
        return ask;
    }
    if (!handShows || !hand->MoveToPos) return ask;
    // The hand points at the tappable thing nearest to where its gesture ends: a tree, or a
    // button of the HUD bar (its gesture ends just below the button).
    Vec3 end = hand->MoveToPos->position();
    GameObject* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    auto consider = [&](GameObject* g, bool button) {
        if (!Live(g)) return;
        float d = Distance2(g->transform()->position(), end);
        if (d < bestD) {
            bestD = d;
            best = g;
            ask.button = button;
        }
    };
    for (const Ref<GameObject>& tree : board.TreeObjects())
        consider(tree.get(), false);
    if (LevelPanel* panel = BeginnerLevel::FindLevelPanel())
        if (Transform* bar = panel->transform()->Find("Img_up"))
            for (int i = 0; i < bar->childCount(); ++i) {
                GameObject* b = bar->GetChild(i)->gameObject();
                auto* sel = b->GetComponent<Selectable>();
                if (sel && sel->IsInteractable()) consider(b, true);
            }
    if (!best) return ask;
    ask.target = best;
    ask.what = "what the hand points at, " + ScriptDriverPath::PathOf(best);
    return ask;
}

void AutoplayTutorial::Tapped(const Ask& ask, int wave) {
    if (ask.button && wave >= 0 && wave < kWaves) pressed_[static_cast<size_t>(wave)] = true;
}

bool AutoplayTutorial::FreePlay(int wave) const {
    switch (wave) {
        case 0:
        case 1:
            return false;
        case 2:
        case 3:
            return true;
        default:
            return wave < kWaves && pressed_[static_cast<size_t>(wave)];
    }
}

}  // namespace rm
