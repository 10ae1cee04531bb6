#pragma once

#include "engine/core/GameObject.h"
#include "play/LevelControl.h"

namespace rm {

// The board controller of the level on screen (tag "_TagLevel"), or null.
inline LevelControl* FindLevelBoard() {
    GameObject* level = GameObject::FindWithTag("_TagLevel");
    return level ? level->GetComponent<LevelControl>() : nullptr;
}

}  // namespace rm
