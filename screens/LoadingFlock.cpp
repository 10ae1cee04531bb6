#include "screens/LoadingFlock.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/io/CalmMotion.h"
#include "engine/time/Time.h"

namespace rm {

namespace {
// A bird starts this far beyond the left edge and is round again once as far past the right.
constexpr float kMargin = 160;
constexpr float kBob = 14;  // canvas units up and down
constexpr float kBobPerSecond = 0.8f;
constexpr float kFlapsPerSecond = 4.0f;
}  // namespace

void LoadingFlock::Add(Flier flier) {
    fliers_.push_back(flier);
}

void LoadingFlock::OnEnable() {
    // Each showing starts the crossing afresh, so the birds never pop in mid-screen.
    seconds_ = 0;
    for (const Flier& f : fliers_)
        if (RectTransform* bird = f.bird.get()) bird->gameObject()->SetActive(!CalmMotion::On());
    Place(0);
}

void LoadingFlock::Update() {
    if (CalmMotion::On()) return;
    seconds_ += Time::deltaTime();
    Place(seconds_);
}

void LoadingFlock::Place(float seconds) {
    auto* area = dynamic_cast<RectTransform*>(transform());
    const float width = area ? area->rect().width : 1080;
    const float path = width + 2 * kMargin;
    for (const Flier& f : fliers_) {
        RectTransform* bird = f.bird.get();
        if (!bird || f.speed <= 0) continue;
        const float t = seconds + f.phase;
        const float x = std::fmod(t * f.speed, path) - path / 2;
        const float bob = kBob * std::sin(t * kBobPerSecond * 6.2831853f);
        bird->SetAnchoredPosition({x, f.y + bob});
        if (RectTransform* wing = f.wing.get()) {
            // Two frames: the raised wing over the body, then the body's own folded one.
            const bool up = std::fmod(t * kFlapsPerSecond, 1.0f) < 0.5f;
            if (wing->gameObject()->activeSelf() != up) wing->gameObject()->SetActive(up);
        }
    }
}

}  // namespace rm
