#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/io/Log.h"

namespace rm {

void Transform::MarkDirty() {
    dirty_ = true;
    for (auto& ch : gameObject()->children_)
        ch->transform_->MarkDirty();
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
    if (dirty_) {
        Mat4 local = Mat4::TRS(localPosition_, Quat::Euler(localEuler_), localScale_);
        Transform* p = parent();
        world_ = p ? p->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    const Mat4& m = localToWorldMatrix();
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

void Transform::SetPosition(Vec3 p) {
    Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
    Quat q = localRotation();
    for (Transform* p = parent(); p; p = p->parent())
        q = p->localRotation() * q;
    return q;
}

void Transform::SetRotation(Quat q) {
    Transform* par = parent();
    SetLocalRotation(par ? par->rotation().Inverse() * q : q);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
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
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

int Transform::childCount() const {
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

static std::vector<std::unique_ptr<GameObject>>& SiblingList(GameObject* g) {
    if (g->parent())
        return const_cast<std::vector<std::unique_ptr<GameObject>>&>(g->parent()->children());
    return const_cast<std::vector<std::unique_ptr<GameObject>>&>(g->scene()->roots());
}

int Transform::GetSiblingIndex() const {
    auto& list = SiblingList(gameObject());
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == gameObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList(gameObject());
    int cur = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == cur) return;
    auto owned = std::move(list[cur]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList(gameObject()).size()) - 1);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* g = gameObject();
    if (newParent == parent()) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Transform::SetParent: \"" + name() +
                   "\" cannot become a child of its own child");
        return;
    }
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();

    auto& from = SiblingList(g);
    auto it = std::find_if(from.begin(), from.end(), [g](auto& p) { return p.get() == g; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);

    if (newParent) {
        g->parent_ = newParent->gameObject();
        g->scene_ = newParent->gameObject()->scene_;
        newParent->gameObject()->children_.push_back(std::move(owned));
    } else {
        g->parent_ = nullptr;
        Scene* s = g->scene_ ? g->scene_ : &World::Get().activeScene();
        g->scene_ = s;
        s->roots_.push_back(std::move(owned));
    }
    // Keep every descendant's scene pointer right.
    struct Fix {
        static void Run(GameObject* o, Scene* s) {
            o->scene_ = s;
            for (auto& c : o->children_)
                Run(c.get(), s);
        }
    };
    Fix::Run(g, g->scene_);
    MarkDirty();
    if (worldPositionStays) {
        Transform* p = parent();
        SetLocalPosition(p ? p->InverseTransformPoint(wp) : wp);
        SetRotation(wr);
        Vec3 ps = p ? p->lossyScale() : Vec3::One();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    g->RefreshActive(g->parent_ ? g->parent_->activeInHierarchy_ : true);
    OnTransformParentChanged();
}

void Transform::DetachChildren() {
    while (childCount() > 0)
        GetChild(childCount() - 1)->SetParent(nullptr, true);
}

}  // namespace rm
