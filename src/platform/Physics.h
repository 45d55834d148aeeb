#pragma once

#include <limits>

#include "platform/Component.h"
#include "platform/Quat.h"
#include "platform/RectTransform.h"
#include "platform/Vec3.h"

namespace ac {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // normalised
};

// An axis-aligned box in its object's local space (scaled and moved with the object; rotation
// is ignored, which the game's upright colliders do not need).
// Every box collider in being is listed (Physics::Raycast looks at them rather than at every
// object on the field).
class BoxCollider final : public Component {
public:
    Vec3 center;
    Vec3 size = Vec3::one();

    BoxCollider();
    ~BoxCollider() override;
    BoxCollider(const BoxCollider&) = delete;
    BoxCollider& operator=(const BoxCollider&) = delete;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vec3 point;
    float distance = 0.f;
};

// The main camera. It looks down on the field as a phone held upright shows it; a screen point
// (pixels, origin at the top-left as touches report them) becomes a ray from it.
class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 100.f;
    // The camera created last; cleared when it is destroyed.
    static Camera* main;

    void Awake() override;
    void OnDestroy() override;
    // The ray starts on the near plane; the screen is the backend's screen size.
    Ray ScreenPointToRay(const Vec2& screenPoint) const;
    // Projects a world point to screen pixels; z is the depth along the view (negative behind).
    Vec3 WorldToScreenPoint(const Vec3& world) const;

private:
    // tan(fieldOfView / 2), for the field of view it was worked out for.
    float TanHalfFov() const;
    mutable float tanFov_ = std::numeric_limits<float>::quiet_NaN();
    mutable float tanHalfFov_ = 0.f;
};

namespace Physics {
// Nearest enabled box collider on an active object hit by the ray within maxDistance, on a layer
// in layerMask (bit per layer; all by default). A ray that starts inside a box does not hit it.
// Without a hit, hit is reset.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1000.f, unsigned layerMask = ~0u);
}  // namespace Physics

}  // namespace ac
