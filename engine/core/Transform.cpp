/*
 * Keeps local position, rotation and scale, derives world values through the parent chain, and
 * edits the hierarchy. Local setters only mark cached matrices stale; localToWorldMatrix
 * recomputes them when next asked. Ownership sits in each GameObject's children_ or a scene's
 * roots_, so reparenting and reordering move unique_ptrs between or within those lists.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/OwnedList.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/io/Log.h"

namespace rm {

void Transform::MarkDirty() {
    // A stale matrix means every matrix below it is stale too, so a stale child ends the
    // walk down its branch. No recursion: chains may be deep.
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // The starting transform is exempt, so its direct children are checked even when it was
        // already stale.
        if (t->dirty_ && t != this) continue;
        t->dirty_ = true;
        for (auto& ch : t->gameObject()->children_)
            stack.push_back(ch->transform_);
    }
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(Vec3 d) {
    localEuler_ = d;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (!dirty_) return world_;
    // Above a fresh matrix every matrix is fresh: collect the stale ones up the chain, then
    // compute them from the top down.
    std::vector<const Transform*> stale;
    for (const Transform* t = this; t && t->dirty_; t = t->parent())
        stale.push_back(t);
    // The topmost stale transform was pushed last, so going backwards makes p->world_ current
    // before a child multiplies by it.
    for (size_t i = stale.size(); i-- > 0;) {
        const Transform* t = stale[i];
        Mat4 local = Mat4::TRS(t->localPosition_, Quat::Euler(t->localEuler_), t->localScale_);
        const Transform* p = t->parent();
        t->world_ = p ? p->world_ * local : local;
        t->dirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    const Mat4& m = localToWorldMatrix();
    // The matrix keeps its translation in m[3].
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

void Transform::SetPosition(Vec3 p) {
    Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
    Quat q = localRotation();
    // Each ancestor is multiplied on the left, going outwards. Taking rotations rather than the
    // matrix keeps scale out of the result.
    for (Transform* p = parent(); p; p = p->parent())
        q = p->localRotation() * q;
    return q;
}

void Transform::SetRotation(Quat q) {
    Transform* par = parent();
    // Undoes the parent's rotation, so that parent times local gives q again.
    SetLocalRotation(par ? par->rotation().Inverse() * q : q);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // A plain product per axis that ignores rotation: an unscaled child turned 90 degrees about z
    // under a parent scaled (2, 1, 1) reports (2, 1, 1), though its y axis is the stretched one.
    for (Transform* p = parent(); p; p = p->parent())
        s = Vec3::Scale(s, p->localScale_);
    return s;
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent_;
    return p ? p->transform_ : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent())
        t = t->parent();
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // parenting an object to itself.
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

int Transform::childCount() const {
    // Children marked for destruction count until they are freed.
    return static_cast<int>(gameObject()->children_.size());
}

Transform* Transform::GetChild(int index) const {
    auto& ch = gameObject()->children_;
    if (index < 0 || index >= static_cast<int>(ch.size())) {
        Log::Error("Transform::GetChild: index " + std::to_string(index) + " out of range on \"" +
                   name() + "\"");
        return nullptr;
    }
    return ch[index]->transform_;
}

// Takes the first live match at each level and does not backtrack: with two children named "a",
// "a/b" fails if only the second has a "b". An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // Objects already destroyed this frame are skipped, so a rebuilt child of the same
        // name is found at once.
        for (auto& ch : cur->gameObject()->children_)
            if (ch->name_ == part && !ch->destroying_) {
                next = ch->transform_;
                break;
            }
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
    auto& list = gameObject()->OwningList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == gameObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = gameObject()->OwningList();
    int cur = GetSiblingIndex();
    // The list holds at least this object, so the upper bound is never below 0.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == cur) return;
    auto owned = std::move(list[cur]);
    // Erasing first makes index the final position: moving A to 2 in A, B, C, D leaves B, C, D,
    // then B, C, A, D.
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(gameObject()->OwningList().size()) - 1);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* g = gameObject();
    if (newParent == parent()) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Transform::SetParent: \"" + name() +
                   "\" cannot become a child of its own child");
        return;
    }
    // World values must be read while the old parent is still attached.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();

    // Ownership is held here between the two lists, so the object survives the move.
    std::unique_ptr<GameObject> owned = TakeFrom(g->OwningList(), g);

    if (newParent) {
        g->parent_ = newParent->gameObject();
        g->scene_ = newParent->gameObject()->scene_;
        newParent->gameObject()->children_.push_back(std::move(owned));
    } else {
        g->parent_ = nullptr;
        // An object without a scene joins the active one.
        Scene* s = g->scene_ ? g->scene_ : &World::Get().activeScene();
        g->scene_ = s;
        s->roots_.push_back(std::move(owned));
    }
    g->SetSceneBelow(g->scene_);
    // A child moved out of a dying parent before the frame ends lives on.
    World::Get().FollowParentsDestroy(g);
    // The cached matrices below were built on the old parent, so they go stale even when the local
    // values stay as they are.
    MarkDirty();
    if (worldPositionStays) {
        Transform* p = parent();
        SetLocalPosition(p ? p->InverseTransformPoint(wp) : wp);
        SetRotation(wr);
        Vec3 ps = p ? p->lossyScale() : Vec3::One();
        // A world scale of 3 under a parent scale of 2 becomes 1.5. With a parent scale of 0 no
        // local value can restore it, so the world scale is stored unchanged.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    g->RefreshActive(g->parent_ ? g->parent_->activeInHierarchy_ : true);
    // Runs after the local values are final: RectTransform compares the local position with its
    // last placement to tell whether the object was moved.
    OnTransformParentChanged();
}

void Transform::DetachChildren() {
    // Each SetParent call takes one child off the list, which ends the loop. Going from the back
    // appends A, B, C to the roots as C, B, A.
    while (childCount() > 0)
        GetChild(childCount() - 1)->SetParent(nullptr, true);
}

}  // namespace rm
