/*
 * Converts points, rotations and scales between local space and the world by recursing through the
 * parents, and edits the parent links. World setters turn their value into local terms before
 * storing it. A rotation may still be waiting in lookDirection_, so reads go through
 * LocalRotation(), which resolves it first.
 */
#include "platform/Transform.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace ac {

namespace {
Vec3 SafeDivide(const Vec3& a, const Vec3& b) {
    // An axis scaled to zero has no inverse; it yields 0 rather than infinity or NaN.
    auto d = [](float x, float y) { return y == 0.f ? 0.f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

Vec3 Transform::TransformPoint(const Vec3& local) const {
    // Scale, then rotate, then move: with scale 2, no rotation and position 5, a local 3 becomes
    // 11 in the parent.
    Vec3 p = localPosition_ + LocalRotation() * Vec3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    // The outermost parent is undone first, then each level reverses its own steps in the opposite
    // order.
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 d = Quat::Inverse(LocalRotation()) * (inParent - localPosition_);
    return SafeDivide(d, localScale_);
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * LocalRotation() : LocalRotation();
}

void Transform::SetRotation(const Quat& world) {
    localRotation_ = parent_ ? (Quat::Inverse(parent_->rotation()) * world).normalized() : world;
    // A look still waiting would otherwise overwrite this rotation at the next read.
    lookPending_ = false;
}

Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - position();
    if (dir.sqrMagnitude() < 1e-12f)
        return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::ResolveLook() const {
    lookPending_ = false;
    localRotation_ = Quat::LookRotation(lookDirection_, Vec3::up());
}

void Transform::Rotate(const Vec3& eulerDeg) {
    localRotation_ = (LocalRotation() * Quat::Euler(eulerDeg)).normalized();
}

void Transform::DetachFromParent() {
    if (!parent_)
        return;
    // A child is listed once under its parent: the list closes up behind that one entry. A
    // food's parts are hundreds of children, and a part leaves for the ant's back at every bite.
    auto& siblings = parent_->children_;
    const auto at = std::find(siblings.begin(), siblings.end(), this);
    if (at != siblings.end())
        siblings.erase(at);
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    const bool wasActive = owner_.activeInHierarchy();
    // World values are read before the links change, since they depend on the old parent;
    // rotation() also resolves a waiting look.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_)
        parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // World scale 6 under a parent of scale 2 gives local 3.
        localScale_ = parent_ ? SafeDivide(ws, parent_->lossyScale()) : ws;
    }
    // Under an inactive parent the object goes inactive too, and the other way round.
    owner_.OnParentChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_)
        return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so it counts as its own child; a null other gives false.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other)
            return true;
    }
    return false;
}

}  // namespace ac
