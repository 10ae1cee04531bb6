/*
 * Builds the pause menu's node tree in code and registers the builder under its prefab path. The
 * board holds two columns of captioned buttons and the comfort row, and the MenuPanel component
 * goes on the root once those nodes exist.
 */
#include "content/MenuPanelTemplate.h"

#include "content/ComfortButtons.h"
#include "content/FormNodes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "screens/MenuPanel.h"

namespace rm {

namespace {
using namespace FormNodes;

const Color kInk(0.23f, 0.19f, 0.26f, 1);

// An icon button on the board: the icon is the button's own picture (the form swaps it
// with the volume), on a round base drawn under it.
void IconButton(const char* name, Transform* msg, Vec2 pos, const char* sprite) {
    Picture(Node("img_base", msg, {0.5f, 0.5f}, pos, {180, 180}), "icons/ui_buttonBase", false);
    MakeButton(Node(name, msg, {0.5f, 0.5f}, pos, {120, 120}), sprite);
}

// Callers place the caption 120 units under its button's centre: 280 goes with 160, and 0 with
// -120.
void Caption(Transform* msg, Vec2 pos, const char* text) {
    Label(Node("text_caption", msg, {0.5f, 0.5f}, pos, {300, 70}), 46, kInk, text);
}

void BuildMenuPanel(GameObject& root) {
    FullScreenRoot(root);
    Transform* msg = WoodPanel(root.transform(), {900, 1080}, "Paused")->transform();
    IconButton("button_music", msg, {-170, 280}, "icons/ui_musicOpen");
    Caption(msg, {-170, 160}, "Music");
    IconButton("button_sound", msg, {170, 280}, "icons/ui_soundOpen");
    Caption(msg, {170, 160}, "Sound");
    RoundButton("button_toLevelSelect", msg, {-170, 0}, 180, "icons/ui_buttonBase", "icons/ui_map");
    Caption(msg, {-170, -120}, "Map");
    RoundButton("button_toMain", msg, {170, 0}, 180, "icons/ui_buttonBase", "icons/ui_home");
    Caption(msg, {170, -120}, "Home");
    ComfortButtons::PauseRow(msg, -250);
    // A child of the root, not the board, so its position doesn't follow the board's size: {400,
    // 490} is 50 units in from the corner of a 900 x 1080 board, whose half size is 450 x 540.
    CloseButton("button_close", root.transform(), {400, 490});
    root.AddComponent<MenuPanel>();
}
}  // namespace

void RegisterMenuPanelTemplate() {
    Templates::RegisterUI("prefabs/UI/MenuPanel", BuildMenuPanel);
}

}  // namespace rm
