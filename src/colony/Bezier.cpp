#include "colony/Bezier.h"

#include "platform/Engine.h"

namespace ac {

namespace {
constexpr int kFewestPoints = 40;
constexpr int kMostPoints = 49;
}  // namespace

Vec3 Bezier::CalculateQuadraticBezierPoint(float t, const Vec3& p0, const Vec3& p1,
                                           const Vec3& p2) {
    const float u = 1.f - t;
    return p0 * (u * u) + p1 * (2.f * u * t) + p2 * (t * t);
}

std::vector<Vec3> Bezier::DrawLinearCurve(const Vec3& p0, const Vec3& p1, const Vec3& p2) const {
    std::vector<Vec3> points;
    DrawLinearCurve(p0, p1, p2, points);
    return points;
}

void Bezier::DrawLinearCurve(const Vec3& p0, const Vec3& p1, const Vec3& p2,
                             std::vector<Vec3>& points) const {
    const int n = gameObject().engine().random().Range(kFewestPoints, kMostPoints + 1);
    points.clear();
    // Room for the longest curve at once: a list kept from walk to walk never grows again.
    points.reserve(size_t(kMostPoints));
    for (int k = 1; k <= n; ++k) {
        // k == n gives t = 1 exactly, so the last point is p2 itself.
        points.push_back(CalculateQuadraticBezierPoint(float(k) / float(n), p0, p1, p2));
    }
}

}  // namespace ac
