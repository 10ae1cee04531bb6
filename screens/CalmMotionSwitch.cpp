/*
 * Ties a button to the calm-motion setting: Awake hooks the tap to Flip, which turns the setting
 * over, plays the click and has Show rewrite the label.
 */
#include "screens/CalmMotionSwitch.h"

#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/CalmMotion.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sound/AudioManager.h"

namespace rm {

void CalmMotionSwitch::Awake() {
    if (auto* b = GetComponent<Button>()) b->onClick.Add([this] { Flip(); });
}

// Another switch may have changed the setting while this one was hidden.
void CalmMotionSwitch::OnEnable() {
    Show();
}

void CalmMotionSwitch::Show() {
    Transform* label = transform()->Find("text_label");
    if (auto* t = label ? label->gameObject()->GetComponent<Text>() : nullptr)
        t->text = CalmMotion::On() ? kOn : kOff;
}

void CalmMotionSwitch::Flip() {
    CalmMotion::Set(!CalmMotion::On());
    AudioManager::PlayAudioEffectA(ProjectConsts::Audio_GeneralClick);
    Show();
}

}  // namespace rm
