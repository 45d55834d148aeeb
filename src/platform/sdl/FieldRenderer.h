#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Color.h"
#include "platform/Quat.h"
#include "platform/Vec3.h"
#include "platform/sdl/GeometryBatch.h"
#include "platform/sdl/GroundCache.h"
#include "platform/sdl/HiddenBoxFaces.h"
#include "platform/sdl/PaintOrder.h"

namespace ac {

struct ShapeMesh;
class DamageRegion;
class Engine;
class Camera;
class GameObject;
class ParticleSystem;
class Renderer;
class Transform;

// How the field is seen: the main camera's place, turn and lens, mapped onto the game's part of
// the output. Without a camera the field is seen from above and behind the nest, as a phone held
// upright shows it.
struct FieldView {
    // The view without a camera: above and behind the nest, the food in the upper middle. A scene
    // that wants taps on the field to agree with the picture places its camera the same way.
    static constexpr Vec3 kDefaultPosition{0.f, 5.5f, -9.f};
    static constexpr Vec3 kDefaultTarget{0.f, 0.f, 2.9f};
    static constexpr float kDefaultFieldOfView = 27.f;

    Vec3 position;
    Quat rotation;
    Quat inverseRotation;
    float tanHalfFov = 0.577f;
    float nearClip = 0.1f;
    float farClip = 100.f;
    SDL_FRect viewport{0.f, 0.f, 1.f, 1.f};

    static FieldView FromCamera(const Camera* camera, const SDL_FRect& viewport);
    static FieldView Default(const SDL_FRect& viewport);

    Vec3 ToView(const Vec3& world) const { return inverseRotation * (world - position); }
    // A point in view space (z in front of the camera, at least nearClip) to output pixels.
    GeometryBatch::Point Project(const Vec3& view) const;
    // The same projection with its constants worked out once, for many points.
    struct Lens {
        float centreX, centreY, pixelsX, pixelsY;
        GeometryBatch::Point Project(const Vec3& p) const {
            const float inverseZ = 1.f / p.z;
            return {centreX + p.x * inverseZ * pixelsX, centreY - p.y * inverseZ * pixelsY};
        }
    };
    Lens lens() const {
        const float aspect = viewport.w / viewport.h;
        return {viewport.x + 0.5f * viewport.w, viewport.y + 0.5f * viewport.h,
                0.5f * viewport.w / (tanHalfFov * aspect), 0.5f * viewport.h / tanHalfFov};
    }
    // Output pixels per world unit at view depth z.
    float PixelsPerUnit(float z) const { return viewport.h * 0.5f / (tanHalfFov * z); }
};

// The sun of the field: faces turned straight up show their material's own colour, faces turned
// away from the light fall to the ambient share.
namespace FieldLight {
Vec3 DirectionToLight();
float Shade(const Vec3& normal);
// A faint tone of its own for each block's faces, so that blocks of one colour read apart.
float Grain(const Vec3& centre, const Vec3& normal);
// The same for a normal already of unit length (`normal.normalized()`), which both need.
float ShadeUnit(const Vec3& unitNormal);
float GrainUnit(const Vec3& centre, const Vec3& unitNormal);
// The part of the tone that comes from where the block stands, worked out once for all its faces.
uint32_t GrainPlace(const Vec3& centre);
float GrainUnit(uint32_t place, const Vec3& unitNormal);
}  // namespace FieldLight

// Draws every active object with an enabled Renderer as flat-shaded triangles, far ones first.
// Things lying on the ground (every point below kGroundLayerTop) are painted first, lowest first,
// then the soft shadows of renderers with castShadow, then everything else and the field's
// particles sorted by depth. Faces turned away are skipped, and so are the faces of opaque boxes
// that lie against a neighbouring box (the seams inside a food; see HiddenBoxFaces). A renderer
// placed, shaped and seen just as last frame takes last frame's faces again.
class FieldRenderer {
public:
    static constexpr float kGroundLayerTop = 0.05f;
    static constexpr float kShadowHeight = 0.004f;

    // Fills the view's viewport with the backdrop and draws the field over it. The ground layer
    // is kept in a texture and drawn again only when it changes (GroundCache).
    void Draw(Engine& engine, const FieldView& view, GeometryBatch& batch, SDL_Renderer* target,
              SDL_Color backdrop);
    // Draw in two halves: the frame's faces made and put in painting order, then painted. Between
    // the two, MarkChanges marks where the picture can differ from the last frame's: the old and
    // new places of every item that is not last frame's in its place, or everything when the view
    // changed.
    void Prepare(Engine& engine, const FieldView& view);
    void MarkChanges(DamageRegion& region) const;
    // Whether frames keep what MarkChanges needs (where each item's faces lie); off, it marks all.
    // Turned on, the next frame makes every item's faces afresh, to know where they all lie.
    void SetTracksChanges(bool on) {
        if (on && !tracksChanges_)
            lastViewValid_ = false;
        tracksChanges_ = on;
    }
    void Paint(const FieldView& view, GeometryBatch& batch, SDL_Renderer* target,
               SDL_Color backdrop);
    size_t facesDrawn() const { return facesDrawn_; }
    // With this off the covered faces of boxes are drawn too, so that the two pictures compare.
    void SetCullCoveredFaces(bool on) { cullCoveredFaces_ = on; }
    const GroundCache& groundCache() const { return groundCache_; }
    void ForgetKeptGround() { groundCache_.Forget(); }

private:
    // An object's placement in the world as columns of a 3 x 4 matrix.
    struct Affine {
        Vec3 x, y, z, t;
        Vec3 Apply(const Vec3& v) const { return t + x * v.x + y * v.y + z * v.z; }
    };
    // What the frame draws, in the scene's order.
    struct Item {
        const Renderer* renderer = nullptr;
        const ParticleSystem* particles = nullptr;
        Affine world{};
        uint8_t covered = 0;  // sides of a box that need no drawing, as HiddenBoxFaces marks them
        uint32_t kept = kNotKept;  // last frame's record whose faces this item makes again
    };
    static constexpr uint32_t kNotKept = ~0u;

    // Everything a renderer's faces are made from besides the view and the fixed meshes: the same
    // look seen from the same view makes the same faces to the bit, so last frame's are taken
    // again. Compared by their bits: no padding between the fields.
    static constexpr int kKeptMaterials = 4;
    struct Look {
        Affine world;
        Vec3 size;
        Color colors[kKeptMaterials];
        uint32_t materials, shape, castShadow, covered;
    };
    // What one item of last frame made: its faces in either list, its shadow's rings.
    struct Kept {
        const Renderer* renderer = nullptr;  // null: not to be taken again (particles, a change)
        Look look{};
        uint32_t firstGround = 0, groundCount = 0;
        uint32_t firstUpright = 0, uprightCount = 0;
        uint32_t firstRing = 0, ringCount = 0;
        SDL_Rect reach{0, 0, 0, 0};  // the pixels its faces may paint
    };

    struct Face {
        float depth = 0.f;     // view depth of the centre: far faces are painted first
        float layerKey = 0.f;  // ground layer: the object's top, lower painted first
        SDL_Color color{};
        uint8_t count = 0;
        GeometryBatch::Point points[5];
    };

    static bool SameFace(const Face& a, const Face& b);
    Affine WorldOf(const Transform& tr);
    void LocalAxes(const Transform& tr, const Quat& r, const Vec3& s, Affine& out);
    void Collect(Engine& engine);
    void FindCoveredFaces();
    // Whether the item's look can be kept, and if so the look.
    static bool LookOf(const Item& item, Look& look);
    // Marks the items whose faces last frame already made; true when every item is last frame's
    // in its place, so that this frame's faces are last frame's, in the same order.
    bool MatchKept(const FieldView& view);
    // This frame's faces: the kept items' taken from last frame, the others made.
    void MakeFaces(const FieldView& view);
    // The pixels the faces and shadow rings of one item's record may paint (the bounds of the
    // points it made).
    SDL_Rect ReachOf(const Kept& made) const;
    void PlaceCorners(const ShapeMesh& mesh, const Affine& placed, const Affine& seen,
                      const FieldView::Lens& lens);
    [[gnu::noinline]] void ChooseShown(const DamageRegion& region);
    void AddRenderer(const Item& item, const FieldView& view);
    void AddParticles(const ParticleSystem& effect, const FieldView& view);
    // A soft oval under the caster, long along its forward axis.
    void AddShadow(const FieldView& view, const Vec3& forward);
    // Clips a view-space polygon at the near plane and keeps the projected rest.
    void AddFace(std::vector<Face>& list, const Vec3* viewPoints, int count, SDL_Color color,
                 float layerKey, const FieldView& view);

    // What a plane of the current renderer's mesh looks like this frame.
    struct PlaneLook {
        enum State : uint8_t { kUnknown, kHidden, kShown };
        State state = kUnknown;
        SDL_Color color{};
    };

    std::vector<Item> items_;
    const Transform* lastParent_ = nullptr;  // this frame's last parent placed, and where
    Affine lastParentWorld_{};
    // The transforms' turned and scaled axes of last frame and of this one, in placing order.
    struct Axes {
        const Transform* transform;
        Quat rotation;
        Vec3 scale;
        Vec3 x, y, z;
    };
    std::vector<Axes> axes_, nextAxes_;
    size_t axesCursor_ = 0;
    std::vector<PlaneLook> planes_;
    std::vector<HiddenBoxFaces::Box> boxes_, lastBoxes_;
    std::vector<uint32_t> boxItems_;  // the item of each box
    HiddenBoxFaces hidden_;
    bool cullCoveredFaces_ = true;
    // The current renderer's corners in the world, in the view and on the screen, coordinate by
    // coordinate (the screen's only where the corner lies in front of the near plane).
    struct Corners {
        std::vector<float> x, y, z;
        // At least n corners (the storage only grows: no clearing of what is written next).
        void Reserve(size_t n) {
            if (x.size() < n) {
                x.resize(n);
                y.resize(n);
                z.resize(n);
            }
        }
        Vec3 operator[](size_t i) const { return {x[i], y[i], z[i]}; }
    };
    Corners world_, view_;
    std::vector<float> screenX_, screenY_;
    std::vector<Face> ground_, upright_;
    // Last frame's items and what they made (the lists above are swapped with these when a
    // frame's faces are made afresh).
    std::vector<Kept> kept_, nextKept_;
    std::vector<Face> keptGround_, keptUpright_;
    std::vector<GeometryBatch::Point> keptShadowPoints_;
    std::vector<std::pair<size_t, size_t>> keptShadowRanges_;
    FieldView lastView_{};
    bool lastViewValid_ = false;
    bool sameView_ = false, sameField_ = false, sameGround_ = false;  // of the frame prepared
    bool tracksChanges_ = false;
    std::vector<GroundCache::Shape> groundShapes_;
    GroundCache groundCache_;
    // The sorts' keys, each list its own so that its length stays from frame to frame.
    std::vector<float> keys_, groundKeys_, layerKeys_;
    PaintOrder groundOrder_, uprightOrder_;
    // What Paint batches within a pixel region: per upright face whether it is shown, the shown
    // ones in painting order, the shown shadow rings. Chosen out of line, so that Paint stays as
    // small as it was and its calls to GeometryBatch::Polygon are still made inline.
    std::vector<uint8_t> shown_;
    std::vector<uint32_t> shownOrder_;
    std::vector<std::pair<size_t, size_t>> shownRings_;
    std::vector<GeometryBatch::Point> shadowGround_, shadowPoints_;
    std::vector<std::pair<size_t, size_t>> shadowRanges_;  // first point and count per shadow
    std::vector<float> ages_;
    size_t facesDrawn_ = 0;
};

}  // namespace ac
