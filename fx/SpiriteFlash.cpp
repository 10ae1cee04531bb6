/*
 * Gives the sprite StartAlpha, then starts an endless back-and-forth tween to EndAlpha, at once or
 * after StartTime.
 */
#include "fx/SpiriteFlash.h"

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace rm {

void SpiriteFlash::Start() {
    auto* sprite = GetComponent<SpriteRenderer>();
    if (!sprite) {
        Log::Warning("SpiriteFlash needs a SpriteRenderer on \"" + name() + "\"");
        return;
    }
    sprite->SetColor(sprite->GetColor().WithAlpha(StartAlpha));
    if (StartTime <= 0)
        Pulse();
    else
        Invoke(
            "Pulse", [this] { Pulse(); }, StartTime);
}

// Looks the renderer up again instead of keeping Start's pointer, since a delayed call may come
// after it is gone.
void SpiriteFlash::Pulse() {
    if (auto* sprite = GetComponent<SpriteRenderer>())
        DOColor(sprite, sprite->GetColor().WithAlpha(EndAlpha), RepeatTime)
            .SetLoops(-1, LoopType::Yoyo);
}

}  // namespace rm
