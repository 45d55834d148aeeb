#pragma once

#include <vector>

#include "platform/SingleInstance.h"
#include "platform/Vec3.h"

namespace ac {

// The curved path an ant walks out of the nest: points of a quadratic curve. One lives in the
// scene; the first live one is published.
class Bezier : public SingleInstance<Bezier, InstanceRule::FirstLiveWins> {
public:
    // First live wins. `Instance` is another name for `instance`.
    static inline Bezier*& Instance = instance;

    // Despite its name, samples the quadratic curve: 40 to 49 points (drawn at random), the
    // first one n-th along the curve (not p0), the last exactly p2.
    [[nodiscard]] std::vector<Vec3> DrawLinearCurve(const Vec3& p0, const Vec3& p1,
                                                    const Vec3& p2) const;
    // The same into `points`, which keeps its storage from one path to the next.
    void DrawLinearCurve(const Vec3& p0, const Vec3& p1, const Vec3& p2,
                         std::vector<Vec3>& points) const;
    static Vec3 CalculateQuadraticBezierPoint(float t, const Vec3& p0, const Vec3& p1,
                                              const Vec3& p2);
};

}  // namespace ac
