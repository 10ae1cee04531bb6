#include "content/SceneCameras.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace rm {

GameObject* CreateMainCamera() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalPosition({0, 0, -10});
    auto* c = cam->AddComponent<Camera>();
    c->orthographicSize = Camera::kDesignOrthographicSize;
    c->keepWidth = Camera::kDesignWidth;
    c->depth = -1;
    c->cullingMask = ~(1u << 10);  // layer 10 is the guide hand's, drawn by its own camera
    c->backgroundColor = Color::Hex(0xbfe3f2);
    return cam;
}

}  // namespace rm
