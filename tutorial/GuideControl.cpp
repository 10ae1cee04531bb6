/*
 * Shows and removes tip cards in answer to two messages. ShowGuide turns a level and wave into a
 * prefab number and hangs the new card under this transform; CloseGuide takes the first child
 * found there. No pointer to a card is kept, so the child list is the only record of what is
 * shown.
 */
#include "tutorial/GuideControl.h"

#include <string>
#include <utility>

#include "core/ProjectConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/tween/ColorTweens.h"
#include "engine/ui/Graphic.h"

namespace rm {

void GuideControl::Awake() {
    OnMessage("ShowGuide", [this](const MessageArg& a) {
        if (auto* p = std::get_if<std::pair<int, int>>(&a)) ShowGuide(p->first, p->second);
    });
    OnMessage("CloseGuide", [this](const MessageArg&) { CloseGuide(); });
}

void GuideControl::ShowGuide(int levelNum, int waveNum) {
    const auto& levels = ProjectConfig::GuideLevelNum;
    const auto& waves = ProjectConfig::GuideWaveNum;
    // The index of the matching pair numbers the prefab: a match at 2 loads guide2. The first
    // match wins; a pair not listed shows nothing.
    for (size_t i = 0; i < levels.size() && i < waves.size(); ++i) {
        if (levels[i] != levelNum || waves[i] != waveNum) continue;
        std::string path = "prefabs/BeginnerGuide/guide" + std::to_string(i);
        GameObject* card = Instantiate(path);
        if (!card) {
            Log::Error("GuideControl: no tip card " + path);
            return;
        }
        card->transform()->SetParent(transform(), true);
        card->transform()->SetLocalPosition({0, 0, 0});
        Fade(card, true);
        return;
    }
}

void GuideControl::Fade(GameObject* card, bool in) {
    for (Graphic* g : card->GetComponentsInChildren<Graphic>(true)) {
        // The graphic's own alpha is the goal, read before it is zeroed: one made at 0.6 rises to
        // 0.6, not to 1.
        Color to = g->color;
        if (in) {
            Color from = to;
            from.a = 0;
            g->color = from;
            DOFade(g, to.a, kFade);
        } else {
            DOFade(g, 0, kFade);
        }
    }
}

void GuideControl::CloseGuide() {
    if (transform()->childCount() == 0) return;
    GameObject* card = transform()->GetChild(0)->gameObject();
    // It fades out beside the guide root, so a card shown meanwhile is the one a later close
    // finds.
    card->transform()->SetParent(transform()->parent(), true);
    Fade(card, false);
    Destroy(card, kFade);
}

}  // namespace rm
