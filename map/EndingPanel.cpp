#include "map/EndingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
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

void EndingPanel::Awake() {
    CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
    CurrentUIType().UIForms_Type = UIFormType::PopUp;
    CurrentUIType().UIForm_LucencyType = UIFormLucenyType::ImPenetrable;
}

void EndingPanel::OnEnable() {
    MapCanMove(false);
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
