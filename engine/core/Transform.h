#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rm {

// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy
// itself (the GameObject owns its children; the transform is the interface to them).
class Transform : public Component {
  public:
    Transform() = default;

    // Local values.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 degrees);
    Quat localRotation() const { return Quat::Euler(localEuler_); }
    void SetLocalRotation(Quat q) { SetLocalEulerAngles(q.ToEuler()); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    // World values through the parent chain.
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().ToEuler(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 lossyScale() const;
    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().InverseAffine(); }
    Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    Vec3 TransformDirection(Vec3 d) const { return rotation().Rotate(d); }
    Vec3 right() const { return TransformDirection({1, 0, 0}); }
    Vec3 up() const { return TransformDirection({0, 1, 0}); }

    void Translate(Vec3 delta) { SetPosition(position() + delta); }

    // Hierarchy.
    Transform* parent() const;
    Transform* root() const;
    // Moves this object under a new parent (null: the scene's roots). With
    // worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // Relative path of child names, "a/b/c"; inactive objects included, objects destroyed
    // this frame not.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Called when the hierarchy above this transform changed (new parent, parent moved
    // in size); UI rect transforms resolve their layout here.
    virtual void OnTransformParentChanged() {}

  protected:
    // Marks this and every descendant's cached world matrix stale.
    void MarkDirty();

  private:
    friend class GameObject;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{};
    mutable bool dirty_ = true;
};

}  // namespace rm
