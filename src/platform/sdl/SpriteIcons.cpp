/*
 * Draws interface icons as flat-coloured polygons, triangles and rectangles added to a
 * GeometryBatch, with no image data. FromName turns a sprite's name into an icon kind by the
 * keywords in it, and Draw sends that kind to the helper that builds its shape inside the given
 * rectangle. Sizes are fractions of the rectangle, usually of its shorter side, so icons scale
 * freely. The helpers layer their parts from back to front, so the order of the calls is part of
 * each picture. Pie and RingArc stand apart from the icon kinds and draw a partial sweep for an
 * amount from 0 to 1. Nothing is kept between calls.
 */
#include "platform/sdl/SpriteIcons.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/Mathf.h"
#include "platform/sdl/SdlColor.h"

namespace ac {

namespace {

using Point = GeometryBatch::Point;

// Icons with colours of their own pass them through here, so that the caller's tint reaches each
// part of the picture.
SDL_Color Tinted(const Color& base, const Color& tint) {
    return ToSdlColor(Multiply(base, tint));
}

// Places the points at equal angles round the centre and hands them over as one convex polygon.
// The first point is not repeated at the end.
void Ellipse(GeometryBatch& batch, float cx, float cy, float rx, float ry, SDL_Color color,
             int segments = 28) {
    std::array<Point, 48> pts{};
    // The upper limit is the size of the point array, so a larger request cannot write past it;
    // the lower one keeps the outline from collapsing to a few sides.
    segments = std::clamp(segments, 8, static_cast<int>(pts.size()));
    for (int i = 0; i < segments; ++i) {
        const float a = 2.f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        pts[static_cast<size_t>(i)] = {cx + rx * std::cos(a), cy + ry * std::sin(a)};
    }
    batch.Polygon(pts.data(), static_cast<size_t>(segments), color);
}

// Small discs get fewer sides: a radius of 5 uses 12 points, a radius of 6 already uses 28.
void Disc(GeometryBatch& batch, float cx, float cy, float r, SDL_Color color) {
    Ellipse(batch, cx, cy, r, r, color, r < 6.f ? 12 : 28);
}

// Builds the band between radii r0 and r1 from 32 four-cornered pieces, since a shape with a hole
// cannot be one convex polygon. Each piece ends at the angle where the next begins, computed by
// the same expression, so neighbours share their corners.
void RingShape(GeometryBatch& batch, float cx, float cy, float r0, float r1, SDL_Color color) {
    constexpr int kSegments = 32;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2.f * Mathf::PI * static_cast<float>(i) / kSegments;
        const float a1 = 2.f * Mathf::PI * static_cast<float>(i + 1) / kSegments;
        const Point q[4] = {{cx + r0 * std::cos(a0), cy + r0 * std::sin(a0)},
                            {cx + r1 * std::cos(a0), cy + r1 * std::sin(a0)},
                            {cx + r1 * std::cos(a1), cy + r1 * std::sin(a1)},
                            {cx + r0 * std::cos(a1), cy + r0 * std::sin(a1)}};
        batch.Polygon(q, 4, color);
    }
}

void RoundedRect(GeometryBatch& batch, const SDL_FRect& r, float radius, SDL_Color color) {
    // Beyond half the shorter side the corner centres would cross over: a 100 by 40 rectangle
    // asked for radius 30 gets 20, which makes its ends half circles. The rectangle's sides must
    // not be negative, as clamp needs its lower limit not to exceed its upper.
    radius = std::clamp(radius, 0.f, std::min(r.w, r.h) * 0.5f);
    constexpr int kCorner = 5;
    std::array<Point, 4 * (kCorner + 1)> pts{};
    // Corners in turn, y down: lower right, lower left, upper left, upper right.
    const float cx[4] = {r.x + r.w - radius, r.x + radius, r.x + radius, r.x + r.w - radius};
    // Entry c here and in cx belong to the same corner, and their order must follow the quarter
    // turns taken below.
    const float cy[4] = {r.y + r.h - radius, r.y + r.h - radius, r.y + radius, r.y + radius};
    size_t n = 0;
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= kCorner; ++i) {
            // Corner c sweeps from c to c + 1 quarter turns. Corner 0 ends and corner 1 begins at
            // 90 degrees, straight down, but round different centres, so the line between those
            // two points is the bottom side. The other sides arise the same way, giving 4 * 6 = 24
            // points in one outline.
            const float a =
                Mathf::PI * 0.5f * (static_cast<float>(c) + static_cast<float>(i) / kCorner);
            pts[n++] = {cx[c] + radius * std::cos(a), cy[c] + radius * std::sin(a)};
        }
    }
    batch.Polygon(pts.data(), n, color);
}

// Stacks discs of shrinking radius: a dark one set slightly lower, the rim, then the face, with a
// highlight and an upright bar in the rim's colour on top. The dark disc reaches 0.06 + 0.98 =
// 1.04 radii below the centre, a little past the square the coin is fitted to.
void Coin(GeometryBatch& batch, const SDL_FRect& r, const Color& tint) {
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
    const float rad = std::min(r.w, r.h) * 0.5f;
    Disc(batch, cx, cy + rad * 0.06f, rad * 0.98f, Tinted(Color::FromBytes(150, 92, 10), tint));
    Disc(batch, cx, cy, rad * 0.94f, Tinted(Color::FromBytes(214, 150, 28), tint));
    Disc(batch, cx, cy, rad * 0.74f, Tinted(Color::FromBytes(255, 204, 51), tint));
    Ellipse(batch, cx - rad * 0.25f, cy - rad * 0.3f, rad * 0.3f, rad * 0.16f,
            Tinted(Color::FromBytes(255, 238, 150), tint), 16);
    batch.Rect(cx - rad * 0.1f, cy - rad * 0.42f, rad * 0.2f, rad * 0.84f,
               Tinted(Color::FromBytes(214, 150, 28), tint));
}

// The colours of a globe: its rim, its sea and its land, and a mark of its own on top.
struct GlobePalette {
    // The rim is painted as a full disc and the sea over it at 0.9 of its radius, so only the
    // outer tenth stays visible.
    Color rim, sea, land;
    // Selects the extra shapes World adds over the land; None adds nothing, and markColor then has
    // no effect.
    enum class Mark { None, Dunes, Trees, Ridges, Caps } mark;
    Color markColor;
};

// The default palette of World. Its values equal the first entry of kWorldGlobes, so the plain
// world icon and the meadow one look alike; a change to one alone makes them differ.
constexpr GlobePalette kEarth{Color::FromBytes(24, 74, 150),
                              Color::FromBytes(52, 132, 222),
                              Color::FromBytes(78, 186, 88),
                              GlobePalette::Mark::None,
                              {}};

// Paints from back to front: rim, sea, four patches of land, the palette's mark and last the
// highlight. Positions are in units of the radius from the centre, so the four patches keep their
// places on each globe and only colours and marks vary.
void World(GeometryBatch& batch, const SDL_FRect& r, const Color& tint,
           const GlobePalette& palette = kEarth) {
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
    const float rad = std::min(r.w, r.h) * 0.5f;
    Disc(batch, cx, cy, rad, Tinted(palette.rim, tint));
    Disc(batch, cx, cy, rad * 0.9f, Tinted(palette.sea, tint));
    const SDL_Color land = Tinted(palette.land, tint);
    Ellipse(batch, cx - rad * 0.3f, cy - rad * 0.28f, rad * 0.34f, rad * 0.26f, land, 18);
    Ellipse(batch, cx - rad * 0.18f, cy + rad * 0.02f, rad * 0.18f, rad * 0.3f, land, 14);
    Ellipse(batch, cx + rad * 0.38f, cy + rad * 0.3f, rad * 0.26f, rad * 0.22f, land, 16);
    Ellipse(batch, cx + rad * 0.36f, cy - rad * 0.45f, rad * 0.16f, rad * 0.1f, land, 12);
    const SDL_Color mark = Tinted(palette.markColor, tint);
    switch (palette.mark) {
        case GlobePalette::Mark::None:
            break;
        case GlobePalette::Mark::Dunes:
            for (int i = 0; i < 3; ++i) {
                // The three flat ellipses lie at -0.05, 0.10 and 0.25 radii from the centre.
                const float y = cy + rad * (0.15f * static_cast<float>(i) - 0.05f);
                Ellipse(batch, cx + rad * 0.1f, y, rad * 0.55f, rad * 0.05f, mark, 16);
            }
            break;
        case GlobePalette::Mark::Trees:
            for (int i = 0; i < 4; ++i) {
                // The four trees stand at -0.40, -0.14, 0.12 and 0.38 radii across, alternately
                // higher and lower so that they do not form a straight row.
                const float x = cx + rad * (0.26f * static_cast<float>(i) - 0.4f);
                const float y = cy + rad * (i % 2 == 0 ? -0.1f : 0.2f);
                batch.Triangle({x, y - rad * 0.22f}, {x - rad * 0.11f, y + rad * 0.08f},
                               {x + rad * 0.11f, y + rad * 0.08f}, mark);
            }
            break;
        case GlobePalette::Mark::Ridges:
            // Two peaks whose bases overlap between -0.05 and 0.1 radii, so they read as one
            // range.
            batch.Triangle({cx - rad * 0.55f, cy + rad * 0.2f}, {cx - rad * 0.2f, cy - rad * 0.35f},
                           {cx + rad * 0.1f, cy + rad * 0.2f}, mark);
            batch.Triangle({cx - rad * 0.05f, cy + rad * 0.25f}, {cx + rad * 0.3f, cy - rad * 0.2f},
                           {cx + rad * 0.6f, cy + rad * 0.25f}, mark);
            break;
        case GlobePalette::Mark::Caps:
            // At 0.78 radii from the centre the sea, of radius 0.9, is about 0.45 to either side,
            // which is the cap's half width: the cap fills the sea from edge to edge there.
            Ellipse(batch, cx, cy - rad * 0.78f, rad * 0.45f, rad * 0.14f, mark, 18);
            Ellipse(batch, cx, cy + rad * 0.78f, rad * 0.45f, rad * 0.14f, mark, 18);
            break;
    }
    // The highlight goes last and is only 35% opaque, so the land and marks beneath it still show
    // through.
    Ellipse(batch, cx - rad * 0.35f, cy - rad * 0.42f, rad * 0.22f, rad * 0.12f,
            Tinted(Color{1.f, 1.f, 1.f, 0.35f}, tint), 14);
}

// Draw picks an entry by the icon's distance from WorldMeadow, so these must stay in the order of
// the enumerators: meadow, desert, jungle, canyon, glacier. A new globe needs its entry at the
// matching place.
constexpr GlobePalette kWorldGlobes[5] = {
    {Color::FromBytes(24, 74, 150),
     Color::FromBytes(52, 132, 222),
     Color::FromBytes(78, 186, 88),
     GlobePalette::Mark::None,
     {}},
    {Color::FromBytes(150, 104, 40), Color::FromBytes(64, 170, 200),
     Color::FromBytes(232, 196, 120), GlobePalette::Mark::Dunes, Color::FromBytes(196, 150, 80)},
    {Color::FromBytes(20, 70, 40), Color::FromBytes(40, 120, 110), Color::FromBytes(44, 128, 52),
     GlobePalette::Mark::Trees, Color::FromBytes(20, 80, 30)},
    {Color::FromBytes(110, 44, 24), Color::FromBytes(200, 120, 70), Color::FromBytes(168, 72, 40),
     GlobePalette::Mark::Ridges, Color::FromBytes(120, 46, 28)},
    {Color::FromBytes(90, 130, 170), Color::FromBytes(150, 200, 235),
     Color::FromBytes(236, 244, 250), GlobePalette::Mark::Caps, Color::FromBytes(255, 255, 255)},
};

// Builds a five-pointed star from ten triangles round its centre, two for each point, because the
// outline is not convex. The scale shrinks it about that same centre, which lets HollowStar lay a
// smaller star exactly inside a larger one.
void StarShape(GeometryBatch& batch, const SDL_FRect& r, float scale, SDL_Color color) {
    // The centre sits below the middle because a star reaches a full radius up but only about 0.81
    // of it down. In a 100 by 100 rectangle the centre is at 54 and the radius 50, so the star
    // spans about 4 to 94.5.
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.54f;
    const float outer = std::min(r.w, r.h) * 0.5f * scale, inner = outer * 0.45f;
    Point centre{cx, cy};
    for (int i = 0; i < 5; ++i) {
        auto at = [&](float k, float rad) {
            // One unit of k is a fifth of a turn, starting straight up: whole values are the tips
            // and halves the notches between them. The notch at k = -0.5 is also the one at 4.5, a
            // full turn on, which closes the star.
            const float a = -Mathf::PI * 0.5f + Mathf::PI * 2.f * k / 5.f;
            return Point{cx + rad * std::cos(a), cy + rad * std::sin(a)};
        };
        const float k = static_cast<float>(i);
        batch.Triangle(centre, at(k - 0.5f, inner), at(k, outer), color);
        batch.Triangle(centre, at(k, outer), at(k + 0.5f, inner), color);
    }
}

void Star(GeometryBatch& batch, const SDL_FRect& r, const Color& tint) {
    StarShape(batch, r, 1.f, Tinted(Color::FromBytes(255, 210, 60), tint));
}

// The middle is a darker star painted over the first, not an opening, so the background does not
// show through it.
void HollowStar(GeometryBatch& batch, const SDL_FRect& r, const Color& tint) {
    StarShape(batch, r, 1.f, Tinted(Color::FromBytes(170, 160, 145), tint));
    StarShape(batch, r, 0.62f, Tinted(Color::FromBytes(95, 85, 75), tint));
}

void Lock(GeometryBatch& batch, const SDL_FRect& r, const Color& tint) {
    const float s = std::min(r.w, r.h);
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
    // The shackle is a whole ring drawn before the body. It reaches down to 0.18 of s below the
    // centre while the body starts 0.08 above it, so the body hides the lower part and leaves an
    // arch.
    RingShape(batch, cx, cy - s * 0.12f, s * 0.2f, s * 0.3f,
              Tinted(Color::FromBytes(150, 150, 160), tint));
    RoundedRect(batch, {cx - s * 0.4f, cy - s * 0.08f, s * 0.8f, s * 0.58f}, s * 0.08f,
                Tinted(Color::FromBytes(230, 178, 40), tint));
    Disc(batch, cx, cy + s * 0.16f, s * 0.08f, Tinted(Color::FromBytes(90, 60, 20), tint));
}

void Chest(GeometryBatch& batch, const SDL_FRect& r, const Color& tint) {
    const float s = std::min(r.w, r.h);
    // Centres a square of side s in the rectangle: 200 by 100 gives s = 100 and starts 50 in from
    // the left.
    const float x = r.x + (r.w - s) * 0.5f, y = r.y + (r.h - s) * 0.5f;
    const SDL_Color wood = Tinted(Color::FromBytes(150, 86, 36), tint);
    const SDL_Color dark = Tinted(Color::FromBytes(100, 54, 20), tint);
    const SDL_Color gold = Tinted(Color::FromBytes(245, 190, 50), tint);
    RoundedRect(batch, {x + s * 0.06f, y + s * 0.14f, s * 0.88f, s * 0.36f}, s * 0.12f, dark);
    // The lid runs down to 0.50 and the box starts at 0.44, so the box covers the lid's bottom
    // edge; the gold band from 0.42 to 0.48 then covers the seam. Drawn in another order, the seam
    // would show.
    batch.Rect(x + s * 0.06f, y + s * 0.44f, s * 0.88f, s * 0.46f, wood);
    batch.Rect(x + s * 0.06f, y + s * 0.42f, s * 0.88f, s * 0.06f, gold);
    batch.Rect(x + s * 0.44f, y + s * 0.36f, s * 0.12f, s * 0.22f, gold);
}

void AntIcon(GeometryBatch& batch, const SDL_FRect& r, const Color& tint) {
    const float s = std::min(r.w, r.h);
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
    const SDL_Color body = Tinted(Color::FromBytes(40, 30, 26), tint);
    // Each bar is a pair of legs, crossing beneath the body and showing on both sides. The topmost
    // one also closes the narrow gap between the head, which ends at -0.11 of s, and the middle
    // segment, which starts at -0.10.
    for (int i = -1; i <= 1; ++i) {
        const float ly = cy + static_cast<float>(i) * s * 0.12f;
        batch.Rect(cx - s * 0.36f, ly - s * 0.02f, s * 0.72f, s * 0.04f, body);
    }
    Ellipse(batch, cx, cy + s * 0.24f, s * 0.15f, s * 0.2f, body, 16);
    Ellipse(batch, cx, cy, s * 0.08f, s * 0.1f, body, 12);
    Ellipse(batch, cx, cy - s * 0.22f, s * 0.12f, s * 0.11f, body, 14);
    batch.Triangle({cx - s * 0.05f, cy - s * 0.3f}, {cx - s * 0.2f, cy - s * 0.48f},
                   {cx - s * 0.16f, cy - s * 0.48f}, body);
    batch.Triangle({cx + s * 0.05f, cy - s * 0.3f}, {cx + s * 0.2f, cy - s * 0.48f},
                   {cx + s * 0.16f, cy - s * 0.48f}, body);
}

// A hand with its index finger up: the finger tip at the top middle of the rectangle, so a
// pointer placed just below a target touches it.
void HandIcon(GeometryBatch& batch, const SDL_FRect& r, const Color& tint) {
    const float s = std::min(r.w, r.h);
    // The hand is fitted to a centred square, so in a rectangle taller than wide the finger tip
    // lies (h - s) / 2 below the top edge: 10 down for 40 by 60.
    const float cx = r.x + r.w * 0.5f, top = r.y + (r.h - s) * 0.5f;
    const SDL_Color edge = Tinted(Color::FromBytes(120, 80, 50), tint);
    const SDL_Color skin = Tinted(Color::FromBytes(255, 222, 186), tint);
    const float finger = s * 0.16f;
    // Outline first, then the skin a little inside it.
    RoundedRect(batch, {cx - finger * 0.5f - s * 0.03f, top, finger + s * 0.06f, s * 0.62f},
                finger * 0.5f, edge);
    // Both outlines come before both skin shapes. If the palm's outline followed the finger's
    // skin, it would draw a dark line across the base of the finger; as it is, the skin of the
    // finger runs into that of the palm.
    RoundedRect(batch, {cx - s * 0.3f, top + s * 0.42f, s * 0.6f, s * 0.56f}, s * 0.16f, edge);
    RoundedRect(batch, {cx - finger * 0.5f, top + s * 0.03f, finger, s * 0.6f}, finger * 0.5f,
                skin);
    RoundedRect(batch, {cx - s * 0.27f, top + s * 0.45f, s * 0.54f, s * 0.5f}, s * 0.14f, skin);
    for (int i = 0; i < 3; ++i) {
        const float x = cx - s * 0.02f + static_cast<float>(i) * s * 0.09f;
        batch.Rect(x, top + s * 0.5f, s * 0.015f, s * 0.16f, edge);
    }
}

// A spring trap seen from above: a wooden board, the steel bow and spring, a piece of bait.
void TrapIcon(GeometryBatch& batch, const SDL_FRect& r, const Color& tint) {
    const float s = std::min(r.w, r.h);
    const float x = r.x + (r.w - s) * 0.5f, y = r.y + (r.h - s) * 0.5f;
    const SDL_Color wood = Tinted(Color::FromBytes(196, 140, 78), tint);
    const SDL_Color edge = Tinted(Color::FromBytes(120, 78, 38), tint);
    const SDL_Color steel = Tinted(Color::FromBytes(205, 210, 218), tint);
    const SDL_Color bait = Tinted(Color::FromBytes(250, 200, 60), tint);
    RoundedRect(batch, {x + s * 0.18f, y + s * 0.06f, s * 0.64f, s * 0.88f}, s * 0.1f, edge);
    // Inset by 0.04 of s on each side, which leaves that much of the darker board visible as a
    // border.
    RoundedRect(batch, {x + s * 0.22f, y + s * 0.1f, s * 0.56f, s * 0.8f}, s * 0.08f, wood);
    // The bow: two rails and the bar across, then the spring's coil in the middle.
    batch.Rect(x + s * 0.28f, y + s * 0.2f, s * 0.06f, s * 0.5f, steel);
    batch.Rect(x + s * 0.66f, y + s * 0.2f, s * 0.06f, s * 0.5f, steel);
    // The bar runs from 0.28 to 0.72, the outer edges of the two rails, and overlaps their tops so
    // that no gap shows at the corners.
    batch.Rect(x + s * 0.28f, y + s * 0.18f, s * 0.44f, s * 0.06f, steel);
    RingShape(batch, x + s * 0.5f, y + s * 0.66f, s * 0.07f, s * 0.12f, steel);
    Disc(batch, x + s * 0.5f, y + s * 0.4f, s * 0.08f, bait);
}

// A close button: a red disc with a white cross.
void CloseIcon(GeometryBatch& batch, const SDL_FRect& r, const Color& tint) {
    const float s = std::min(r.w, r.h);
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
    Disc(batch, cx, cy, s * 0.5f, Tinted(Color::FromBytes(120, 30, 24), tint));
    Disc(batch, cx, cy, s * 0.44f, Tinted(Color::FromBytes(220, 70, 56), tint));
    const SDL_Color white = Tinted(Color::white(), tint);
    // The half width is applied along both axes, so a stroke is 2 * 0.05 * sqrt(2), about 0.14 of
    // s, thick.
    const float arm = s * 0.22f, half = s * 0.05f;
    for (float dir : {1.f, -1.f}) {
        // One stroke of the cross as a quad along the diagonal.
        const GeometryBatch::Point a{cx - arm, cy - arm * dir}, b{cx + arm, cy + arm * dir};
        // At right angles to the stroke for either direction: (1, 1) goes with (half, -half), and
        // (1, -1) with (-half, -half). For s = 100 and dir = 1 the corners are (-17, -27), (27,
        // 17), (17, 27) and (-27, -17) from the centre.
        const GeometryBatch::Point n{half * dir, -half};
        const GeometryBatch::Point q[4] = {{a.x + n.x, a.y + n.y},
                                           {b.x + n.x, b.y + n.y},
                                           {b.x - n.x, b.y - n.y},
                                           {a.x - n.x, a.y - n.y}};
        batch.Polygon(q, 4, white);
    }
}

}  // namespace

// Looks for each table word anywhere in the lowered name and takes the one that starts earliest,
// or Plain when none occurs. So "hollow_star" gives HollowStar but "star_hollow" gives Star, and
// "DesertWorld" gives the desert globe while "WorldDesert" gives the general one.
SpriteIcon SpriteIcons::FromName(std::string_view sprite) {
    std::string lower(sprite);
    // tolower is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the step through unsigned char.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Entry {
        const char* word;
        SpriteIcon icon;
    };
    // Words also match inside longer ones, as "ring" does in "spring", so a short new entry can
    // change what existing names turn into.
    static constexpr Entry kTable[] = {
        {"coin", SpriteIcon::Coin},
        {"gold", SpriteIcon::Coin},
        {"world", SpriteIcon::World},
        {"globe", SpriteIcon::World},
        {"earth", SpriteIcon::World},
        {"planet", SpriteIcon::World},
        {"ring", SpriteIcon::Ring},
        {"circle", SpriteIcon::Disc},
        {"dot", SpriteIcon::Disc},
        {"round", SpriteIcon::Disc},
        {"star", SpriteIcon::Star},
        {"hollow", SpriteIcon::HollowStar},
        {"lock", SpriteIcon::Lock},
        {"chest", SpriteIcon::Chest},
        {"trap", SpriteIcon::Trap},
        {"close", SpriteIcon::Close},
        {"ant", SpriteIcon::Ant},
        {"button", SpriteIcon::Button},
        {"panel", SpriteIcon::Panel},
        {"frame", SpriteIcon::Panel},
        {"bar", SpriteIcon::Panel},
        {"popup", SpriteIcon::Panel},
        {"meadow", SpriteIcon::WorldMeadow},
        {"desert", SpriteIcon::WorldDesert},
        {"jungle", SpriteIcon::WorldJungle},
        {"canyon", SpriteIcon::WorldCanyon},
        {"glacier", SpriteIcon::WorldGlacier},
        {"hand", SpriteIcon::Hand},
        {"pointer", SpriteIcon::Hand},
    };
    SpriteIcon icon = SpriteIcon::Plain;
    size_t earliest = std::string::npos;
    for (const Entry& e : kTable) {
        const size_t at = lower.find(e.word);
        // A word not found yields npos, the largest size_t, which is never below earliest, so it
        // needs no test of its own. On a tie the earlier entry would win, which matters only if
        // one word begins with another.
        if (at < earliest) {
            earliest = at;
            icon = e.icon;
        }
    }
    return icon;
}

// Plain, Ring, Disc, Button and Panel take the tint as their colour; the other kinds multiply it
// into their own palettes. A value without a case draws nothing.
void SpriteIcons::Draw(SpriteIcon icon, const SDL_FRect& r, const Color& tint,
                       GeometryBatch& batch) {
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
    const float rad = std::min(r.w, r.h) * 0.5f;
    switch (icon) {
        case SpriteIcon::Plain:
            batch.Rect(r.x, r.y, r.w, r.h, ToSdlColor(tint));
            break;
        case SpriteIcon::Coin:
            Coin(batch, r, tint);
            break;
        case SpriteIcon::World:
            World(batch, r, tint);
            break;
        case SpriteIcon::Ring:
            // The same inner radius, 0.78 of the outer, as in RingArc, so an arc drawn in the same
            // rectangle covers this ring's band.
            RingShape(batch, cx, cy, rad * 0.78f, rad, ToSdlColor(tint));
            break;
        case SpriteIcon::Disc:
            // Follows both sides of the rectangle, so it becomes an ellipse when they differ,
            // unlike the ring, which stays a circle.
            Ellipse(batch, cx, cy, r.w * 0.5f, r.h * 0.5f, ToSdlColor(tint), 32);
            break;
        case SpriteIcon::Star:
            Star(batch, r, tint);
            break;
        case SpriteIcon::HollowStar:
            HollowStar(batch, r, tint);
            break;
        case SpriteIcon::Lock:
            Lock(batch, r, tint);
            break;
        case SpriteIcon::Chest:
            Chest(batch, r, tint);
            break;
        case SpriteIcon::Trap:
            TrapIcon(batch, r, tint);
            break;
        case SpriteIcon::Close:
            CloseIcon(batch, r, tint);
            break;
        case SpriteIcon::Ant:
            AntIcon(batch, r, tint);
            break;
        case SpriteIcon::Button: {
            const float radius = std::min(r.w, r.h) * 0.22f;
            RoundedRect(batch, r, radius, ToSdlColor(tint, 0.62f));
            // The face covers the upper 92% of the height, leaving the shape beneath visible as a
            // lip along the bottom: 4 units for a button 50 high.
            RoundedRect(batch, {r.x, r.y, r.w, r.h * 0.92f}, radius, ToSdlColor(tint));
            break;
        }
        case SpriteIcon::Panel:
            // The corner radius is 18% of the shorter side up to 40: a side of 100 gives 18, while
            // 300 would give 54 and is held to 40.
            RoundedRect(batch, r, std::min(std::min(r.w, r.h) * 0.18f, 40.f), ToSdlColor(tint));
            break;
        case SpriteIcon::WorldMeadow:
        case SpriteIcon::WorldDesert:
        case SpriteIcon::WorldJungle:
        case SpriteIcon::WorldCanyon:
        case SpriteIcon::WorldGlacier: {
            const auto i = static_cast<size_t>(icon) - static_cast<size_t>(SpriteIcon::WorldMeadow);
            World(batch, r, tint, kWorldGlobes[i]);
            break;
        }
        case SpriteIcon::Hand:
            HandIcon(batch, r, tint);
            break;
    }
}

// Fills a sector clockwise from straight up as a fan of triangles round the centre, ending on the
// rectangle's edge or, when round, on the ellipse inside it. Amounts outside 0 to 1 are clamped,
// and zero draws nothing.
void SpriteIcons::Pie(const SDL_FRect& r, float amount, SDL_Color color, bool round,
                      GeometryBatch& batch) {
    amount = std::clamp(amount, 0.f, 1.f);
    if (amount <= 0.f)
        return;
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
    constexpr int kSteps = 48;
    // Up to 48 triangles for a full turn, rounded up so that none spans more than 7.5 degrees: an
    // amount of 0.25 takes 12, and 0.01 still takes one.
    const int steps = std::max(1, static_cast<int>(std::ceil(kSteps * amount)));
    // Points on the edge of the rectangle (or the ellipse inside it) in the direction a.
    auto edge = [&](float a) {
        // Sine for x and minus cosine for y put angle 0 at the top and, with y pointing down, make
        // growing angles run clockwise.
        const float dx = std::sin(a), dy = -std::cos(a);
        if (round)
            return Point{cx + dx * r.w * 0.5f, cy + dy * r.h * 0.5f};
        // The distance along the direction to a vertical side, and on the next line to a
        // horizontal one. A direction almost parallel to a side gets a huge distance instead of a
        // division by nearly zero, so the other side wins.
        const float sx = std::fabs(dx) > 1e-6f ? (r.w * 0.5f) / std::fabs(dx) : 1e30f;
        const float sy = std::fabs(dy) > 1e-6f ? (r.h * 0.5f) / std::fabs(dy) : 1e30f;
        // The nearer side is the one the ray meets first. In a 200 by 100 rectangle at 45 degrees
        // the distances are about 141 and 71, so the point lies 50 right and 50 up from the
        // centre.
        const float t = std::min(sx, sy);
        return Point{cx + dx * t, cy + dy * t};
    };
    const Point centre{cx, cy};
    const float total = 2.f * Mathf::PI * amount;
    for (int i = 0; i < steps; ++i) {
        const float a0 = total * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = total * static_cast<float>(i + 1) / static_cast<float>(steps);
        batch.Triangle(centre, edge(a0), edge(a1), color);
    }
}

// Sweeps clockwise from the top as Pie does, but fills only a band and keeps to a circle fitted to
// the shorter side. An amount of 0.5 gives 24 pieces ending at the bottom.
void SpriteIcons::RingArc(const SDL_FRect& r, float amount, SDL_Color color, GeometryBatch& batch) {
    amount = std::clamp(amount, 0.f, 1.f);
    if (amount <= 0.f)
        return;
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
    const float r1 = std::min(r.w, r.h) * 0.5f, r0 = r1 * 0.78f;
    const int steps = std::max(1, static_cast<int>(std::ceil(48.f * amount)));
    const float total = 2.f * Mathf::PI * amount;
    for (int i = 0; i < steps; ++i) {
        const float a0 = total * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = total * static_cast<float>(i + 1) / static_cast<float>(steps);
        // Inner and outer corner at the start angle, then outer and inner at the end angle, so the
        // outline does not cross itself; the end edge is the next piece's start edge.
        const Point q[4] = {{cx + r0 * std::sin(a0), cy - r0 * std::cos(a0)},
                            {cx + r1 * std::sin(a0), cy - r1 * std::cos(a0)},
                            {cx + r1 * std::sin(a1), cy - r1 * std::cos(a1)},
                            {cx + r0 * std::sin(a1), cy - r0 * std::cos(a1)}};
        batch.Polygon(q, 4, color);
    }
}

}  // namespace ac
