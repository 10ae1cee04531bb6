/*
 * Looks up a clip by name and runs it on the component's object.
 */
#include "fx/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace rm {

void Animation::Play(std::string_view name) {
    auto it = clips_.find(name);
    if (it == clips_.end() || !gameObject()) return;
    it->second(*gameObject());
}

}  // namespace rm
