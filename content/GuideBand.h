#pragma once

#include "engine/core/Component.h"

namespace rm {

class BoardView;
class LevelControl;

// Keeps a tutorial hint or a tip card (a rect on the level's world canvas, anchored at the
// screen's centre) in the free band between the board's rows: from the lower row's crowns
// (and a bird lifted over them) up to the upper row's crowns, or to the HUD bar when there is
// no upper row. The rows' size changes from wave to wave and screen to screen, so the band is
// read off the board every frame.
class GuideBand : public Component {
  public:
    struct Band {
        float low = 0, high = 0;  // world units, the camera's centre at 0
    };
    // The free band of the board as it is laid out now.
    static Band Of(const BoardView& board);
    // Where a rect `halfHeight` tall (plus `topExtra` drawn over its top edge) goes in `band`:
    // `bias` 0 sits it on the band's floor, 0.5 in its middle. A band too small for it keeps
    // it below the band's top (the HUD) rather than above its floor.
    static float Place(Band band, float halfHeight, float topExtra, float bias);

    // In canvas units: what is drawn over the rect's top edge (a tip card's ribbon).
    float topExtra = 0;
    float bias = 0.5f;

    void LateUpdate() override;
};

}  // namespace rm
