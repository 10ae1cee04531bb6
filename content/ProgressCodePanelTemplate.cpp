/*
 * Builds the progress code pop-up, a board with a wrapped text area, one action button and a close
 * button, and registers the builder by path. ProgressCodePanel is attached last, when its nodes
 * are in place.
 */
#include "content/ProgressCodePanelTemplate.h"

#include "content/ComfortButtons.h"
#include "content/FormNodes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Text.h"
#include "screens/ProgressCodePanel.h"

namespace rm {

namespace {
using namespace FormNodes;

void BuildProgressCodePanel(GameObject& root) {
    FullScreenRoot(root);
    GameObject* msg = WoodPanel(root.transform(), {940, 820}, "Export");
    // Long enough for a code of a few hundred characters, wrapped (it breaks anywhere).
    Text* body = Label(Node("text_body", msg->transform(), {0.5f, 0.5f}, {0, 50}, {800, 480}), 40,
                       Color(0.23f, 0.19f, 0.26f, 1));
    body->wrap = true;
    body->alignment = TextAnchor::UpperCenter;
    // The text box reaches down to 50 - 240 = -190 and this button's top is at -225, so growing
    // either one uses up a gap of 35.
    ComfortButtons::Labelled("button_action", msg->transform(), {0, -290}, {460, 130}, "Copy");
    CloseButton("button_close", root.transform(), {420, 370});
    root.AddComponent<ProgressCodePanel>();
}
}  // namespace

void RegisterProgressCodePanelTemplate() {
    Templates::RegisterUI("prefabs/UI/ProgressCodePanel", BuildProgressCodePanel);
}

}  // namespace rm
