#include "content/CanvasTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "fx/SetCanvasScaler.h"
#include "ui/SysDefine.h"

namespace rm {

namespace {
// A node stretched over its parent's whole rect.
GameObject* Stretched(const char* name, Transform* parent) {
    GameObject* g = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(g->transform());
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    return g;
}

void BuildCanvas(GameObject& root) {
    root.SetTag(SysDefine::SYS_TAG_CANVAS);
    root.SetLayer(SysDefine::SYS_UI_LAYER);
    // The UI camera has the main camera's view, so one world unit is 100 canvas units on
    // every screen and UI moves given in world units mean the same as on the board.
    GameObject* camObj = GameObject::Create(SysDefine::SYS_UICAMERA_NODE, root.transform());
    camObj->SetTag(SysDefine::SYS_TAG_UICAMERA);
    camObj->transform()->SetLocalPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = Camera::kDesignOrthographicSize;
    cam->keepWidth = Camera::kDesignWidth;
    cam->clearFlags = Camera::ClearFlags::Depth;
    cam->depth = 0;  // over the main camera (-1), under the guide hand's (2)
    cam->cullingMask = 1u << SysDefine::SYS_UI_LAYER;

    auto* canvas = root.AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    // Above every world sorting layer: when "UICamera" draws all layers (the loading screen's
    // change), the map's sprites must stay under the forms, not show through them.
    canvas->sortingLayer = 1000;
    auto* scaler = root.AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    root.AddComponent<SetCanvasScaler>();

    // Draw order is hierarchy order: screens, then fixed bars, then pop-ups, then the
    // slide's snapshot over everything. The mask lives among the pop-ups, so moving it and
    // then a pop-up to the end puts it right behind that pop-up and over all the rest.
    Stretched(SysDefine::SYS_NORMAL_NODE, root.transform());
    Stretched(SysDefine::SYS_FIXED_NODE, root.transform());
    GameObject* popUp = Stretched(SysDefine::SYS_POPUP_NODE, root.transform());
    GameObject* mask = Stretched(SysDefine::SYS_UIMASK_NODE, popUp->transform());
    auto* veil = mask->AddComponent<Image>();
    veil->color = Color(1, 1, 1, 0);
    veil->raycastTarget = true;
    mask->SetActive(false);
    Stretched(SysDefine::SYS_CUTIMG_NODE, root.transform());
    Stretched(SysDefine::SYS_SCRIPTMANAGER_NODE, root.transform());
}
}  // namespace

void RegisterCanvasTemplate() {
    Templates::RegisterUI(SysDefine::SYS_PATH_CANVAS, BuildCanvas);
}

}  // namespace rm
