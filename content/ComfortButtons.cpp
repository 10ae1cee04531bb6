/*
 * Builds the buttons in layers: Labelled makes a plain button with its text, CalmSwitch adds the
 * switching component to one, and PauseRow sets out a switch with two code buttons below it.
 */
#include "content/ComfortButtons.h"

#include "content/FormNodes.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "screens/CalmMotionSwitch.h"
#include "screens/ProgressCodePanel.h"

namespace rm::ComfortButtons {

namespace {
// White on the green, as the pop-ups' answer buttons are.
const Color kLabel(1, 1, 1, 1);
}  // namespace

GameObject* Labelled(const char* name, Transform* parent, Vec2 pos, Vec2 size, const char* text) {
    using namespace FormNodes;
    GameObject* g = Node(name, parent, {0.5f, 0.5f}, pos, size);
    MakeButton(g, "icons/ui_buttonWide");
    // The text box is smaller than the button by 60 and 20: a 340 x 120 button leaves 280 x 100.
    Text* t =
        Label(Node("text_label", g->transform(), {0.5f, 0.5f}, {0, 4}, {size.x - 60, size.y - 20}),
              48, kLabel, text);
    FitOneLine(t, 30);
    return g;
}

GameObject* CalmSwitch(Transform* parent, Vec2 pos, Vec2 size) {
    GameObject* g = Labelled("button_calm", parent, pos, size, CalmMotionSwitch::kOff);
    g->AddComponent<CalmMotionSwitch>();
    return g;
}

void PauseRow(Transform* msg, float top) {
    CalmSwitch(msg, {0, top}, {700, 120});
    // Centres 360 apart and widths of 340 leave a gap of 20, so the pair spans the switch's 700.
    GameObject* ex = Labelled("button_export", msg, {-180, top - 140}, {340, 120}, "Export");
    ex->AddComponent<ProgressCodeButton>()->mode = ProgressCodeButton::Mode::Export;
    GameObject* im = Labelled("button_import", msg, {180, top - 140}, {340, 120}, "Import");
    im->AddComponent<ProgressCodeButton>()->mode = ProgressCodeButton::Mode::Import;
}

}  // namespace rm::ComfortButtons
