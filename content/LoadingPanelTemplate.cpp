#include "content/LoadingPanelTemplate.h"

#include <string>

#include "content/ArtWhileShown.h"
#include "content/FormNodes.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/LoadingFlock.h"
#include "screens/LoadingPanel.h"

namespace rm {

namespace {
using namespace FormNodes;

// Three of the map's birds crossing the sky above the sun: kind, height, pace (canvas units a
// second) and how far into its crossing each one is when the screen opens.
struct Crosser {
    int kind;
    float y, speed, phase, size;
};
constexpr Crosser kCrossers[] = {
    {1, 560, 330, 1.1f, 150}, {4, 380, 260, 3.4f, 120}, {7, 700, 210, 2.0f, 100}};

// A bird of `kind` flying right: its body, open eyes and a wing that flaps.
void AddCrosser(LoadingFlock& flock, const Crosser& c) {
    std::string base = "birds/bird" + std::to_string(c.kind);
    GameObject* bird = Node(("bird" + std::to_string(c.kind)).c_str(), flock.transform(),
                            {0.5f, 0.5f}, {0, c.y}, {c.size, c.size});
    Picture(bird, (base + "_body").c_str(), false);
    Picture(Fill("awake", bird->transform()), (base + "_awake").c_str(), false);
    GameObject* wing = Fill("wing", bird->transform());
    Picture(wing, (base + "_wing").c_str(), false);
    flock.Add({FormNodes::Rect(bird), FormNodes::Rect(wing), c.y, c.speed, c.phase});
}

void BuildLoadingPanel(GameObject& root) {
    Transform* t = root.transform();
    FullScreenRoot(root);
    // The picture covers the screen and takes every tap: nothing behind the loading
    // screen can start a second load.
    Image* bg = Picture(Fill("img_bg", t), "icons/ui_loadingBg", true);
    // Cropped, never stretched, keeping its hills at the bottom.
    bg->cover = true;
    bg->coverPivot = {0.5f, 0};
    KeepArtWhileShown(*bg, "icons/ui_loadingBg");  // held only while shown

    GameObject* bar = Node("img_loadingBar", t, {0.5f, 0.5f}, {0, -560}, {720, 64});
    Picture(bar, "icons/ui_loadingBarBg", false);
    Image* fill = Picture(Node("img_fill", bar->transform(), {0.5f, 0.5f}, {0, 0}, {692, 40}),
                          "icons/ui_loadingBarFill", false);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;

    // White on a dark rim with a shadow, so it reads over the hills and the sun on any shape.
    Text* percent = Label(Node("text_loadingProgress", t, {0.5f, 0.5f}, {0, -450}, {600, 120}), 84,
                          Color(1, 1, 1, 1), "0%");
    if (percent) {
        percent->changesOften = true;  // a hundred values, one picture at a time
        percent->outline = 8;
        percent->outlineColor = Color(0.18f, 0.13f, 0.19f, 1);
        percent->shadow = {0, -6};
        percent->shadowColor = Color(0.18f, 0.13f, 0.19f, 0.5f);
    }
    // Behind the bar and its words, in front of the sky.
    GameObject* sky = Fill("flock", t);
    sky->transform()->SetSiblingIndex(1);
    auto* flock = sky->AddComponent<LoadingFlock>();
    for (const Crosser& c : kCrossers)
        AddCrosser(*flock, c);

    // One of the game's tips a load, white on the hints' dark plate.
    GameObject* tip = Node("tip", t, {0.5f, 0.5f}, {0, -700}, {960, 190});
    Picture(tip, "guide/guide_hintPlate", false);
    GameObject* line = Fill("text_tip", tip->transform());
    FormNodes::Rect(line)->SetOffsetMin({48, 18});
    FormNodes::Rect(line)->SetOffsetMax({-48, -18});
    if (Text* words = Label(line, 44, Color(1, 1, 1, 1))) words->wrap = true;
    root.AddComponent<LoadingPanel>();
}
}  // namespace

void RegisterLoadingPanelTemplate() {
    Templates::RegisterUI("prefabs/UI/LoadingPanel", BuildLoadingPanel);
}

}  // namespace rm
