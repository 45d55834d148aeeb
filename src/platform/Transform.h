#pragma once

#include <vector>

#include "platform/Quat.h"
#include "platform/Vec3.h"

namespace ac {

class GameObject;

// Placement of a scene object relative to its parent, and the parent-child tree. World values are
// computed from the chain of parents on every read, so a moved parent moves its children at once.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
    Quat localRotation() const { return LocalRotation(); }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = q;
        lookPending_ = false;
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) { localScale_ = s; }

    // Inline: a walking object (one without a parent) reads and writes its place every frame.
    Vec3 position() const {
        return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    }
    void SetPosition(const Vec3& world) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    }
    Quat rotation() const;
    void SetRotation(const Quat& world);
    // The scale of the object in the world, ignoring the skew that rotated parents would add.
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }

    // Turns the object so that its forward axis points at target, keeping the world's up (or
    // worldUp) as up. Without a parent and with the world's up, the rotation is worked out from
    // the same direction when it is first read: an ant turns at every point of its path, and
    // mostly nothing reads its rotation before the next turn. What any read returns is the same.
    // Inline without a parent: a walking ant turns at every point of its path.
    void LookAt(const Vec3& target) {
        if (parent_) {
            LookAt(target, Vec3::up());
            return;
        }
        const Vec3 dir = target - localPosition_;
        if (dir.sqrMagnitude() < 1e-12f)
            return;
        // Without a parent the rotation is the look rotation itself (SetRotation stores it as it
        // is), so working it out later from the same direction gives the same value.
        lookDirection_ = dir;
        lookPending_ = true;
    }
    void LookAt(const Vec3& target, const Vec3& worldUp);
    // Rotates by Euler angles in degrees about the object's own axes.
    void Rotate(const Vec3& eulerDeg);

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world placement and size are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    // Room for n children in all, so that adding children up to that many allocates nothing.
    void ReserveChildren(size_t n) { children_.reserve(n); }
    int GetSiblingIndex() const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;

private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();
    // The local rotation, with a LookAt not yet worked out worked out first.
    const Quat& LocalRotation() const {
        if (lookPending_)
            ResolveLook();
        return localRotation_;
    }
    void ResolveLook() const;

    // What walking reads and writes (the parent and the local position) first, next to the owning
    // object's own hot fields.
    GameObject& owner_;
    Transform* parent_ = nullptr;
    Vec3 localPosition_;
    mutable bool lookPending_ = false;
    // Written by a read when a LookAt waits (lookPending_): the direction it turns to.
    mutable Quat localRotation_;
    Vec3 lookDirection_;
    Vec3 localScale_ = Vec3::one();
    std::vector<Transform*> children_;
};

}  // namespace ac
