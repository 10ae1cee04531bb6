/*
 * Turns anchors, pivot, size delta and anchored position into a local x and y, and reads moves
 * made elsewhere back into the anchored position. Setters run EnsurePlaced, take in outside moves
 * through Sync where the old position still matters, change a field and end in Place. Place writes
 * the local position and passes the change down through RelayoutChildren and ParentRectChanged.
 * anchorRef_ and applied_ record the last placement, which is how an outside move is recognised.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace rm {

namespace {
Vec2 LerpVec(Vec2 a, Vec2 b, Vec2 t) {
    return {Lerp(a.x, b.x, t.x), Lerp(a.y, b.y, t.y)};
}
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<RectTransform*>(parent())) return p->rect();
    return {};
}

Vec2 RectTransform::AnchorReference() const {
    Rect pr = ParentRect();
    // In a 200 by 100 parent with a centred pivot, min is (-100, -50); both anchors at (0, 0) give
    // that corner, while anchors (0, 0) to (1, 1) with pivot 0.5 give (0, 0).
    return pr.min() + Mul(pr.size(), LerpVec(anchorMin_, anchorMax_, pivot_));
}

Rect RectTransform::rect() const {
    // A stretched axis follows the parent: width 800, anchors 0 to 1 and delta -20 give 780, so
    // with pivot 0.5 x starts at -390. With equal anchors the delta alone is the size.
    Vec2 size = Mul(ParentRect().size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Sync() const {
    Vec3 lp = localPosition();
    if (lp.x == applied_.x && lp.y == applied_.y) return;
    // Measured from the stored reference, not a new one: the parent's rect may have changed since
    // the move was made.
    anchoredPosition_ = Vec2{lp.x, lp.y} - anchorRef_;
    applied_ = {lp.x, lp.y};
}

void RectTransform::EnsurePlaced() const {
    if (placed_ || !gameObject()) return;
    placed_ = true;
    anchorRef_ = AnchorReference();
    Vec3 lp = localPosition();
    if (lp.x == 0 && lp.y == 0) {
        const_cast<RectTransform*>(this)->Place();
    } else {
        anchoredPosition_ = Vec2{lp.x, lp.y} - anchorRef_;
        applied_ = {lp.x, lp.y};
    }
}

void RectTransform::Place() {
    anchorRef_ = AnchorReference();
    Vec2 p = anchorRef_ + anchoredPosition_;
    applied_ = p;
    Vec3 lp = localPosition();
    // Only x and y belong to the layout, so z is carried over. An unchanged position skips the
    // write, but children are still laid out because the size may differ.
    if (lp.x != p.x || lp.y != p.y) SetLocalPosition({p.x, p.y, lp.z});
    RelayoutChildren();
}

void RectTransform::RelayoutChildren() {
    for (auto& ch : gameObject()->children())
        if (auto* rt = dynamic_cast<RectTransform*>(ch->transform())) rt->ParentRectChanged();
}

void RectTransform::ParentRectChanged() {
    if (!placed_) {
        EnsurePlaced();
        // EnsurePlaced reaches the children only through Place; this call covers an object that
        // kept its own local position.
        RelayoutChildren();
        return;
    }
    Sync();
    Place();
}

void RectTransform::OnTransformParentChanged() {
    if (!placed_) {
        EnsurePlaced();
        RelayoutChildren();
        return;
    }
    Vec3 lp = localPosition();
    if (lp.x != applied_.x || lp.y != applied_.y) {
        // Moved to keep its world placement: that local position now defines the layout.
        anchorRef_ = AnchorReference();
        anchoredPosition_ = Vec2{lp.x, lp.y} - anchorRef_;
        applied_ = {lp.x, lp.y};
        RelayoutChildren();
    } else {
        // The local position is still the one last applied, so the anchored position is kept and
        // resolved against the new parent.
        Place();
    }
}

Vec2 RectTransform::anchoredPosition() const {
    EnsurePlaced();
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Must precede the assignment, or a later first layout could overwrite v. Sync is not needed
    // since v replaces both axes.
    EnsurePlaced();
    anchoredPosition_ = v;
    Place();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vec2 v) {
    SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    EnsurePlaced();
    // Place overwrites applied_, so an outside move not read back before it would be lost.
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Place();
}

void RectTransform::SetPivot(Vec2 v) {
    EnsurePlaced();
    Sync();
    pivot_ = v;
    Place();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    EnsurePlaced();
    Sync();
    sizeDelta_ = v;
    Place();
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(sizeDelta_, pivot_);
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // Read before the size changes, to hold the opposite corner still. On one axis with max 50, v
    // -30 and pivot 0.5, the size delta becomes 80 and the anchored position 10, giving corners
    // -30 and 50.
    Vec2 max = offsetMax();
    sizeDelta_ = max - v;
    SetAnchoredPosition(v + Mul(sizeDelta_, pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 min = offsetMin();
    sizeDelta_ = v - min;
    SetAnchoredPosition(min + Mul(sizeDelta_, pivot_));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    // Solves the size formula in rect() for the delta: 300 wide in an 800 wide parent with anchors
    // 0 to 1 needs -500.
    Vec2 parentSize = ParentRect().size();
    Vec2 sd = sizeDelta_;
    if (axis == Axis::Horizontal)
        sd.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    EnsurePlaced();
    Rect r = rect();
    const Mat4& m = localToWorldMatrix();
    out[0] = m.MultiplyPoint({r.xMin(), r.yMin(), 0});
    out[1] = m.MultiplyPoint({r.xMin(), r.yMax(), 0});
    out[2] = m.MultiplyPoint({r.xMax(), r.yMax(), 0});
    out[3] = m.MultiplyPoint({r.xMax(), r.yMin(), 0});
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    EnsurePlaced();
    // Into local space; a zero scale collapses the rect, which then holds nothing.
    Vec3 s = lossyScale();
    if (s.x == 0 || s.y == 0) return false;
    Vec3 local = InverseTransformPoint({world.x, world.y, position().z});
    return rect().Contains({local.x, local.y});
}

}  // namespace rm
