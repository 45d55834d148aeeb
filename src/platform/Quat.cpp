/*
 * Builds rotations from angles, axes or directions, combines and blends them, and turns them back
 * into angles. Callers pass and receive degrees, while the trigonometry inside works in radians on
 * half angles. A quaternion and its negation stand for the same rotation, so blending and
 * measuring both account for the sign of the dot product. LookRotation, Lerp and Slerp end in
 * normalized(), which keeps rounding from building up in their results.
 */
#include "platform/Quat.h"

#include <cmath>

#include "platform/Mathf.h"

namespace ac {

Quat Quat::AngleAxis(float deg, const Vec3& axis) {
    Vec3 a = axis.normalized();
    float h = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

// Multiplies y by x first, giving x1 to w1, and then by z; terms with a zero factor are left out.
// Euler(0, 90, 0) has sy = cy = 0.7071 and gives (0, 0.7071, 0, 0.7071).
Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    // The product of the rotations about y, x and z written out; animators call this for every
    // rotation track every frame, and most tracks turn about one axis only.
    auto half = [](float deg, float& s, float& c) {
        if (deg == 0.f) {
            s = 0.f;
            c = 1.f;
        } else {
            float h = deg * Mathf::Deg2Rad * 0.5f;
            s = std::sin(h);
            c = std::cos(h);
        }
    };
    float sx, cx, sy, cy, sz, cz;
    half(xDeg, sx, cx);
    half(yDeg, sy, cy);
    half(zDeg, sz, cz);
    const float x1 = cy * sx, y1 = sy * cx, z1 = -sy * sx, w1 = cy * cx;
    return {x1 * cz + y1 * sz, y1 * cz - x1 * sz, w1 * sz + z1 * cz, w1 * cz - z1 * sz};
}

// The right-hand rotation acts first: (a * b) * v turns v by b and then by a, so swapping the
// operands changes the result.
Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(const Vec3& v) const {
    return Turned(v);
}

Quat Quat::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-8f)
        return identity();
    return {x / m, y / m, z / m, w / m};
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.f)
        return identity();
    Vec3 r = Vec3::Cross(up, f);
    // The length of the cross product shrinks with the angle between up and f, and normalizing a
    // nearly zero vector would give a right axis made of noise. With f and up both +y, the
    // fallback gives right = -x and u = +z.
    if (r.sqrMagnitude() < 1e-10f) {
        // Looking straight along up: any right axis will do; pick one that is stable.
        r = Vec3::Cross(Vec3::forward(), f);
        if (r.sqrMagnitude() < 1e-10f)
            r = Vec3::right();
    }
    r = r.normalized();
    Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times the component it solves from the diagonal, so the choice
    // keeps that divisor well away from zero. A half turn about y has trace -1 and m11 = 1: s = 4
    // and y = 1, where the first branch would divide by zero.
    if (trace > 0.f) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::Lerp(const Quat& a, const Quat& b, float t) {
    t = Mathf::Clamp01(t);
    float sign = Dot(a, b) < 0.f ? -1.f : 1.f;
    return Quat{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t,
                a.z + (b.z * sign - a.z) * t, a.w + (b.w * sign - a.w) * t}
        .normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& b0, float t) {
    t = Mathf::Clamp01(t);
    Quat b = b0;
    float d = Dot(a, b);
    // Negating b keeps its rotation but makes the path from a the shorter one.
    if (d < 0.f) {
        d = -d;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    // Close to d = 1 the sine below nears zero and the weights lose precision; over so small an
    // arc the straight blend is practically the same.
    if (d > 0.9995f)
        return Lerp(a, b, t);
    float theta = std::acos(Mathf::Clamp(d, -1.f, 1.f));
    float s = std::sin(theta);
    float wa = std::sin((1.f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

float Quat::Angle(const Quat& a, const Quat& b) {
    float d = std::fabs(Dot(a.normalized(), b.normalized()));
    d = std::min(d, 1.f);
    // Rounding noise of nearly equal rotations must read as 0 degrees.
    if (d > 1.f - 1e-6f)
        return 0.f;
    return 2.f * std::acos(d) * Mathf::Rad2Deg;
}

Vec3 Quat::eulerAngles() const {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    Quat q = normalized();
    // Rounding can push this slightly past 1, where asin would return NaN, hence the clamp.
    float sinx = 2.f * (q.w * q.x - q.y * q.z);
    sinx = Mathf::Clamp(sinx, -1.f, 1.f);
    float ex = std::asin(sinx);
    float ey, ez;
    if (std::fabs(sinx) < 0.9999f) {
        ey = std::atan2(2.f * (q.x * q.z + q.w * q.y), 1.f - 2.f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.f * (q.x * q.y + q.w * q.z), 1.f - 2.f * (q.x * q.x + q.z * q.z));
    } else {
        // Within about 0.8 degrees of straight up or down, y and z turn about nearly the same axis
        // and cannot be told apart, so the whole turn goes to y and z becomes 0.
        ey = std::atan2(-2.f * (q.x * q.z - q.w * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z));
        ez = 0.f;
    }
    // Negative angles come back one full turn higher, so -30 reads as 330.
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        if (d < 0.f)
            d += 360.f;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace ac
