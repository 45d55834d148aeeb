#pragma once

#include "platform/Vec3.h"

namespace ac {

// A rotation. Euler angles are in degrees and applied z, then x, then y, so that yaw about the
// world's up axis comes last; forward is +z, up is +y.
struct Quat {
    float x = 0.f, y = 0.f, z = 0.f, w = 1.f;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat identity() { return {}; }
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat Euler(const Vec3& deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quat AngleAxis(float deg, const Vec3& axis);
    // The rotation whose forward axis points along forward, with its up axis as near to up as can
    // be. A zero forward gives the identity.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::up());
    // Spherical interpolation, t clamped to [0, 1], along the shorter arc.
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    // The angle in degrees between two rotations, 0 to 180.
    static float Angle(const Quat& a, const Quat& b);
    static float Dot(const Quat& a, const Quat& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Quat Inverse(const Quat& q) { return {-q.x, -q.y, -q.z, q.w}; }

    Quat normalized() const;
    Vec3 eulerAngles() const;

    Quat operator*(const Quat& o) const;
    Vec3 operator*(const Vec3& v) const;
    // `*this * v`, inline for a caller that turns many vectors: the same products and sums, so
    // the same bits.
    [[gnu::always_inline]] Vec3 Turned(const Vec3& v) const {
        const Vec3 u{x, y, z};
        const Vec3 t = Vec3::Cross(u, v) * 2.f;
        return v + t * w + Vec3::Cross(u, t);
    }
    bool operator==(const Quat&) const = default;
};

}  // namespace ac
