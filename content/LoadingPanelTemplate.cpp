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
    bg->preserveAspect = false;
    KeepArtWhileShown(*bg, "icons/ui_loadingBg");  // held only while shown

    GameObject* bar = Node("img_loadingBar", t, {0.5f, 0.5f}, {0, -560}, {720, 64});
    Picture(bar, "icons/ui_loadingBarBg", false);
    Image* fill = Picture(Node("img_fill", bar->transform(), {0.5f, 0.5f}, {0, 0}, {692, 40}),
                          "icons/ui_loadingBarFill", false);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;

    Text* count = Label(Node("text_loadingProgress", t, {0.5f, 0.5f}, {0, -450}, {600, 120}), 84,
                        Color(1, 1, 1, 1), "0%");
    if (count) count->changesOften = true;  // a hundred values, one picture at a time
    root.AddComponent<LoadingPanel>();
}
}  // namespace

void RegisterLoadingPanelTemplate() {
    Templates::RegisterUI("prefabs/UI/LoadingPanel", BuildLoadingPanel);
}

}  // namespace rm
