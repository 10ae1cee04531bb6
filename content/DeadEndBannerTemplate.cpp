#include "content/DeadEndBannerTemplate.h"

#include "content/UiNodes.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tutorial/DeadEndWatch.h"

namespace rm {

namespace {
void BuildDeadEndBanner(GameObject& root) {
    RectTransform* rt = ui_nodes::Rect(&root);
    // In the gap between the two rows, where no bird sits (the upper row's first perches
    // hang just under the HUD bar).
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({940, 130});
    rt->SetAnchoredPosition({0, 0});
    // Taps go through to the board: the player may still look, lift and put back.
    ui_nodes::Picture(&root, "icons/ui_banner", false);
    GameObject* label = ui_nodes::Node("text", root.transform(), {0.5f, 0.5f}, {0, 2}, {900, 110});
    auto* t = label->AddComponent<Text>();
    t->text = DeadEndWatch::kBannerText;
    t->fontSize = 52;
    t->alignment = TextAnchor::MiddleCenter;
    t->wrap = false;
    t->color = Color(0.98f, 0.95f, 0.86f, 1);
    t->raycastTarget = false;
}
}  // namespace

void RegisterDeadEndBannerTemplate() {
    Templates::RegisterUI(DeadEndWatch::kBannerTemplate, BuildDeadEndBanner);
}

}  // namespace rm
