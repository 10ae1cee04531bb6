#pragma once

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/core/Transform.h"

namespace rm {

// The layout of a UI object inside its parent's rect, in canvas units (1 unit = 1 reference
// pixel). Anchors are fractions of the parent rect; the pivot is the fraction of this rect
// that sits at the anchored position. The result is resolved into the local position
// whenever this rect, its parent or its parent's rect changes.
//
// The local position stays the source of truth for where the object is: a change made
// through the plain Transform setters (a tween, SetPosition, SetParent keeping the world
// position) is read back into anchoredPosition. SetParent(parent, false) keeps the
// anchored position and re-lays the object out in its new parent, so a form template
// keeps its anchoring wherever it is put.
class RectTransform : public Transform {
  public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // This rect in its own local space (the pivot at the origin).
    Rect rect() const;
    // Makes the rect `size` wide or tall, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // The corners in world space: bottom-left, top-left, top-right, bottom-right. For a
    // screen-space canvas, world space is screen pixels, y up from the bottom-left.
    void GetWorldCorners(Vec3 out[4]) const;
    // Whether a world point (z ignored) lies inside the rect, through rotation and scale.
    bool ContainsWorldPoint(Vec2 world) const;

    void OnTransformParentChanged() override;

  private:
    // The parent's rect, or an empty rect at the origin when the parent has none.
    Rect ParentRect() const;
    // The point of the parent's local space the anchored position is measured from.
    Vec2 AnchorReference() const;
    // Reads a local-position change made outside this class into anchoredPosition_.
    void Sync() const;
    // First layout: an object still at the local origin is placed by its (zero) anchored
    // position; one moved before it was ever laid out keeps that local position.
    void EnsurePlaced() const;
    // Moves the object to its anchored position and re-lays out the children.
    void Place();
    void RelayoutChildren();
    void ParentRectChanged();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 anchoredPosition_{};
    mutable Vec2 anchorRef_{};  // AnchorReference() when the object was last placed
    mutable Vec2 applied_{};    // the local x, y it was last placed at
    mutable bool placed_ = false;
};

}  // namespace rm
