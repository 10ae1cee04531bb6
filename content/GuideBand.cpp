/*
 * Finds the free height between the two rows of trees and keeps its own rect inside it. Of
 * measures the band in world units, Place picks a centre height in it, and LateUpdate converts
 * between those units and the canvas's each frame.
 */
#include "content/GuideBand.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "play/BoardLayout.h"
#include "play/LevelControl.h"
#include "play/TreeData.h"

namespace rm {

namespace {
// Half the crown's height over its leaf point at scale 1 (icons/leaves_* is 190 px tall).
constexpr float kCrownHalf = 0.95f;
}  // namespace

// Starts from the screen less its insets and the HUD bar, then lets each active tree narrow the
// band: upper trees can only lower its top, lower trees can only raise its floor.
GuideBand::Band GuideBand::Of(const BoardView& board) {
    const BoardLayout::View view = BoardLayout::ViewOfScreen();
    Band b{-view.halfHeight + view.bottomInset,
           view.halfHeight - view.topInset - BoardLayout::kHudBar};
    const float s = board.BoardScale();
    for (size_t i = 0; i < board.TreeObjects().size() && i < board.TreePoints().size(); ++i) {
        GameObject* tree = board.TreeObjects()[i].get();
        const TreeParts& d = board.TreePoints()[i];
        TreeData* data = d.TreeDataScript.get();
        if (!tree || !tree->activeSelf() || !data || !d.leafPoint) continue;
        float crown = (d.leafPoint->localPosition().y + kCrownHalf) * s;
        if (data->IsUp) {
            if (board.RowShowPos(true))
                b.high = std::min(b.high, board.RowShowPos(true)->position().y - crown);
        } else if (board.RowShowPos(false)) {
            // A lifted bird hovers over the crown: the band starts above it.
            float lifted = (BoardLayout::kSelectedY + BoardLayout::kBirdHalf) * s;
            b.low =
                std::max(b.low, board.RowShowPos(false)->position().y + std::max(crown, lifted));
        }
    }
    if (Camera* cam = Camera::main()) {
        float centre = cam->transform()->position().y;
        b.low -= centre;
        b.high -= centre;
    }
    return b;
}

// Returns the rect's centre. For a band from -4 to 2, halfHeight 1, topExtra 0.5 and bias 0.5,
// free is 3.5 and y is -4 + 1 + 1.75 = -1.25. When free is negative the bias drops out and the
// final min wins, so the rect overlaps the floor rather than the top.
float GuideBand::Place(Band band, float halfHeight, float topExtra, float bias) {
    float free = band.high - band.low - 2 * halfHeight - topExtra;
    float y = band.low + halfHeight + std::max(0.0f, free) * bias;
    return std::min(y, band.high - halfHeight - topExtra);
}

void GuideBand::LateUpdate() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    LevelControl* board = gameObject()->GetComponentInParent<LevelControl>();
    Camera* cam = Camera::main();
    // Without a rect, a board above it or a camera, the rect stays where it was.
    if (!rt || !board || !cam) return;
    // Canvas units per world unit: the canvas spans the camera's view height.
    auto* canvas = dynamic_cast<RectTransform*>(rt->parent());
    float viewHeight = 2 * cam->viewHalfHeight();
    if (!canvas || viewHeight <= 0 || canvas->rect().height <= 0) return;
    // A canvas 1920 high over a view 19.2 high gives 100 units per world unit, so a rect 300 high
    // goes to Place with halfHeight 1.5.
    float units = canvas->rect().height / viewHeight;
    float y = Place(Of(*board), rt->rect().height / 2 / units, topExtra / units, bias);
    rt->SetAnchoredPosition({rt->anchoredPosition().x, y * units});
}

}  // namespace rm
