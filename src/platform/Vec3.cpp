/*
 * Blends between two points by a clamped fraction, or steps by a distance.
 */
#include "platform/Vec3.h"

#include "platform/Mathf.h"

namespace ac {

Vec3 Vec3::Lerp(const Vec3& a, const Vec3& b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
}

Vec3 Vec3::MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float sq = d.sqrMagnitude();
    // Equal points return here, before the division by a zero distance; a negative maxDelta moves
    // away from target.
    if (sq == 0.f || (maxDelta >= 0.f && sq <= maxDelta * maxDelta)) {
        return target;
    }
    float dist = std::sqrt(sq);
    return current + d / dist * maxDelta;
}

}  // namespace ac
