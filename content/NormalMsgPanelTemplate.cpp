#include "content/NormalMsgPanelTemplate.h"

#include "content/FormNodes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Text.h"
#include "screens/NormalMsgPanel.h"

namespace rm {

namespace {
using namespace FormNodes;

const Color kInk(0.23f, 0.19f, 0.26f, 1);

void AnswerButton(const char* name, Transform* parent) {
    GameObject* b = Node(name, parent, {0.5f, 0.5f}, {0, -210}, {420, 150});
    MakeButton(b, "icons/ui_buttonWide");
    Label(Fill("Text", b->transform()), 64, Color(1, 1, 1, 1));
}

void BuildNormalMsgPanel(GameObject& root) {
    FullScreenRoot(root);
    Transform* t = root.transform();
    // The game asks one question with this panel, whether to play the tutorial again; its
    // ribbon names it like the other pop-ups name theirs.
    GameObject* msg = WoodPanel(t, {900, 640}, "Tutorial");
    Text* tip = Label(Node("Text", msg->transform(), {0.5f, 0.5f}, {0, 70}, {760, 300}), 64, kInk);
    tip->wrap = true;
    // Where the form puts its buttons: the panel's bottom middle and top-right corner
    // (the two-answer layout puts the second answer at pos2 and the close at pos3).
    Node("pos1", t, {0.5f, 0.5f}, {0, -200}, {10, 10});
    Node("pos2", t, {0.5f, 0.5f}, {400, 270}, {10, 10});
    Node("pos3", t, {0.5f, 0.5f}, {400, 270}, {10, 10});
    AnswerButton("button1", t);
    AnswerButton("button2", t);
    CloseButton("button_close", t, {400, 270});
    root.AddComponent<NormalMsgPanel>();
}
}  // namespace

void RegisterNormalMsgPanelTemplate() {
    Templates::RegisterUI("prefabs/UI/NormalMsgPanel", BuildNormalMsgPanel);
}

}  // namespace rm
