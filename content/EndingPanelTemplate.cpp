/*
 * Builds the ending card as a tree of nodes under one root and registers that builder under the
 * card's path. The board is made first, because the headline, the birds, the closing line and the
 * button all hang from it and are placed from its centre. The EndingPanel component goes on the
 * root last, once those nodes exist.
 */
#include "content/EndingPanelTemplate.h"

#include <string>

#include "content/FormNodes.h"
#include "core/ProjectConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Text.h"
#include "map/EndingPanel.h"

namespace rm {

namespace {
using namespace FormNodes;

const Color kInk(0.23f, 0.19f, 0.26f, 1);
const Color kWhite(1, 1, 1, 1);
constexpr Vec2 kBoard{960, 1240};
constexpr float kBird = 150;

// A map bird of `kind`, awake and facing right.
void Bird(Transform* parent, int kind, Vec2 at) {
    std::string base = "birds/bird" + std::to_string(kind);
    // Kind 3 gives a node "bird3" with birds/bird3_body on it and birds/bird3_awake on a child
    // filling the same square, so the two layers stay aligned.
    GameObject* bird =
        Node(("bird" + std::to_string(kind)).c_str(), parent, {0.5f, 0.5f}, at, {kBird, kBird});
    Picture(bird, (base + "_body").c_str(), false);
    Picture(Fill("awake", bird->transform()), (base + "_awake").c_str(), false);
}

void BuildEndingPanel(GameObject& root) {
    FullScreenRoot(root);
    Transform* msg = WoodPanel(root.transform(), kBoard, "The End")->transform();
    const std::string done = "All " + std::to_string(ProjectConfig::kLevelCount) + " levels done!";
    Label(Node("text_done", msg, {0.5f, 0.5f}, {0, 420}, {840, 110}), 76, kInk, done.c_str());

    // The big bird in the middle, the ten birds in two rows round it, as on the treetop.
    GameObject* big = Node("img_bigBird", msg, {0.5f, 0.5f}, {0, 150}, {300, 300});
    Picture(big, "birds/bigbird_wing_up", false);
    Picture(Fill("body", big->transform()), "birds/bigbird_body", false);
    Picture(Fill("awake", big->transform()), "birds/bigbird_awake", false);
    GameObject* flock = Node("flock", msg, {0.5f, 0.5f}, {0, -90}, {900, 300});
    for (int n = 1; n <= 10; ++n) {
        const int row = n <= 5 ? 0 : 1;
        const int col = (n - 1) % 5;
        // Bird 1 lands at x = -2 * 165 - 40 = -370 and bird 10 at 2 * 165 + 40 = 370; with birds
        // 150 wide the rows span 890 of the flock's 900 units.
        const float x = static_cast<float>(col - 2) * 165 + (row == 1 ? 40.0f : -40.0f);
        Bird(flock->transform(), n, {x, row == 0 ? 75.0f : -75.0f});
    }
    Text* home = Label(Node("text_home", msg, {0.5f, 0.5f}, {0, -325}, {820, 110}), 48, kInk,
                       "Every bird is home at the top of the tree.");
    // Label turns wrapping off, so this has to come after it.
    home->wrap = true;

    GameObject* b = Node(EndingPanel::kBackButton, msg, {0.5f, 0.5f}, {0, -490}, {640, 170});
    MakeButton(b, "icons/ui_buttonWide");
    FitOneLine(Label(Fill("Text", b->transform()), 60, kWhite, "Back to the map"), 40);
    root.AddComponent<EndingPanel>();
}
}  // namespace

void RegisterEndingPanelTemplate() {
    Templates::RegisterUI("prefabs/UI/EndingPanel", BuildEndingPanel);
}

}  // namespace rm
