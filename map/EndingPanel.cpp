/*
 * Shows the closing card and holds the map still behind it. Enabling the card switches off the
 * main camera's CameraMove and starts PopIn, which hides the listed parts and brings them back in
 * turn; disabling it gives the drag back. InitPanel must run before InitDataAndSetComponentState,
 * which hooks BackToMap to the button that InitPanel found.
 */
#include "map/EndingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/io/CalmMotion.h"
#include "engine/io/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "map/CameraMove.h"
#include "ui/SceneNodeUtil.h"
#include "ui/UIManager.h"

namespace rm {

namespace {
void MapCanMove(bool canMove) {
    GameObject* camera = GameObject::FindWithTag("MainCamera");
    if (!camera) return;
    if (CameraMove* move = camera->GetComponent<CameraMove>()) move->SetEnabled(canMove);
}
}  // namespace

std::vector<std::string> EndingPanel::Art() {
    std::vector<std::string> paths = {"icons/ui_panel",      "icons/ui_ribbon",
                                      "icons/ui_buttonWide", "birds/bigbird_wing_up",
                                      "birds/bigbird_body",  "birds/bigbird_awake"};
    // Two pictures for each of the ten birds, 26 paths in all with the six above.
    for (int n = 1; n <= 10; ++n) {
        paths.push_back("birds/bird" + std::to_string(n) + "_body");
        paths.push_back("birds/bird" + std::to_string(n) + "_awake");
    }
    return paths;
}

void EndingPanel::Awake() {
    CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
    CurrentUIType().UIForms_Type = UIFormType::PopUp;
    CurrentUIType().UIForm_LucencyType = UIFormLucenyType::ImPenetrable;
}

void EndingPanel::OnEnable() {
    MapCanMove(false);
    StartRoutine(PopIn());
}

Routine EndingPanel::PopIn() {
    Transform* board = transform()->Find("msg");
    if (!board) co_return;
    std::vector<Ref<Transform>> parts;
    for (const char* name : kParts)
        if (Transform* t = board->Find(name)) {
            // All parts are hidden before the first wait, so none shows ahead of its turn. With
            // all five found, the last comes in after about 0.4 s.
            t->gameObject()->SetActive(false);
            parts.emplace_back(t);
        }
    for (const Ref<Transform>& part : parts) {
        co_await WaitForSeconds{kPartSeconds};
        // The part may be gone after the wait, so its Ref is read again here.
        Transform* t = part.get();
        if (!t) continue;
        t->gameObject()->SetActive(true);
        // With calm motion on, the part appears at its own scale without the bounce.
        if (CalmMotion::On()) continue;
        t->SetLocalScale({0.7f, 0.7f, 1});
        DOScale(t, 1.0f, 0.25f).SetEase(Ease::OutBack);
    }
}

void EndingPanel::OnDisable() {
    MapCanMove(true);
}

GameObject* EndingPanel::BackButton() const {
    Transform* t = SceneNodeUtil::FindTheChildNode(gameObject(), kBackButton);
    return t ? t->gameObject() : nullptr;
}

void EndingPanel::InitPanel() {
    if (GameObject* b = BackButton()) button_backToMap = b->GetComponent<Button>();
}

void EndingPanel::InitDataAndSetComponentState() {
    if (Button* b = button_backToMap.get()) b->onClick.Add([this] { BackToMap(); });
}

void EndingPanel::BackToMap() {
    if (!gameObject()->activeSelf()) return;
    Log::Info("EndingPanel: back to the map");
    UIManager::GetInstance()->CloseUIForms(kName);
}

}  // namespace rm
