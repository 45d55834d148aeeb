/*
 * Builds the triangle meshes of the basic shapes, centred on the origin, and keeps them for the
 * life of the program. A Make function lays out a shape through MeshBuilder, which winds each
 * triangle outward. Indexed then numbers the shared corners and planes, so it must run after the
 * last change to a position. UnitShapeMesh and FlatDiscMesh hand out references to these finished
 * meshes, which are built on first use and not altered afterwards.
 */
#include "platform/sdl/MeshShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/Mathf.h"

namespace ac {

namespace {

// Appends triangles to a mesh it refers to but does not own, so the mesh must outlive the builder.
// Outwardness is judged from one inner point per part, which works for convex pieces; a hollow or
// bent form has to be put together from several of them.
class MeshBuilder {
public:
    explicit MeshBuilder(ShapeMesh& mesh) : mesh_(mesh) {}

    // Adds a triangle facing away from `inside`, a point within the part it belongs to.
    void Tri(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& inside, uint8_t part,
             uint8_t side = MeshTriangle::kNoSide) {
        // The cross product is as long as twice the triangle's area. Slivers with next to no area
        // are dropped, since they cover nothing and give no dependable normal for the test below
        // or for the planes in Indexed.
        const Vec3 n = Vec3::Cross(b - a, c - a);
        if (n.sqrMagnitude() < 1e-14f)
            return;
        const Vec3 centroid = (a + b + c) / 3.f;
        // A normal that points back towards the inner point means the corners run the wrong way
        // round, and swapping b and c reverses it. Callers may therefore pass corners in either
        // direction.
        if (Vec3::Dot(n, centroid - inside) < 0.f) {
            mesh_.triangles.push_back({a, c, b, part, side});
        } else {
            mesh_.triangles.push_back({a, b, c, part, side});
        }
    }
    void QuadFace(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& inside,
                  uint8_t part, uint8_t side = MeshTriangle::kNoSide) {
        // The quad is cut along the diagonal from a to c, so the corners must follow one another
        // around its edge. Given crosswise, the two triangles would overlap and leave a gap.
        Tri(a, b, c, inside, part, side);
        Tri(a, c, d, inside, part, side);
    }

    // Sides are numbered by axis, low face before high: 0 and 1 for x, 2 and 3 for y, 4 and 5 for
    // z. Indexed uses the number to keep different sides in different planes.
    void Box(const Vec3& lo, const Vec3& hi, uint8_t part) {
        const Vec3 ctr = (lo + hi) * 0.5f;
        auto p = [&](int x, int y, int z) {
            return Vec3(x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z);
        };
        QuadFace(p(0, 0, 0), p(1, 0, 0), p(1, 1, 0), p(0, 1, 0), ctr, part, 4);
        QuadFace(p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1), ctr, part, 5);
        QuadFace(p(0, 0, 0), p(0, 1, 0), p(0, 1, 1), p(0, 0, 1), ctr, part, 0);
        QuadFace(p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1), ctr, part, 1);
        QuadFace(p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1), ctr, part, 2);
        QuadFace(p(0, 1, 0), p(1, 1, 0), p(1, 1, 1), p(0, 1, 1), ctr, part, 3);
    }

    // An ellipsoid of `rings` bands and `segments` slices.
    void Ellipsoid(const Vec3& centre, const Vec3& radii, int rings, int segments, uint8_t part) {
        auto point = [&](int ring, int seg) {
            // The angle theta runs from 0 at the top pole to half a turn at the bottom one, while
            // phi goes once around y. With 4 rings, ring 2 is the equator, where the sine is 1 and
            // the slice is widest.
            const float theta = Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);
            const float phi =
                2.f * Mathf::PI * static_cast<float>(seg) / static_cast<float>(segments);
            const float s = std::sin(theta);
            return centre + Vec3(radii.x * s * std::cos(phi), radii.y * std::cos(theta),
                                 radii.z * s * std::sin(phi));
        };
        for (int r = 0; r < rings; ++r) {
            for (int s = 0; s < segments; ++s) {
                const Vec3 a = point(r, s), b = point(r, s + 1);
                const Vec3 c = point(r + 1, s + 1), d = point(r + 1, s);
                // At the top pole a and b fall together, and at the bottom pole c and d do, so
                // those bands need one triangle per slice instead of two. The total is 2 x
                // segments x (rings - 1), for example 48 for 4 rings of 8 slices. At least 2 rings
                // are needed for the solid to have any body.
                if (r == 0) {
                    Tri(a, c, d, centre, part);
                } else if (r == rings - 1) {
                    Tri(a, b, d, centre, part);
                } else {
                    QuadFace(a, b, c, d, centre, part);
                }
            }
        }
    }

    // A solid of revolution about y between y0 and y1, with radii r0 and r1 there.
    void Frustum(float y0, float y1, float r0, float r1, int segments, uint8_t part) {
        // The middle of the axis lies inside the solid, so sides and caps alike can be turned
        // outward from it.
        const Vec3 ctr(0.f, (y0 + y1) * 0.5f, 0.f);
        auto ring = [&](float y, float r, int s) {
            const float phi =
                2.f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            return Vec3(r * std::cos(phi), y, r * std::sin(phi));
        };
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = ring(y0, r0, s), b = ring(y0, r0, s + 1);
            const Vec3 c = ring(y1, r1, s + 1), d = ring(y1, r1, s);
            // With no radius at the top, c and d meet in the tip: one triangle closes the side and
            // there is no top cap to draw. Six segments thus make 12 triangles for a cone and 24
            // for a cylinder.
            if (r1 <= 0.f) {
                Tri(a, b, d, ctr, part);
            } else {
                QuadFace(a, b, c, d, ctr, part);
                Tri(Vec3(0.f, y1, 0.f), d, c, ctr, part);
            }
            Tri(Vec3(0.f, y0, 0.f), a, b, ctr, part);
        }
    }

    // A thin three-sided rod from p to q, flat side down, for legs and feelers.
    void Rod(const Vec3& p, const Vec3& q, float width, uint8_t part) {
        const Vec3 axis = (q - p).normalized();
        Vec3 side = Vec3::Cross(Vec3::up(), axis).normalized();
        // A vertical rod is parallel to up, so their cross product has no direction to offer and
        // the x axis serves as the sideways one.
        if (side.sqrMagnitude() < 1e-6f)
            side = Vec3::right();
        const Vec3 up = Vec3::Cross(axis, side).normalized();
        const float h = width * 0.5f;
        // The three corners balance around the axis, which keeps the rod's midpoint inside it for
        // the outward test. A width of 0.06 puts two corners 0.03 to either side and 0.015 down,
        // and the ridge 0.03 up.
        const std::array<Vec3, 3> offsets = {side * h - up * (h * 0.5f),
                                             side * -h - up * (h * 0.5f), up * h};
        const Vec3 inside = (p + q) * 0.5f;
        // Only the three long faces are made; the ends stay open.
        for (int i = 0; i < 3; ++i) {
            const Vec3& o0 = offsets[static_cast<size_t>(i)];
            const Vec3& o1 = offsets[static_cast<size_t>((i + 1) % 3)];
            QuadFace(p + o0, p + o1, q + o1, q + o0, inside, part);
        }
    }

private:
    ShapeMesh& mesh_;
};

// Stretches a mesh to fill the unit box exactly, so that a renderer's size is the shape's size.
void FitUnitBox(ShapeMesh& m) {
    // The bounds start inside out, beyond any coordinate used here, so the first corner replaces
    // them all.
    Vec3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (const MeshTriangle& t : m.triangles) {
        for (const Vec3& v : {t.a, t.b, t.c}) {
            lo = Vec3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
            hi = Vec3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
        }
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    // Each axis is stretched on its own, so proportions change. The mesh must have some extent
    // along all three axes, because each span is a divisor. Heights from -0.5 to 0.7, for
    // instance, have centre 0.1 and span 1.2, and 0.7 lands on 0.5.
    const Vec3 span = hi - lo;
    auto fit = [&](const Vec3& v) {
        return Vec3((v.x - centre.x) / span.x, (v.y - centre.y) / span.y,
                    (v.z - centre.z) / span.z);
    };
    for (MeshTriangle& t : m.triangles) {
        t.a = fit(t.a);
        t.b = fit(t.b);
        t.c = fit(t.c);
    }
}

// Fills in the corner indices, plane numbers and coordinate arrays from the triangles alone. The
// searches are linear, which is bearable because each mesh passes through once. Indices are 16
// bits wide, so a mesh may have at most 65536 distinct corners, and as many planes.
ShapeMesh Indexed(ShapeMesh m) {
    struct Plane {
        Vec3 normal;
        float offset;
        uint8_t part, side;
    };
    std::vector<Plane> planes;
    for (MeshTriangle& t : m.triangles) {
        const Vec3* corners[3] = {&t.a, &t.b, &t.c};
        for (int k = 0; k < 3; ++k) {
            const auto at = std::find(m.vertices.begin(), m.vertices.end(), *corners[k]);
            // For a corner not met before, the search stops at the end, and that distance is the
            // very index the corner gets when appended. It has to be taken before push_back, which
            // may invalidate the iterator.
            t.index[k] = static_cast<uint16_t>(at - m.vertices.begin());
            if (at == m.vertices.end())
                m.vertices.push_back(*corners[k]);
        }
        // Same part, same side of a box, same way out and the same distance from the centre.
        const Vec3 n = Vec3::Cross(t.b - t.a, t.c - t.a).normalized();
        const float offset = Vec3::Dot(n, t.a);
        const auto same = std::find_if(planes.begin(), planes.end(), [&](const Plane& p) {
            // The tolerances absorb rounding between triangles of one flat face. The two halves of
            // a box's +x side both give normal (1, 0, 0) and offset 0.5 and share a plane, so a
            // box ends with 6 planes for its 12 triangles.
            return p.part == t.part && p.side == t.side && Vec3::Dot(p.normal, n) > 1.f - 1e-6f &&
                   std::abs(p.offset - offset) < 1e-5f;
        });
        t.plane = static_cast<uint16_t>(same - planes.begin());
        if (same == planes.end())
            planes.push_back({n, offset, t.part, t.side});
    }
    m.planeCount = planes.size();
    // The separate coordinate arrays keep the order of the vertices, so a triangle's indices hold
    // for them too.
    for (const Vec3& v : m.vertices) {
        m.xs.push_back(v.x);
        m.ys.push_back(v.y);
        m.zs.push_back(v.z);
    }
    return m;
}

ShapeMesh MakeBox() {
    ShapeMesh m;
    MeshBuilder(m).Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0);
    return m;
}

// The coarsest sphere, an eight-faced diamond, is for specks a few pixels across; the coarsest
// cylinder and cone keep six sides.
constexpr int kSphereRings[kShapeDetailLevels] = {7, 5, 4, 2};
// Both sphere tables are read at the same level, finest first: level 0 makes 2 x 12 x 6 = 144
// triangles, level 3 makes 8.
constexpr int kSphereSegments[kShapeDetailLevels] = {12, 8, 6, 4};
constexpr int kRoundSegments[kShapeDetailLevels] = {14, 9, 6, 6};

// The level indexes the tables unchecked, here and in the other round shapes; Level passes just 0
// to 3.
ShapeMesh MakeSphere(int detail) {
    ShapeMesh m;
    MeshBuilder(m).Ellipsoid({}, {0.5f, 0.5f, 0.5f}, kSphereRings[detail], kSphereSegments[detail],
                             0);
    return m;
}

ShapeMesh MakeCylinder(int detail) {
    ShapeMesh m;
    MeshBuilder(m).Frustum(-0.5f, 0.5f, 0.5f, 0.5f, kRoundSegments[detail], 0);
    return m;
}

// A cylinder of no height: its sides cover nothing and its top and bottom lie in one plane, so
// one fan seen from both sides draws it (from above as the top, from below as the bottom).
ShapeMesh MakeDisc(int detail) {
    ShapeMesh m;
    m.doubleSided = true;
    MeshBuilder b(m);
    const int segments = kRoundSegments[detail];
    auto ring = [&](int s) {
        const float phi = 2.f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        return Vec3(0.5f * std::cos(phi), 0.f, 0.5f * std::sin(phi));
    };
    // The inner point is placed below the disc, which turns the whole fan upward. A point in the
    // disc's own plane would give a dot product of zero and settle nothing.
    for (int s = 0; s < segments; ++s)
        b.Tri(Vec3::zero(), ring(s + 1), ring(s), Vec3(0.f, -1.f, 0.f), 0);
    return m;
}

ShapeMesh MakeCone(int detail) {
    ShapeMesh m;
    MeshBuilder(m).Frustum(-0.5f, 0.5f, 0.5f, 0.f, kRoundSegments[detail], 0);
    return m;
}

// Each Make function gets its own set, and the first request for one level builds all four. The
// levels are listed by hand, so a change of kShapeDetailLevels needs this list and the segment
// tables changed with it.
template <ShapeMesh (*Make)(int)>
const ShapeMesh& Level(int detail) {
    static const std::array<ShapeMesh, kShapeDetailLevels> levels = {
        Indexed(Make(0)), Indexed(Make(1)), Indexed(Make(2)), Indexed(Make(3))};
    // Levels out of range take the nearest one: -1 gives the finest mesh and 9 the coarsest.
    return levels[static_cast<size_t>(std::clamp(detail, 0, kShapeDetailLevels - 1))];
}

ShapeMesh MakeQuad() {
    ShapeMesh m;
    m.doubleSided = true;
    // The corners go around the edge in order, and the inner point below makes both halves face up
    // and share one plane.
    const Vec3 a(-0.5f, 0.f, -0.5f), b(0.5f, 0.f, -0.5f), c(0.5f, 0.f, 0.5f), d(-0.5f, 0.f, 0.5f);
    MeshBuilder(m).QuadFace(a, b, c, d, Vec3(0.f, -1.f, 0.f), 0);
    return m;
}

// Abdomen, waist, head and jaws in the body colour; six legs bent at the knee and two feelers.
ShapeMesh MakeAnt() {
    ShapeMesh m;
    MeshBuilder b(m);
    // The ant looks along +z. Coordinates here set proportions rather than final sizes, as the
    // finished mesh is stretched at the end.
    const float bodyY = 0.05f;
    b.Ellipsoid({0.f, bodyY + 0.03f, -0.24f}, {0.22f, 0.2f, 0.26f}, 4, 8, 0);
    b.Ellipsoid({0.f, bodyY, 0.06f}, {0.12f, 0.12f, 0.15f}, 3, 6, 0);
    b.Ellipsoid({0.f, bodyY + 0.04f, 0.3f}, {0.16f, 0.15f, 0.14f}, 4, 8, 0);
    const float footY = -0.5f;
    const std::array<float, 3> legZ = {0.14f, 0.06f, -0.02f};
    const std::array<float, 3> footZ = {0.34f, 0.04f, -0.3f};
    for (int i = 0; i < 3; ++i) {
        for (float sx : {-1.f, 1.f}) {
            const Vec3 hip(sx * 0.08f, bodyY, legZ[static_cast<size_t>(i)]);
            // The knee stands 0.16 above the body line and midway between hip and foot along z.
            // For the front leg that is (0.14 + 0.34) / 2 = 0.24.
            const Vec3 knee(sx * 0.34f, bodyY + 0.16f,
                            (legZ[static_cast<size_t>(i)] + footZ[static_cast<size_t>(i)]) * 0.5f);
            const Vec3 foot(sx * 0.48f, footY, footZ[static_cast<size_t>(i)]);
            b.Rod(hip, knee, 0.06f, 1);
            b.Rod(knee, foot, 0.05f, 1);
        }
    }
    for (float sx : {-1.f, 1.f}) {
        const Vec3 root(sx * 0.06f, bodyY + 0.12f, 0.38f);
        const Vec3 elbow(sx * 0.16f, bodyY + 0.3f, 0.44f);
        const Vec3 tip(sx * 0.3f, bodyY + 0.26f, 0.5f);
        b.Rod(root, elbow, 0.035f, 1);
        b.Rod(elbow, tip, 0.03f, 1);
    }
    // Height runs from about -0.5 at the feet to about 0.36 at the feelers, and this pulls it out
    // to the full unit.
    FitUnitBox(m);
    return m;
}

ShapeMesh MakeStairs() {
    ShapeMesh m;
    MeshBuilder b(m);
    constexpr int kSteps = 5;
    const float step = 1.f / kSteps;
    for (int i = 0; i < kSteps; ++i) {
        // Every step is a box standing on the floor, so the taller one behind supplies the riser.
        // Step 0 covers z from -0.5 to -0.3 with its top at -0.3; step 4 covers 0.3 to 0.5 and
        // reaches 0.5.
        const float z0 = -0.5f + step * static_cast<float>(i);
        const float top = -0.5f + step * static_cast<float>(i + 1);
        b.Box({-0.5f, -0.5f, z0}, {0.5f, top, z0 + step}, 0);
    }
    return m;
}

}  // namespace

const ShapeMesh& FlatDiscMesh(int detail) {
    return Level<MakeDisc>(detail);
}

// The first call builds all four fixed shapes, whichever is asked for. The detail level matters to
// the sphere, cylinder and cone alone.
const ShapeMesh& UnitShapeMesh(MeshShape shape, int detail) {
    static const ShapeMesh box = Indexed(MakeBox());
    static const ShapeMesh quad = Indexed(MakeQuad());
    static const ShapeMesh ant = Indexed(MakeAnt());
    static const ShapeMesh stairs = Indexed(MakeStairs());
    switch (shape) {
        case MeshShape::Box:
            return box;
        case MeshShape::Sphere:
            return Level<MakeSphere>(detail);
        case MeshShape::Cylinder:
            return Level<MakeCylinder>(detail);
        case MeshShape::Cone:
            return Level<MakeCone>(detail);
        case MeshShape::Quad:
            return quad;
        case MeshShape::Ant:
            return ant;
        case MeshShape::Stairs:
            return stairs;
    }
    // A value outside the listed shapes is drawn as a box.
    return box;
}

}  // namespace ac
