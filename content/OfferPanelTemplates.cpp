/*
 * Builds four pop-ups from shared pieces and registers each builder under its own path. Each
 * builder first calls Board for the root, ribbon, message and close button, then fills the
 * returned board with either a watch button or a picture with a worded button. Last it adds the
 * component of its own form, when the nodes are all in place. The texts and amounts here are for
 * display: changing them changes no reward in this code.
 */
#include "content/OfferPanelTemplates.h"

#include "ads/GetItemPanel.h"
#include "ads/GoToAppstorePanel.h"
#include "ads/ReviewPanel.h"
#include "ads/SkipLevelPanel.h"
#include "content/FormNodes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Text.h"

namespace rm {

namespace {
using namespace FormNodes;

const Color kInk(0.23f, 0.19f, 0.26f, 1);
const Color kWhite(1, 1, 1, 1);
constexpr Vec2 kBoard{900, 860};
// Measured in the root, not in the board, so it has to be changed by hand along with kBoard. Half
// the board is 450 x 430, which puts the button's centre 50 units in from the right edge and 30
// below the top.
constexpr Vec2 kClosePos{400, 400};

// The board with its title ribbon, the line that says what is offered and the red close
// button at the board's top-right corner; returns the board.
Transform* Board(GameObject& root, const char* title, const char* message) {
    FullScreenRoot(root);
    Transform* msg = WoodPanel(root.transform(), kBoard, title)->transform();
    // The box reaches from 295 down to 105. The round base of PictureAndButton starts at 95, so a
    // taller message box would run into it.
    Text* tip = Label(Node("text_tip", msg, {0.5f, 0.5f}, {0, 200}, {760, 190}), 56, kInk, message);
    tip->wrap = true;
    CloseButton("button_close", root.transform(), kClosePos);
    return msg;
}

// The reward pop-ups' watch button: a wide green button with the reward's picture
// ("img_item"), how many, and the video sign.
void WatchButton(Transform* msg, const char* itemSprite, const char* amount) {
    // The pieces on the button are placed from its centre, within 310 units to each side: the base
    // covers -280 to -90, the amount -95 to 55 and the video sign 90 to 240.
    GameObject* b = Node("button_watchVideo", msg, {0.5f, 0.5f}, {0, -110}, {620, 260});
    MakeButton(b, "icons/ui_buttonWide");
    Transform* t = b->transform();
    Picture(Node("img_base", t, {0.5f, 0.5f}, {-185, 12}, {190, 190}), "icons/ui_buttonBase",
            false);
    Picture(Node("img_item", t, {0.5f, 0.5f}, {-185, 16}, {140, 140}), itemSprite, false);
    Label(Node("text_amount", t, {0.5f, 0.5f}, {-20, 12}, {150, 120}), 84, kWhite, amount);
    Picture(Node("img_video", t, {0.5f, 0.5f}, {165, 12}, {150, 150}), "icons/ui_watchVideo",
            false);
}

// The review and more-games pop-ups: a big picture and one wide button with its word.
void PictureAndButton(Transform* msg, const char* sprite, const char* button, const char* word) {
    Picture(Node("img_base", msg, {0.5f, 0.5f}, {0, -20}, {230, 230}), "icons/ui_buttonBase",
            false);
    // Made after the base so that it is drawn over it, and set 4 units higher.
    Picture(Node("img_picture", msg, {0.5f, 0.5f}, {0, -16}, {170, 170}), sprite, false);
    GameObject* b = Node(button, msg, {0.5f, 0.5f}, {0, -260}, {460, 160});
    MakeButton(b, "icons/ui_buttonWide");
    Label(Fill("Text", b->transform()), 72, kWhite, word);
}

void BuildGetItemPanel(GameObject& root) {
    // The number stands in the message and again on the button, so the two must be changed
    // together.
    Transform* msg = Board(root, "Out of undos", "Out of undos? Watch a video for 5 more.");
    WatchButton(msg, "icons/ui_undo", "+5");
    root.AddComponent<GetItemPanel>();
}

// What this pop-up offers is a swap, whatever its name suggests.
void BuildSkipLevelPanel(GameObject& root) {
    Transform* msg = Board(root, "Out of swaps", "No swaps left? Watch a video for 1 more.");
    WatchButton(msg, "icons/ui_swap", "+1");
    root.AddComponent<SkipLevelPanel>();
}

void BuildReviewPanel(GameObject& root) {
    Transform* msg = Board(root, "Rate us", "Enjoying Roostmere? Tell us with a rating!");
    PictureAndButton(msg, "icons/ui_review", "button_review", "Rate");
    root.AddComponent<ReviewPanel>();
}

void BuildGoToAppstorePanel(GameObject& root) {
    Transform* msg = Board(root, "More games", "Like Roostmere? Try another game of ours!");
    PictureAndButton(msg, "icons/ui_moreGame", "button_playMoreGame", "Play");
    root.AddComponent<GoToAppstorePanel>();
}
}  // namespace

void RegisterOfferPanelTemplates() {
    Templates::RegisterUI("prefabs/UI/GetItemPanel", BuildGetItemPanel);
    Templates::RegisterUI("prefabs/UI/SkipLevelPanel", BuildSkipLevelPanel);
    Templates::RegisterUI("prefabs/UI/ReviewPanel", BuildReviewPanel);
    Templates::RegisterUI("prefabs/UI/GoToAppstorePanel", BuildGoToAppstorePanel);
}

}  // namespace rm
