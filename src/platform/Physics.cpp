#include "platform/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Mathf.h"

namespace ac {

Camera* Camera::main = nullptr;

void Camera::Awake() {
    main = this;
}

void Camera::OnDestroy() {
    if (main == this)
        main = nullptr;
}

namespace {

struct Viewport {
    float width = 0.f, height = 0.f;
    bool valid() const { return width > 0.f && height > 0.f; }
    float aspect() const { return width / height; }
};

Viewport ScreenViewport() {
    const Backend& b = Engine::Current().backend();
    return {static_cast<float>(b.screenWidth()), static_cast<float>(b.screenHeight())};
}

}  // namespace

float Camera::TanHalfFov() const {
    // The field of view hardly ever changes, and the anchors over the field project through it
    // every frame: the tangent is kept until it does.
    if (!(fieldOfView == tanFov_)) {
        tanFov_ = fieldOfView;
        tanHalfFov_ = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    }
    return tanHalfFov_;
}

Ray Camera::ScreenPointToRay(const Vec2& screenPoint) const {
    const Viewport vp = ScreenViewport();
    const Quat rot = transform().rotation();
    const Vec3 pos = transform().position();
    if (!vp.valid())
        return {pos + rot * Vec3(0.f, 0.f, nearClip), rot * Vec3::forward()};
    const float ndcX = 2.f * screenPoint.x / vp.width - 1.f;
    const float ndcY = 1.f - 2.f * screenPoint.y / vp.height;
    const float t = TanHalfFov();
    // The point on the plane one unit in front of the camera, in its own axes.
    const Vec3 onPlane(ndcX * t * vp.aspect(), ndcY * t, 1.f);
    return {pos + rot * (onPlane * nearClip), (rot * onPlane).normalized()};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Viewport vp = ScreenViewport();
    const Vec3 local = Quat::Inverse(transform().rotation()) * (world - transform().position());
    if (!vp.valid())
        return {0.f, 0.f, local.z};
    const float t = TanHalfFov();
    // A point in the camera's own plane has no projection; keep the sign and avoid dividing by 0.
    const float depth = std::fabs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
    const float ndcX = local.x / (depth * t * vp.aspect());
    const float ndcY = local.y / (depth * t);
    return {(ndcX + 1.f) * 0.5f * vp.width, (1.f - ndcY) * 0.5f * vp.height, local.z};
}

namespace {

// Slab test against an axis-aligned box; the entry distance, when the ray enters it ahead of its
// origin. A ray that starts inside a box does not hit it.
bool IntersectBox(const Ray& ray, const Vec3& lo, const Vec3& hi, float& entry) {
    float tMin = -std::numeric_limits<float>::infinity();
    float tMax = std::numeric_limits<float>::infinity();
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float l[3] = {lo.x, lo.y, lo.z};
    const float h[3] = {hi.x, hi.y, hi.z};
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(d[a]) < 1e-12f) {
            if (o[a] < l[a] || o[a] > h[a])
                return false;
            continue;
        }
        float t1 = (l[a] - o[a]) / d[a];
        float t2 = (h[a] - o[a]) / d[a];
        if (t1 > t2)
            std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
            return false;
    }
    if (tMin < 0.f)
        return false;
    entry = tMin;
    return true;
}

bool OnLayer(int layer, unsigned mask) {
    return layer >= 0 && layer < 32 && (mask & (1u << static_cast<unsigned>(layer))) != 0;
}

}  // namespace

namespace {

// The ray as every look along it uses it; false when it has no direction.
bool NormalisedRay(const Ray& rayIn, Ray& ray) {
    ray = {rayIn.origin, rayIn.direction.normalized()};
    return ray.direction.sqrMagnitude() != 0.f;
}

// Where a normalised ray enters the box, placed as its object stands now.
bool EntersBox(const Ray& ray, const BoxCollider& box, float& entry) {
    const Transform& t = box.transform();
    const Vec3 scale = t.lossyScale();
    const Vec3 centre = t.position() + Vec3::Scale(scale, box.center);
    const Vec3 s = Vec3::Scale(scale, box.size);
    const Vec3 half(std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f);
    return IntersectBox(ray, centre - half, centre + half, entry);
}

// The box colliders in being, of every engine, in no particular order.
std::vector<BoxCollider*>& Boxes() {
    static std::vector<BoxCollider*> boxes = [] {
        std::vector<BoxCollider*> v;
        v.reserve(64);
        return v;
    }();
    return boxes;
}

bool Hittable(const GameObject& g, unsigned layerMask) {
    return !g.destroyPending() && g.activeInHierarchy() && OnLayer(g.layer(), layerMask);
}

// The walk over every object on the field in its order, each object's boxes in theirs: the
// nearest hit, and of equals the first.
bool WalkTheField(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask) {
    bool found = false;
    float nearest = maxDistance;
    for (GameObject* g : Engine::Current().objects()) {
        if (!Hittable(*g, layerMask))
            continue;
        for (const auto& c : g->components()) {
            auto* box = GameObject::As<BoxCollider>(c.get());
            if (!box || !box->enabled())
                continue;
            float entry = 0.f;
            if (!EntersBox(ray, *box, entry) || entry > nearest)
                continue;
            if (found && entry == nearest)
                continue;  // the first of equals stays
            found = true;
            nearest = entry;
            hit.collider = box;
            hit.distance = entry;
            hit.point = ray.origin + ray.direction * entry;
        }
    }
    return found;
}

}  // namespace

BoxCollider::BoxCollider() {
    Boxes().push_back(this);
}

BoxCollider::~BoxCollider() {
    auto& boxes = Boxes();
    const auto it = std::find(boxes.begin(), boxes.end(), this);
    if (it != boxes.end()) {
        *it = boxes.back();
        boxes.pop_back();
    }
}

bool Physics::Raycast(const Ray& rayIn, RaycastHit& hit, float maxDistance, unsigned layerMask) {
    hit = RaycastHit{};
    Ray ray;
    if (!NormalisedRay(rayIn, ray))
        return false;
    // The field holds about a thousand objects and a handful of boxes: the listed boxes are looked
    // at first. A single nearest box is the hit whatever the order; where the nearest distance is
    // shared (or not a number), the order decides and the field is walked in its own order.
    const Engine& engine = Engine::Current();
    BoxCollider* best = nullptr;
    float nearest = maxDistance;
    bool shared = false;
    for (BoxCollider* box : Boxes()) {
        const GameObject& g = box->gameObject();
        if (&g.engine() != &engine || !box->enabled() || !Hittable(g, layerMask))
            continue;
        float entry = 0.f;
        if (!EntersBox(ray, *box, entry))
            continue;
        if (std::isnan(entry))
            return WalkTheField(ray, hit, maxDistance, layerMask);
        if (entry > nearest)
            continue;
        if (best && entry == nearest) {
            shared = true;
            continue;
        }
        shared = false;
        best = box;
        nearest = entry;
    }
    if (shared)
        return WalkTheField(ray, hit, maxDistance, layerMask);
    if (!best)
        return false;
    hit.collider = best;
    hit.distance = nearest;
    hit.point = ray.origin + ray.direction * nearest;
    return true;
}

}  // namespace ac
