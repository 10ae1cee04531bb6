#include "content/LoadingPanelTemplate.h"

#include "content/ArtWhileShown.h"
#include "content/FormNodes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/LoadingPanel.h"

namespace rm {

namespace {
using namespace FormNodes;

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
    root.AddComponent<LoadingPanel>();
}
}  // namespace

void RegisterLoadingPanelTemplate() {
    Templates::RegisterUI("prefabs/UI/LoadingPanel", BuildLoadingPanel);
}

}  // namespace rm
