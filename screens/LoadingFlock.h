#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rm {

class RectTransform;

// A few of the map's birds flap across the loading screen's sky, left to right, each at its
// own height and pace, and come round again: something alive while the count runs. Each
// bird is three pictures moved once a frame; nothing is made or rasterised while it flies.
// Calm motion keeps the sky still (the flock stays away).
class LoadingFlock : public Component {
  public:
    struct Flier {
        Ref<RectTransform> bird;
        Ref<RectTransform> wing;
        float y = 0;      // its height in the flock's rect, canvas units from the middle
        float speed = 0;  // canvas units a second
        float phase = 0;  // seconds into its crossing when the screen opens
    };

    // A bird of the flock, a child of this object, with its wing picture.
    void Add(Flier flier);
    // Where each bird is `seconds` after the screen opened (also a reset when it opens).
    void Place(float seconds);
    const std::vector<Flier>& fliers() const { return fliers_; }

    void OnEnable() override;
    void Update() override;

  private:
    std::vector<Flier> fliers_;
    float seconds_ = 0;
};

}  // namespace rm
