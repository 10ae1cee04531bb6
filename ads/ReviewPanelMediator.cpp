#include "ads/ReviewPanelMediator.h"

#include <utility>

#include "ads/GoogleInAppReview.h"
#include "ads/ReviewPanel.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "sound/AudioManager.h"

namespace rm {

namespace {
using C = ProjectConsts;
}  // namespace

ReviewPanelMediator::ReviewPanelMediator(Ref<ReviewPanel> view)
    : TwoButtonPopUpMediator(NAME, std::move(view), C::ReviewPanel,
                             UIManager::UIPanleChangeType::Top) {}

// Starts the store's review flow; the pop-up closes without a slide.
void ReviewPanelMediator::OfferActionHandle() {
    // On the start object, which outlives the map, so the flow runs to its end.
    if (GameObject* start = GameObject::FindWithTag("_TagStartGame"))
        start->AddComponent<GoogleInAppReview>();
    else
        Log::Warning("ReviewPanelMediator: no start object (tag \"_TagStartGame\"); no review");
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
    UIManager::GetInstance()->CloseUIForms(C::ReviewPanel);
}

}  // namespace rm
