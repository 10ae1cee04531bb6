/*
 * Sets which layers the UI camera draws by replacing its whole culling mask. The camera is looked
 * up by tag on each call, so no pointer can go stale.
 */
#include "screens/UICameraLayers.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "ui/SysDefine.h"

namespace rm {

namespace {
void SetMask(uint32_t mask) {
    GameObject* g = GameObject::FindWithTag(SysDefine::SYS_TAG_UICAMERA);
    if (Camera* cam = g ? g->GetComponent<Camera>() : nullptr) cam->cullingMask = mask;
}
}  // namespace

void UICameraDrawAllLayers() {
    SetMask(0xffffffffu);
}

void UICameraDrawUILayerOnly() {
    // Bit n stands for layer n, so layer 5 would give 0x20.
    SetMask(1u << SysDefine::SYS_UI_LAYER);
}

}  // namespace rm
