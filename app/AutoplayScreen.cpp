/*
 * Reads the scene afresh on each call and keeps nothing between calls. Read sorts what is shown
 * into one kind, testing first what lies on top: the wipe, then pop-ups, then the screens under
 * them. TapPoint then decides whether one object can be tapped now, and gives the finger position
 * only if a raycast there lands on it.
 */
#include "app/AutoplayScreen.h"

#include "app/ScriptDriverInput.h"
#include "app/ScriptDriverPath.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/input/TapArea.h"
#include "engine/ui/Selectable.h"
#include "map/EndingPanel.h"
#include "play/LevelBoard.h"
#include "ui/SysDefine.h"

namespace rm {

namespace {

using C = ProjectConsts;

// The pop-ups the game can show, each closed by its "button_close" (the ending card by its
// way back to the map).
constexpr const char* kPopUps[] = {C::ReviewPanel,    C::NormalMsgPanel, C::MenuPanel,
                                   C::GetItemPanel,   C::SkipLevelPanel, C::GoToAppstorePanel,
                                   EndingPanel::kName};

// An object being destroyed counts as gone even while it can still be reached, and so does one
// under an inactive parent.
bool Live(const GameObject* g) {
    return g && !g->destroying() && g->activeInHierarchy();
}

// Climbs from the hit object to the root. A hit on a label inside a button counts for the button,
// a hit on the button's parent does not, and no hit gives false.
bool Within(const GameObject* hit, const GameObject* g) {
    for (const GameObject* p = hit; p; p = p->parent())
        if (p == g) return true;
    return false;
}

}  // namespace

std::span<const char* const> AutoplayScreen::PopUps() {
    return kPopUps;
}

// A root that is not live cuts off its whole branch, so a match below a hidden parent is not
// found.
GameObject* AutoplayScreen::FindUnder(GameObject* root, std::string_view name) {
    if (!Live(root)) return nullptr;
    if (root->name() == name) return root;
    for (auto& ch : root->children())
        if (GameObject* g = FindUnder(ch.get(), name)) return g;
    return nullptr;
}

GameObject* AutoplayScreen::ShownForm(std::string_view name) {
    GameObject* canvas = GameObject::FindWithTag(SysDefine::SYS_TAG_CANVAS);
    if (!Live(canvas)) return nullptr;
    // Forms are looked up under their instance name: "LevelPanel" is searched as
    // "LevelPanel(Clone)" in each layer in turn. A hidden one in one layer doesn't end the search.
    std::string clone = std::string(name) + "(Clone)";
    for (const char* layer :
         {SysDefine::SYS_NORMAL_NODE, SysDefine::SYS_FIXED_NODE, SysDefine::SYS_POPUP_NODE}) {
        Transform* t = canvas->transform()->Find(std::string(layer) + "/" + clone);
        if (t && Live(t->gameObject())) return t->gameObject();
    }
    return nullptr;
}

AutoplayScreen::Seen AutoplayScreen::Read() {
    Seen s;
    // The wipe's picture lies over everything and takes every tap until it is gone.
    if (GameObject* canvas = GameObject::FindWithTag(SysDefine::SYS_TAG_CANVAS); Live(canvas)) {
        Transform* shot =
            canvas->transform()->Find(std::string(SysDefine::SYS_CUTIMG_NODE) + "/jieping");
        if (shot && Live(shot->gameObject())) {
            s.kind = Kind::Changing;
            return s;
        }
    }
    // With several pop-ups open, the one listed first in kPopUps is reported; the others turn up
    // in later reads once it is closed.
    for (const char* name : kPopUps)
        if (GameObject* form = ShownForm(name)) {
            s.kind = Kind::PopUp;
            s.popUp = name;
            s.form = form;
            return s;
        }
    if ((s.form = ShownForm(C::LoadingPanel))) {
        s.kind = Kind::Loading;
    } else if ((s.form = ShownForm(C::StartPanel))) {
        s.kind = Kind::Start;
    } else if (FindLevelBoard()) {
        // A level is recognised by its board, not by its form, so form may be null here. This test
        // comes before the map's, so a board wins if both are present.
        s.kind = Kind::Level;
        s.form = ShownForm(C::LevelPanel);
    } else if ((s.form = ShownForm(C::LevelSelectPanel)) &&
               GameObject::FindWithTag("_TagLeavesCtrl")) {
        s.kind = Kind::Map;
    } else {
        // The map's form can be shown while its leaves object is absent. The pointer set by that
        // half-met test is cleared, so an unknown screen carries no form.
        s.form = nullptr;
    }
    return s;
}

std::string AutoplayScreen::Describe(const Seen& seen) {
    switch (seen.kind) {
        case Kind::Unknown:
            return "no screen it knows";
        case Kind::Changing:
            return "the wipe between screens";
        case Kind::Start:
            return "the start screen";
        case Kind::Loading:
            return "the loading screen";
        case Kind::Map:
            return "the map";
        case Kind::Level:
            return "a level";
        case Kind::PopUp:
            return "the pop-up " + seen.popUp;
    }
    return "?";
}

// Each refusal writes through why, so it must not be null; on success it is left as it was.
std::optional<Vec2> AutoplayScreen::TapPoint(const GameObject* g, std::string* why) {
    if (!g) {
        *why = "it is not shown";
        return std::nullopt;
    }
    if (g->destroying() || !g->activeInHierarchy()) {
        *why = ScriptDriverPath::PathOf(g) + " is not shown";
        return std::nullopt;
    }
    auto* area = g->GetComponent<TapArea>();
    auto* sel = g->GetComponent<Selectable>();
    bool takes = (area && area->enabled()) || (sel && sel->IsInteractable());
    // A Selectable that is not interactable refuses the tap even when an enabled TapArea sits on
    // the same object. With neither component the object is refused, whatever its children take.
    if (!takes || (sel && !sel->IsInteractable())) {
        *why = ScriptDriverPath::PathOf(g) + " takes no taps";
        return std::nullopt;
    }
    if (EventSystem::Get().swallowingPresses()) {
        *why = "taps are held back just after a pop-up closed";
        return std::nullopt;
    }
    std::optional<Vec2> finger = ScriptDriverInput::FingerOf(g);
    if (!finger) {
        *why = ScriptDriverPath::PathOf(g) + " is off screen";
        return std::nullopt;
    }
    // The raycast is made at the very point the finger would press, converted back to screen
    // coordinates, so something lying over just that point is enough to refuse.
    RaycastResult hit = EventSystem::Get().RaycastAt(ScriptDriverInput::ScreenOfFinger(*finger));
    if (!Within(hit.gameObject, g)) {
        *why = ScriptDriverPath::PathOf(g) + " is covered by " +
               (hit.gameObject ? ScriptDriverPath::PathOf(hit.gameObject)
                               : std::string("nothing that takes taps"));
        return std::nullopt;
    }
    return finger;
}

}  // namespace rm
