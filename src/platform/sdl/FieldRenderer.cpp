#include "platform/sdl/FieldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Engine.h"
#include "platform/Mathf.h"
#include "platform/MixHash.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "platform/sdl/DamageRegion.h"
#include "platform/sdl/MeshShapes.h"
#include "platform/sdl/SdlColor.h"

namespace ac {

namespace {

constexpr float kAmbient = 0.55f;
constexpr float kBrightest = 1.12f;
// Parts the renderer has no material for are drawn in the body's colour, this much darker.
constexpr float kDetailShade = 0.55f;
// How far a block's own tone strays from its material's, either way.
constexpr float kGrain = 0.045f;
// Each of a shadow's nested rings adds this much darkness: the middle is the darkest.
constexpr Color kShadowColor{0.f, 0.f, 0.f, 0.11f};
constexpr int kShadowRings = 3;
constexpr int kShadowRingPoints = 14;
constexpr float kParticleGravity = 3.f;
// Level of detail of round shapes by their largest radius on screen, in output pixels: each level
// keeps the outline within about a pixel of the true curve at the sizes it is used for (a ring
// of n sides falls short of its circle by r (1 - cos(180 / n))).
constexpr float kFinestFromPixels = 14.f;
constexpr float kMediumFromPixels = 8.f;
constexpr float kCoarseFromPixels = 3.f;

// A box this thin on screen across its length (a leg, a feeler) and seen from the side shows its
// long sides only: its ends cover a few pixels at most, which the long sides' own edges round off.
// Seen along its length, its end is what shows, and it is kept.
constexpr float kThinBoxPixels = 2.5f;
constexpr float kLongBoxPixels = 2.f * kThinBoxPixels;

// The sides of a thin box that need no drawing, as a mask of sides (2 * axis plus 1 on the
// positive side): `extent` is the box's size along its axes in pixels at its depth, `axes` its
// axes in the world and `ray` the direction from the eye to it.
uint8_t ThinBoxEnds(const float (&extent)[3], const Vec3 (&axes)[3], const Vec3& ray) {
    const int longest = extent[0] >= extent[1] ? (extent[0] >= extent[2] ? 0 : 2)
                                               : (extent[1] >= extent[2] ? 1 : 2);
    for (int axis = 0; axis < 3; ++axis) {
        if (axis != longest && extent[axis] >= kThinBoxPixels)
            return 0;
    }
    // The length the box shows across the line of sight.
    const Vec3& along = axes[longest];
    const float cosine = Vec3::Dot(along, ray) / (along.magnitude() * ray.magnitude());
    const float shown = extent[longest] * std::sqrt(std::max(0.f, 1.f - cosine * cosine));
    if (shown < kLongBoxPixels)
        return 0;
    return static_cast<uint8_t>(3u << (2 * longest));
}

float Unit(uint32_t h) {
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

}  // namespace

// --- placement -------------------------------------------------------------------------------

// A transform's turned and scaled axes. Most parts of a body keep their turn and size from frame to
// frame: last frame's axes of the same turn and size, to the bit, are taken again. Transforms are
// placed in the same order every frame, so last frame's are looked for from where the last one
// was found.
void FieldRenderer::LocalAxes(const Transform& tr, const Quat& r, const Vec3& s, Affine& out) {
    static_assert(sizeof(Quat) == 4 * sizeof(float) && sizeof(Vec3) == 3 * sizeof(float),
                  "a turn and a size are compared by their bytes: no padding");
    constexpr size_t kLookAhead = 4;
    const size_t end = std::min(axes_.size(), axesCursor_ + kLookAhead);
    for (size_t j = axesCursor_; j < end; ++j) {
        const Axes& was = axes_[j];
        if (was.transform != &tr)
            continue;
        axesCursor_ = j + 1;
        if (std::memcmp(&was.rotation, &r, sizeof r) == 0 &&
            std::memcmp(&was.scale, &s, sizeof s) == 0) {
            out.x = was.x;
            out.y = was.y;
            out.z = was.z;
            nextAxes_.push_back(was);
            return;
        }
        break;
    }
    out.x = r * Vec3(s.x, 0.f, 0.f);
    out.y = r * Vec3(0.f, s.y, 0.f);
    out.z = r * Vec3(0.f, 0.f, s.z);
    nextAxes_.push_back({&tr, r, s, out.x, out.y, out.z});
}

FieldRenderer::Affine FieldRenderer::WorldOf(const Transform& tr) {
    const Quat r = tr.localRotation();
    const Vec3 s = tr.localScale();
    Affine local;
    LocalAxes(tr, r, s, local);
    local.t = tr.localPosition();
    if (!tr.parent())
        return local;
    // The parts of one body follow one another in the scene: their parent's placement is worked
    // out once for all of them.
    if (tr.parent() != lastParent_) {
        lastParentWorld_ = WorldOf(*tr.parent());
        lastParent_ = tr.parent();
    }
    const Affine p = lastParentWorld_;
    auto linear = [&p](const Vec3& v) { return p.x * v.x + p.y * v.y + p.z * v.z; };
    return {linear(local.x), linear(local.y), linear(local.z), p.Apply(local.t)};
}

// --- view ------------------------------------------------------------------------------------

FieldView FieldView::FromCamera(const Camera* camera, const SDL_FRect& viewport) {
    if (!camera)
        return Default(viewport);
    FieldView v;
    v.position = camera->transform().position();
    v.rotation = camera->transform().rotation();
    v.inverseRotation = Quat::Inverse(v.rotation);
    v.tanHalfFov = std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
    v.nearClip = std::max(camera->nearClip, 1e-3f);
    v.farClip = camera->farClip;
    v.viewport = viewport;
    return v;
}

FieldView FieldView::Default(const SDL_FRect& viewport) {
    FieldView v;
    v.position = kDefaultPosition;
    v.rotation = Quat::LookRotation(kDefaultTarget - kDefaultPosition);
    v.inverseRotation = Quat::Inverse(v.rotation);
    v.tanHalfFov = std::tan(kDefaultFieldOfView * 0.5f * Mathf::Deg2Rad);
    v.viewport = viewport;
    return v;
}

GeometryBatch::Point FieldView::Project(const Vec3& p) const {
    const float aspect = viewport.w / viewport.h;
    const float ndcX = p.x / (p.z * tanHalfFov * aspect);
    const float ndcY = p.y / (p.z * tanHalfFov);
    return {viewport.x + (ndcX + 1.f) * 0.5f * viewport.w,
            viewport.y + (1.f - ndcY) * 0.5f * viewport.h};
}

// --- light -----------------------------------------------------------------------------------

Vec3 FieldLight::DirectionToLight() {
    // From the upper left, a little from the player's side, so shadows fall right and away.
    static const Vec3 dir = Vec3(-0.45f, 1.f, -0.3f).normalized();
    return dir;
}

float FieldLight::Shade(const Vec3& normal) {
    return ShadeUnit(normal.normalized());
}

namespace {

// The light's share of a face of unit normal `n`, towards the light `l` (DirectionToLight).
inline float ShadeToward(const Vec3& n, const Vec3& l) {
    const float lit = std::max(0.f, Vec3::Dot(n, l)) / l.y;
    return std::min(kBrightest, kAmbient + (1.f - kAmbient) * lit);
}

// ToSdlColor, made inline where a renderer's planes are lit, so that it is not called per plane.
// With SSE2 the four channels go side by side in one register: the same product, clamp, scale,
// half added and cut toward zero lane by lane (a NaN passes the packed minimum and maximum as it
// passes std::clamp, and ends as 0 either way), the alpha times exactly 1.
[[gnu::always_inline]] inline SDL_Color Shaded(const Color& c, float shade) {
#if defined(__SSE2__)
    static_assert(sizeof(Color) == 4 * sizeof(float) && sizeof(SDL_Color) == 4,
                  "four channels side by side");
    __m128 v = _mm_mul_ps(_mm_loadu_ps(&c.r), _mm_setr_ps(shade, shade, shade, 1.f));
    v = _mm_min_ps(_mm_set1_ps(1.f), _mm_max_ps(_mm_setzero_ps(), v));
    v = _mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(255.f)), _mm_set1_ps(0.5f));
    const __m128i words = _mm_packs_epi32(_mm_cvttps_epi32(v), _mm_setzero_si128());
    const uint32_t bytes = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    SDL_Color out;
    std::memcpy(&out, &bytes, sizeof out);
    return out;
#else
    return SDL_Color{ColorByte(c.r * shade), ColorByte(c.g * shade), ColorByte(c.b * shade),
                     ColorByte(c.a)};
#endif
}

}  // namespace

float FieldLight::ShadeUnit(const Vec3& unitNormal) {
    return ShadeToward(unitNormal, DirectionToLight());
}

float FieldLight::Grain(const Vec3& centre, const Vec3& normal) {
    return GrainUnit(centre, normal.normalized());
}

namespace {

// The eighth of a unit the value lies in: its floor, cut to 32 bits as the processor cuts a value
// out of range (to the lowest). With SSE2 that floor is the value cut toward zero, one less when
// the cut lies above it, which spares the sequence std::floor takes without SSE4.1.
uint32_t GrainCell(float v) {
    const float x = v * 8.f;
#if defined(__SSE2__)
    const int32_t cut = _mm_cvttss_si32(_mm_set_ss(x));
    const bool above = x < static_cast<float>(cut) && cut != INT32_MIN;
    return static_cast<uint32_t>(cut) - (above ? 1u : 0u);
#else
    return static_cast<uint32_t>(static_cast<int32_t>(std::floor(x)));
#endif
}

}  // namespace

float FieldLight::GrainUnit(const Vec3& centre, const Vec3& n) {
    return GrainUnit(GrainPlace(centre), n);
}

// Neighbouring blocks of one colour would melt into one flat patch: each block's faces get their
// own faint tone, drawn from where the block stands and which way the face looks, so the blocks
// read one by one.
uint32_t FieldLight::GrainPlace(const Vec3& centre) {
    return GrainCell(centre.x) * 0x9E3779B1u ^ GrainCell(centre.y) * 0x85EBCA77u ^
           GrainCell(centre.z) * 0xC2B2AE3Du;
}

float FieldLight::GrainUnit(uint32_t place, const Vec3& n) {
    const uint32_t h = MixHash(place ^ GrainCell(n.x + n.y * 3.f + n.z * 9.f));
    return 1.f - kGrain + 2.f * kGrain * Unit(h);
}

// --- faces -----------------------------------------------------------------------------------

void FieldRenderer::AddFace(std::vector<Face>& list, const Vec3* in, int count, SDL_Color color,
                            float layerKey, const FieldView& view) {
    Vec3 clipped[6];
    int n = 0;
    const float nearZ = view.nearClip;
    for (int i = 0; i < count; ++i) {
        const Vec3& cur = in[i];
        const Vec3& prev = in[(i + count - 1) % count];
        const bool curIn = cur.z >= nearZ;
        if (curIn != (prev.z >= nearZ)) {
            const float t = (nearZ - prev.z) / (cur.z - prev.z);
            clipped[n++] = prev + (cur - prev) * t;
        }
        if (curIn)
            clipped[n++] = cur;
        if (n >= 5)
            break;
    }
    if (n < 3)
        return;
    Face f;
    float depth = 0.f;
    for (int i = 0; i < n; ++i) {
        depth += clipped[i].z;
        f.points[i] = view.Project(clipped[i]);
    }
    f.depth = depth / static_cast<float>(n);
    if (f.depth > view.farClip)
        return;
    f.count = static_cast<uint8_t>(n);
    f.color = color;
    f.layerKey = layerKey;
    list.push_back(f);
}

namespace {

// What PlaceCorners computes, with every array its own (restrict holds for parameters).
void PlaceCornerArrays(size_t n, const float* __restrict ux, const float* __restrict uy,
                       const float* __restrict uz, float* __restrict wx, float* __restrict wy,
                       float* __restrict wz, float* __restrict vx, float* __restrict vy,
                       float* __restrict vz, float* __restrict sx, float* __restrict sy,
                       const float (&p)[12], const float (&s)[12], const float (&l)[4]) {
    for (size_t i = 0; i < n; ++i) {
        wx[i] = p[9] + p[0] * ux[i] + p[3] * uy[i] + p[6] * uz[i];
        wy[i] = p[10] + p[1] * ux[i] + p[4] * uy[i] + p[7] * uz[i];
        wz[i] = p[11] + p[2] * ux[i] + p[5] * uy[i] + p[8] * uz[i];
        const float x = s[9] + s[0] * ux[i] + s[3] * uy[i] + s[6] * uz[i];
        const float y = s[10] + s[1] * ux[i] + s[4] * uy[i] + s[7] * uz[i];
        const float z = s[11] + s[2] * ux[i] + s[5] * uy[i] + s[8] * uz[i];
        vx[i] = x;
        vy[i] = y;
        vz[i] = z;
        const float inverseZ = 1.f / z;
        sx[i] = l[0] + x * inverseZ * l[2];
        sy[i] = l[1] - y * inverseZ * l[3];
    }
}

}  // namespace

// The corners of the mesh placed in the world and in the view, and projected, coordinate by
// coordinate so that the compiler runs several corners at once. Each sum and product is the one
// `Affine::Apply` and `Lens::Project` make, in their order, so the results are theirs to the bit.
// A corner behind the camera gets a projection too, which nothing reads.
void FieldRenderer::PlaceCorners(const ShapeMesh& mesh, const Affine& placed, const Affine& seen,
                                 const FieldView::Lens& lens) {
    auto columns = [](const Affine& a, float(&out)[12]) {
        const Vec3* c[4] = {&a.x, &a.y, &a.z, &a.t};
        for (int k = 0; k < 4; ++k) {
            out[3 * k] = c[k]->x;
            out[3 * k + 1] = c[k]->y;
            out[3 * k + 2] = c[k]->z;
        }
    };
    float p[12], s[12];
    columns(placed, p);
    columns(seen, s);
    const float l[4] = {lens.centreX, lens.centreY, lens.pixelsX, lens.pixelsY};
    PlaceCornerArrays(mesh.xs.size(), mesh.xs.data(), mesh.ys.data(), mesh.zs.data(),
                      world_.x.data(), world_.y.data(), world_.z.data(), view_.x.data(),
                      view_.y.data(), view_.z.data(), screenX_.data(), screenY_.data(), p, s, l);
}

void FieldRenderer::AddRenderer(const Item& item, const FieldView& view) {
    const Renderer& renderer = *item.renderer;
    const Affine& world = item.world;
    const Vec3 size = renderer.size;

    // The bounds of the shape's box in the world. Its highest and lowest corners add the
    // half-axes all one way, in the order placing a corner adds them, so they come out as the
    // largest and smallest of the eight placed corners would, to the last bit.
    const Vec3 ex = world.x * (0.5f * size.x), ey = world.y * (0.5f * size.y),
               ez = world.z * (0.5f * size.z);
    auto highest = [](float t, float a, float b, float c) {
        return t + std::abs(a) + std::abs(b) + std::abs(c);
    };
    auto lowest = [](float t, float a, float b, float c) {
        return t - std::abs(a) - std::abs(b) - std::abs(c);
    };
    const Vec3& t = world.t;
    const Vec3 lo(lowest(t.x, ex.x, ey.x, ez.x), lowest(t.y, ex.y, ey.y, ez.y),
                  lowest(t.z, ex.z, ey.z, ez.z));
    const Vec3 hi(highest(t.x, ex.x, ey.x, ez.x), highest(t.y, ex.y, ey.y, ez.y),
                  highest(t.z, ex.z, ey.z, ez.z));
    const float top = hi.y;
    // Round shapes a few pixels across on screen get fewer faces.
    int detail = 0;
    uint8_t skipSides = item.covered;
    const float depth = view.inverseRotation.Turned((lo + hi) * 0.5f - view.position).z;
    if (depth > view.nearClip) {
        const float pixels = view.PixelsPerUnit(depth);
        const float extent[3] = {world.x.magnitude() * std::abs(size.x) * pixels,
                                 world.y.magnitude() * std::abs(size.y) * pixels,
                                 world.z.magnitude() * std::abs(size.z) * pixels};
        const float radiusPx = 0.5f * std::max({extent[0], extent[1], extent[2]});
        detail = radiusPx >= kFinestFromPixels   ? 0
                 : radiusPx >= kMediumFromPixels ? 1
                 : radiusPx >= kCoarseFromPixels ? 2
                                                 : 3;
        if (renderer.shape == MeshShape::Box) {
            const Vec3 axes[3] = {world.x, world.y, world.z};
            skipSides |= ThinBoxEnds(extent, axes, world.t - view.position);
        }
    }
    const bool flat = renderer.shape == MeshShape::Cylinder && size.y == 0.f;
    const ShapeMesh& mesh = flat ? FlatDiscMesh(detail) : UnitShapeMesh(renderer.shape, detail);
    const bool onGround = top < kGroundLayerTop;
    std::vector<Face>& list = onGround ? ground_ : upright_;
    const bool shadow = renderer.castShadow && !onGround;
    const Vec3 toLight = FieldLight::DirectionToLight();

    // Each corner placed, turned to the view and projected once.
    const size_t n = mesh.vertices.size();
    world_.Reserve(n);
    view_.Reserve(n);
    if (screenX_.size() < n) {
        screenX_.resize(n);
        screenY_.resize(n);
    }
    // The shape's unit corners straight to the world and to the view, each by one matrix: the
    // renderer's size folded into its placement, the camera's turn into the view's columns.
    const Affine placed{world.x * size.x, world.y * size.y, world.z * size.z, world.t};
    const Quat& turn = view.inverseRotation;
    const Affine seen{turn.Turned(placed.x), turn.Turned(placed.y), turn.Turned(placed.z),
                      turn.Turned(placed.t - view.position)};
    const FieldView::Lens lens = view.lens();
    PlaceCorners(mesh, placed, seen, lens);
    if (shadow) {
        shadowGround_.clear();
        for (size_t i = 0; i < n; ++i) {
            const Vec3 p = world_[i];
            const Vec3 g = p - toLight * (std::max(p.y - kShadowHeight, 0.f) / toLight.y);
            shadowGround_.push_back({g.x, g.z});
        }
    }
    // Each plane's facing and colour, worked out at the first of its faces and kept for the rest.
    planes_.assign(mesh.planeCount, PlaneLook{});
    const uint32_t grainPlace = onGround ? 0u : FieldLight::GrainPlace(world.t);
    // Read once: the faces written below could, for all the compiler knows, change them.
    const Material* const materials = renderer.materials.data();
    const size_t materialCount = renderer.materials.size();
    for (const MeshTriangle& tri : mesh.triangles) {
        if (skipSides && tri.side != MeshTriangle::kNoSide && (skipSides >> tri.side & 1u))
            continue;
        PlaneLook& look = planes_[tri.plane];
        if (look.state == PlaneLook::kUnknown) {
            const Vec3 a = world_[tri.index[0]];
            const Vec3 b = world_[tri.index[1]];
            const Vec3 c = world_[tri.index[2]];
            Vec3 normal = Vec3::Cross(b - a, c - a);
            // A sliver too thin to tell its way out: the plane's next face may tell it.
            if (normal.sqrMagnitude() < 1e-16f)
                continue;
            const bool facing = Vec3::Dot(normal, a - view.position) < 0.f;
            if (!facing && !mesh.doubleSided) {
                look.state = PlaneLook::kHidden;
                continue;
            }
            if (!facing)
                normal = -normal;
            const Vec3 unitNormal = normal.normalized();
            float shade = ShadeToward(unitNormal, toLight);
            if (!onGround)
                shade *= FieldLight::GrainUnit(grainPlace, unitNormal);
            const Color* color = &materials[0].color;
            if (tri.part < materialCount)
                color = &materials[tri.part].color;
            else
                shade *= kDetailShade;
            look.state = PlaneLook::kShown;
            look.color = Shaded(*color, shade);
        }
        if (look.state == PlaneLook::kHidden)
            continue;
        const SDL_Color color = look.color;
        const uint16_t i0 = tri.index[0], i1 = tri.index[1], i2 = tri.index[2];
        const float z0 = view_.z[i0], z1 = view_.z[i1], z2 = view_.z[i2];
        if (z0 >= view.nearClip && z1 >= view.nearClip && z2 >= view.nearClip) {
            // Wholly in front of the camera: nothing to clip, the corners' projections serve.
            const float faceDepth = (z0 + z1 + z2) / 3.f;
            if (faceDepth > view.farClip)
                continue;
            Face& f = list.emplace_back();
            f.depth = faceDepth;
            f.layerKey = top;
            f.color = color;
            f.count = 3;
            f.points[0] = {screenX_[i0], screenY_[i0]};
            f.points[1] = {screenX_[i1], screenY_[i1]};
            f.points[2] = {screenX_[i2], screenY_[i2]};
        } else {
            const Vec3 pts[3] = {view_[i0], view_[i1], view_[i2]};
            AddFace(list, pts, 3, color, top, view);
        }
    }
    if (shadow)
        AddShadow(view, world.z);
}

// A shadow is a soft oval on the ground: the shape's points pressed flat along the light give its
// reach along the body and across it, and a few nested rings, each a little darker, fade it out
// at the rim the way a blurred shadow does. One oval per caster darkens the ground evenly however
// many faces cast it.
void FieldRenderer::AddShadow(const FieldView& view, const Vec3& forward) {
    const std::vector<GeometryBatch::Point>& pts = shadowGround_;
    if (pts.size() < 3)
        return;
    GeometryBatch::Point along{forward.x, forward.z};
    const float len = std::sqrt(along.x * along.x + along.y * along.y);
    along = len > 1e-6f ? GeometryBatch::Point{along.x / len, along.y / len}
                        : GeometryBatch::Point{0.f, 1.f};
    const GeometryBatch::Point across{along.y, -along.x};
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (const auto& p : pts) {
        const float u = p.x * along.x + p.y * along.y;
        const float v = p.x * across.x + p.y * across.y;
        lo[0] = std::min(lo[0], u);
        hi[0] = std::max(hi[0], u);
        lo[1] = std::min(lo[1], v);
        hi[1] = std::max(hi[1], v);
    }
    const float cu = (lo[0] + hi[0]) * 0.5f, cv = (lo[1] + hi[1]) * 0.5f;
    const float ru = (hi[0] - lo[0]) * 0.5f, rv = (hi[1] - lo[1]) * 0.5f;
    if (ru <= 0.f || rv <= 0.f)
        return;
    for (int ring = 0; ring < kShadowRings; ++ring) {
        // Outer rings reach past the body a little; the innermost lies well inside it.
        const float reach = 1.08f - 0.22f * static_cast<float>(ring);
        const size_t first = shadowPoints_.size();
        for (int k = 0; k < kShadowRingPoints; ++k) {
            const float a = 2.f * Mathf::PI * static_cast<float>(k) / kShadowRingPoints;
            const float u = cu + std::cos(a) * ru * reach, v = cv + std::sin(a) * rv * reach;
            const Vec3 g(u * along.x + v * across.x, kShadowHeight, u * along.y + v * across.y);
            const Vec3 p = view.ToView(g);
            if (p.z < view.nearClip) {
                shadowPoints_.resize(first);
                return;
            }
            shadowPoints_.push_back(view.Project(p));
        }
        shadowRanges_.push_back({first, shadowPoints_.size() - first});
    }
}

// Particles are counted, not simulated: each one flies off in a direction drawn from its birth
// time, slows under a little gravity and fades as it ages.
void FieldRenderer::AddParticles(const ParticleSystem& effect, const FieldView& view) {
    ages_.clear();
    effect.CollectParticleAges(ages_);
    if (ages_.empty())
        return;
    const Vec3 origin = effect.transform().position();
    const float lifetime = std::max(effect.lifetime, 1e-3f);
    const float rate = std::max(effect.emissionRate, 1e-3f);
    // Drawn from the effect's name, not its address, so that a replayed run draws the same.
    const uint32_t salt =
        static_cast<uint32_t>(std::hash<std::string>{}(effect.gameObject().name()));
    const float now = effect.playTime();
    for (float age : ages_) {
        const auto birth = static_cast<int64_t>(std::llround((now - age) * rate));
        const uint32_t h = MixHash(static_cast<uint32_t>(birth) * 0x9E3779B1u ^ salt);
        const float angle = Unit(h) * 2.f * Mathf::PI;
        const float rise = 0.4f + 0.6f * Unit(MixHash(h));
        const Vec3 dir = Vec3(std::cos(angle), rise, std::sin(angle)).normalized();
        Vec3 p = origin + dir * (effect.startSpeed * age);
        p.y = std::max(p.y - 0.5f * kParticleGravity * age * age, kShadowHeight);
        const Vec3 v = view.ToView(p);
        if (v.z < view.nearClip)
            continue;
        const float life = std::clamp(age / lifetime, 0.f, 1.f);
        const float half = std::max(
            0.75f, effect.startSize * (1.f - 0.4f * life) * view.PixelsPerUnit(v.z) * 0.5f);
        Color c = effect.startColor;
        c.a *= 1.f - life * life;
        const GeometryBatch::Point centre = view.Project(v);
        Face f;
        f.depth = v.z;
        f.color = ToSdlColor(c);
        f.count = 4;
        f.points[0] = {centre.x - half, centre.y - half};
        f.points[1] = {centre.x + half, centre.y - half};
        f.points[2] = {centre.x + half, centre.y + half};
        f.points[3] = {centre.x - half, centre.y + half};
        upright_.push_back(f);
    }
}

// The frame's renderers and particle effects, in the scene's order, each renderer with its
// placement.
void FieldRenderer::Collect(Engine& engine) {
    items_.clear();
    lastParent_ = nullptr;
    nextAxes_.clear();
    axesCursor_ = 0;
    for (GameObject* g : engine.objects()) {
        if (!g || g->destroyPending() || !g->activeInHierarchy())
            continue;
        for (const auto& c : g->components()) {
            if (!c->enabled())
                continue;
            // Both classes are final: the exact type tells, cheaper than a cast that searches.
            const Component& component = *c;
            const std::type_info& type = typeid(component);
            if (type == typeid(Renderer)) {
                const auto* r = static_cast<const Renderer*>(c.get());
                if (!r->materials.empty())
                    items_.push_back({r, nullptr, WorldOf(r->transform()), 0});
            } else if (type == typeid(ParticleSystem)) {
                const auto* p = static_cast<const ParticleSystem*>(c.get());
                if (!p->inInterface && p->liveParticles() > 0)
                    items_.push_back({nullptr, p, {}, 0});
            }
        }
    }
    axes_.swap(nextAxes_);
    // Each list keeps the other's room, so that a steady frame allocates nothing.
    nextAxes_.reserve(axes_.capacity());
}

// Opaque boxes standing above the ground layer may cover each other's faces.
void FieldRenderer::FindCoveredFaces() {
    boxes_.clear();
    boxItems_.clear();
    for (uint32_t i = 0; i < items_.size(); ++i) {
        const Renderer* r = items_[i].renderer;
        if (!r || r->shape != MeshShape::Box)
            continue;
        const bool opaque = std::all_of(r->materials.begin(), r->materials.end(),
                                        [](const Material& m) { return m.color.a >= 1.f; });
        if (!opaque)
            continue;
        const Affine& w = items_[i].world;
        const Vec3 half[3] = {w.x * (r->size.x * 0.5f), w.y * (r->size.y * 0.5f),
                              w.z * (r->size.z * 0.5f)};
        const float lowest =
            w.t.y - std::abs(half[0].y) - std::abs(half[1].y) - std::abs(half[2].y);
        const float top = w.t.y + (w.t.y - lowest);
        if (top < kGroundLayerTop)
            continue;
        boxes_.push_back({w.t, {half[0], half[1], half[2]}});
        boxItems_.push_back(i);
    }
    // The same boxes as last frame's cover the same faces.
    const bool same = boxes_.size() == lastBoxes_.size() &&
                      (boxes_.empty() || std::memcmp(boxes_.data(), lastBoxes_.data(),
                                                     boxes_.size() * sizeof(boxes_[0])) == 0);
    if (!same) {
        hidden_.Find(boxes_);
        lastBoxes_ = boxes_;
    }
    for (size_t b = 0; b < boxItems_.size(); ++b)
        items_[boxItems_[b]].covered = hidden_.masks()[b];
}

bool FieldRenderer::LookOf(const Item& item, Look& look) {
    const Renderer& r = *item.renderer;
    if (r.materials.size() > static_cast<size_t>(kKeptMaterials))
        return false;
    static_assert(sizeof(Look) == sizeof(Affine) + sizeof(Vec3) + sizeof(Color) * kKeptMaterials +
                                      4 * sizeof(uint32_t),
                  "a look is compared by its bytes: no padding");
    look = Look{};  // the colours of unused materials alike
    look.world = item.world;
    look.size = r.size;
    for (size_t i = 0; i < r.materials.size(); ++i)
        look.colors[i] = r.materials[i].color;
    look.materials = static_cast<uint32_t>(r.materials.size());
    look.shape = static_cast<uint32_t>(r.shape);
    look.castShadow = r.castShadow ? 1u : 0u;
    look.covered = item.covered;
    return true;
}

bool FieldRenderer::MatchKept(const FieldView& view) {
    static_assert(sizeof(FieldView) ==
                      sizeof(Vec3) + 2 * sizeof(Quat) + 3 * sizeof(float) + sizeof(SDL_FRect),
                  "a view is compared by its bytes: no padding");
    const bool sameView = lastViewValid_ && std::memcmp(&view, &lastView_, sizeof view) == 0;
    sameView_ = sameView;
    lastView_ = view;
    lastViewValid_ = true;
    bool same = sameView && items_.size() == kept_.size();
    // Last frame's records are looked for in order; an item added or gone since shifts the rest
    // by one or a few, which a short look ahead finds again.
    constexpr size_t kLookAhead = 8;
    size_t next = 0;
    Look look;
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        item.kept = kNotKept;
        // A look is kept for a renderer of a few materials only (LookOf).
        if (!item.renderer || !sameView ||
            item.renderer->materials.size() > static_cast<size_t>(kKeptMaterials)) {
            same = false;
            continue;
        }
        const size_t end = std::min(kept_.size(), next + kLookAhead);
        for (size_t j = next; j < end; ++j) {
            if (kept_[j].renderer != item.renderer)
                continue;
            // The placement first: a moving item's differs, and its whole look need not be made.
            if (std::memcmp(&kept_[j].look.world, &item.world, sizeof item.world) == 0 &&
                LookOf(item, look) && std::memcmp(&kept_[j].look, &look, sizeof look) == 0)
                item.kept = static_cast<uint32_t>(j);
            next = j + 1;
            break;
        }
        same = same && item.kept == i;
    }
    return same;
}

void FieldRenderer::MakeFaces(const FieldView& view) {
    ground_.swap(keptGround_);
    upright_.swap(keptUpright_);
    shadowPoints_.swap(keptShadowPoints_);
    shadowRanges_.swap(keptShadowRanges_);
    ground_.clear();
    upright_.clear();
    shadowPoints_.clear();
    shadowRanges_.clear();
    nextKept_.clear();
    for (const Item& item : items_) {
        Kept& made = nextKept_.emplace_back();
        made.firstGround = static_cast<uint32_t>(ground_.size());
        made.firstUpright = static_cast<uint32_t>(upright_.size());
        made.firstRing = static_cast<uint32_t>(shadowRanges_.size());
        if (!item.renderer) {
            AddParticles(*item.particles, view);
        } else if (item.kept != kNotKept) {
            const Kept& was = kept_[item.kept];
            ground_.insert(ground_.end(), keptGround_.begin() + was.firstGround,
                           keptGround_.begin() + was.firstGround + was.groundCount);
            upright_.insert(upright_.end(), keptUpright_.begin() + was.firstUpright,
                            keptUpright_.begin() + was.firstUpright + was.uprightCount);
            for (uint32_t k = 0; k < was.ringCount; ++k) {
                const auto [first, count] = keptShadowRanges_[was.firstRing + k];
                shadowRanges_.push_back({shadowPoints_.size(), count});
                shadowPoints_.insert(shadowPoints_.end(), keptShadowPoints_.begin() + first,
                                     keptShadowPoints_.begin() + first + count);
            }
            made.renderer = item.renderer;
            made.look = was.look;
        } else {
            AddRenderer(item, view);
            if (LookOf(item, made.look))
                made.renderer = item.renderer;
        }
        made.groundCount = static_cast<uint32_t>(ground_.size()) - made.firstGround;
        made.uprightCount = static_cast<uint32_t>(upright_.size()) - made.firstUpright;
        made.ringCount = static_cast<uint32_t>(shadowRanges_.size()) - made.firstRing;
        if (tracksChanges_)
            made.reach = item.kept != kNotKept ? kept_[item.kept].reach : ReachOf(made);
    }
    kept_.swap(nextKept_);
    // The lists change places every frame: each keeps the other's room, so that a steady frame
    // allocates nothing.
    keptGround_.reserve(ground_.capacity());
    keptUpright_.reserve(upright_.capacity());
    keptShadowPoints_.reserve(shadowPoints_.capacity());
    keptShadowRanges_.reserve(shadowRanges_.capacity());
    nextKept_.reserve(kept_.capacity());
}

bool FieldRenderer::SameFace(const Face& a, const Face& b) {
    if (a.depth != b.depth || a.layerKey != b.layerKey || a.count != b.count ||
        a.color.r != b.color.r || a.color.g != b.color.g || a.color.b != b.color.b ||
        a.color.a != b.color.a) {
        return false;
    }
    for (int i = 0; i < a.count; ++i) {
        if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y)
            return false;
    }
    return true;
}

SDL_Rect FieldRenderer::ReachOf(const Kept& made) const {
#if defined(__SSE2__)
    // A point's x and y side by side in one register (loaded as 8 bytes of any alignment). The
    // packed minimum and maximum take the kept value on a tie or a NaN, as std::min and std::max
    // do.
    static_assert(sizeof(GeometryBatch::Point) == 2 * sizeof(float), "x and y, nothing else");
    __m128 low = _mm_set1_ps(1e30f), high = _mm_set1_ps(-1e30f);
    auto add = [&low, &high](const GeometryBatch::Point* p, size_t n) {
        __m128 a = low, b = high;
        for (size_t i = 0; i < n; ++i) {
            const __m128 v =
                _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + i)));
            a = _mm_min_ps(v, a);
            b = _mm_max_ps(v, b);
        }
        low = a;
        high = b;
    };
#else
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto add = [&x0, &y0, &x1, &y1](const GeometryBatch::Point* p, size_t n) {
        float a = x0, b = y0, c = x1, d = y1;
        for (size_t i = 0; i < n; ++i) {
            a = std::min(a, p[i].x);
            b = std::min(b, p[i].y);
            c = std::max(c, p[i].x);
            d = std::max(d, p[i].y);
        }
        x0 = a;
        y0 = b;
        x1 = c;
        y1 = d;
    };
#endif
    for (uint32_t f = made.firstGround; f < made.firstGround + made.groundCount; ++f)
        add(ground_[f].points, ground_[f].count);
    for (uint32_t f = made.firstUpright; f < made.firstUpright + made.uprightCount; ++f)
        add(upright_[f].points, upright_[f].count);
    for (uint32_t k = made.firstRing; k < made.firstRing + made.ringCount; ++k) {
        const auto [first, count] = shadowRanges_[k];
        add(shadowPoints_.data() + first, count);
    }
#if defined(__SSE2__)
    float x0 = _mm_cvtss_f32(low), y0 = _mm_cvtss_f32(_mm_shuffle_ps(low, low, 1));
    float x1 = _mm_cvtss_f32(high), y1 = _mm_cvtss_f32(_mm_shuffle_ps(high, high, 1));
#endif
    if (!(x1 >= x0 && y1 >= y0))
        return {0, 0, 0, 0};
    // Far off the screen the bounds only need to reach past it.
    constexpr float kFar = 1e6f;
    x0 = std::clamp(x0, -kFar, kFar);
    y0 = std::clamp(y0, -kFar, kFar);
    x1 = std::clamp(x1, -kFar, kFar);
    y1 = std::clamp(y1, -kFar, kFar);
    // A pixel is painted when its centre lies inside; the fill cuts corners to whole pixels.
    const int left = static_cast<int>(std::floor(x0)) - 1,
              top = static_cast<int>(std::floor(y0)) - 1;
    return {left, top, static_cast<int>(std::ceil(x1)) + 2 - left,
            static_cast<int>(std::ceil(y1)) + 2 - top};
}

void FieldRenderer::Draw(Engine& engine, const FieldView& view, GeometryBatch& batch,
                         SDL_Renderer* target, SDL_Color backdrop) {
    Prepare(engine, view);
    Paint(view, batch, target, backdrop);
}

void FieldRenderer::MarkChanges(DamageRegion& region) const {
    if (!sameView_ || !tracksChanges_) {
        region.MarkAll();
        return;
    }
    if (sameField_)
        return;
    // This frame's records are kept_, last frame's nextKept_ (MakeFaces swapped them); an item
    // taken again names last frame's record, in increasing order.
    size_t old = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const uint32_t was = items_[i].kept;
        if (was == kNotKept) {
            region.Mark(kept_[i].reach);
            continue;
        }
        for (; old < was; ++old)
            region.Mark(nextKept_[old].reach);
        old = was + 1;
    }
    for (; old < nextKept_.size(); ++old)
        region.Mark(nextKept_[old].reach);
}

void FieldRenderer::Prepare(Engine& engine, const FieldView& view) {
    Collect(engine);
    if (cullCoveredFaces_)
        FindCoveredFaces();
    // A frame whose every item is last frame's, seen alike, makes last frame's faces: the lists
    // and their painting order stay as they are.
    const bool sameField = MatchKept(view);
    sameField_ = sameField;
    if (!sameField)
        MakeFaces(view);
    // Ground faces lowest layer first, far ones first within a layer; ties keep the order they
    // were made in. Faces made just as last frame's come out in last frame's order, which the
    // kept shapes already hold. Faces made afresh are compared with last frame's, which the
    // making has just moved into the kept list.
    const bool sameGround =
        sameField || std::equal(ground_.begin(), ground_.end(), keptGround_.begin(),
                                keptGround_.end(), SameFace);
    if (!sameGround) {
        groundKeys_.resize(ground_.size());
        layerKeys_.resize(ground_.size());
        for (size_t i = 0; i < ground_.size(); ++i) {
            groundKeys_[i] = -ground_[i].depth;
            layerKeys_[i] = ground_[i].layerKey;
        }
        groundOrder_.SortByLayerThenKey(layerKeys_, groundKeys_);
        groundShapes_.clear();
        for (uint32_t index : groundOrder_.order()) {
            const Face& f = ground_[index];
            GroundCache::Shape& shape = groundShapes_.emplace_back();
            shape.color = f.color;
            shape.count = f.count;
            std::copy(f.points, f.points + f.count, shape.points);
        }
    }
    sameGround_ = sameGround;
    // Far faces first. The order is last frame's when the faces are. The ground's is an order
    // of its own: sharing one, its list shrank to the ground's length and grew back every frame.
    if (!sameField) {
        keys_.resize(upright_.size());
        for (size_t i = 0; i < upright_.size(); ++i)
            keys_[i] = -upright_[i].depth;
        uprightOrder_.SortBy(keys_);
    }
}

void FieldRenderer::ChooseShown(const DamageRegion& region) {
    shown_.assign(upright_.size(), 0);
    shownRings_.clear();
    for (const Kept& made : kept_) {
        if (!region.Touches(made.reach))
            continue;
        std::fill_n(shown_.begin() + made.firstUpright, made.uprightCount, uint8_t{1});
        shownRings_.insert(shownRings_.end(), shadowRanges_.begin() + made.firstRing,
                           shadowRanges_.begin() + made.firstRing + made.ringCount);
    }
    shownOrder_.clear();
    for (uint32_t index : uprightOrder_.order()) {
        if (shown_[index])
            shownOrder_.push_back(index);
    }
}

void FieldRenderer::Paint(const FieldView& view, GeometryBatch& batch, SDL_Renderer* target,
                          SDL_Color backdrop) {
    const SDL_Rect viewport{static_cast<int>(view.viewport.x), static_cast<int>(view.viewport.y),
                            static_cast<int>(view.viewport.w), static_cast<int>(view.viewport.h)};
    groundCache_.Draw(target, viewport, backdrop, groundShapes_, batch, sameGround_);
    const SDL_Color shadowColor = ToSdlColor(kShadowColor);
    // Within a pixel region the batch paints the region's pixels alone: an item whose reach meets
    // no marked tile paints nothing there, and its shadow rings and faces are left out before they
    // are batched. With them gone, faces of other items may come next to each other in the batch;
    // it fills two triangles as one rectangle only when they share two corners and their colour
    // to the bit, as the halves of one face do, not faces placed from two items' placements.
    const DamageRegion* region = batch.pixelRegion();
    const bool leaveOut =
        region && tracksChanges_ && !region->all() && batch.WritableSurface(target);
    if (leaveOut)
        ChooseShown(*region);
    for (const auto& [first, count] : leaveOut ? shownRings_ : shadowRanges_)
        batch.Polygon(shadowPoints_.data() + first, count, shadowColor);
    for (uint32_t index : leaveOut ? shownOrder_ : uprightOrder_.order())
        batch.Polygon(upright_[index].points, upright_[index].count, upright_[index].color);
    facesDrawn_ = ground_.size() + shadowRanges_.size() + upright_.size();
    batch.Flush(target);
}

}  // namespace ac
