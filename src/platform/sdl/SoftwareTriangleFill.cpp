#include "platform/sdl/SoftwareTriangleFill.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/sdl/DamageRegion.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ac {

namespace {

// A corner at twice its whole-pixel position, so that pixel centres fall on odd values and every
// edge test stays in integers.
struct Corner {
    int64_t x = 0, y = 0;
};

Corner ToCorner(const SDL_Vertex& v) {
    // Toward zero, as SDL cuts positions before it fills.
    return {static_cast<int64_t>(static_cast<int>(v.position.x)) * 2,
            static_cast<int64_t>(static_cast<int>(v.position.y)) * 2};
}

int64_t Cross(const Corner& a, const Corner& b, int64_t x, int64_t y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// One edge of a triangle wound so that its inside lies where the edge value is not negative.
struct Edge {
    int64_t value;  // at the centre of the current row's first column
    int64_t stepX;  // one column to the right
    int64_t stepY;  // one row down
    int64_t least;  // the smallest value inside: 0 on a top or left edge, else 1
};

Edge MakeEdge(const Corner& from, const Corner& to, int64_t cx, int64_t cy) {
    // Top edge: level, running right; left edge: running up (for this winding).
    const bool topLeft = (from.y == to.y && from.x < to.x) || to.y < from.y;
    return {Cross(from, to, cx, cy), -(to.y - from.y) * 2, (to.x - from.x) * 2, topLeft ? 0 : 1};
}

// A blended colour's own share of every mixed pixel: each channel times alpha / 256, rounded
// down (alpha itself counted at full strength, times 255 / 256).
uint32_t SourceShare(const SDL_Color& c) {
    const uint32_t a = c.a;
    return ((a * 255u >> 8) << 24) | ((c.r * a >> 8) << 16) | ((c.g * a >> 8) << 8) |
           (c.b * a >> 8);
}

// The backdrop's share, each channel times (255 - alpha) / 256 rounded down, two channels a
// multiply; the sum with the source's share cannot carry (it stays below 255).
uint32_t Mix(uint32_t dst, uint32_t sourceShare, uint32_t inverseAlpha) {
    const uint32_t rb = ((dst & 0xff00ffu) * inverseAlpha >> 8) & 0xff00ffu;
    const uint32_t ag = (((dst >> 8) & 0xff00ffu) * inverseAlpha >> 8) & 0xff00ffu;
    return sourceShare + (rb | (ag << 8));
}

// Two channels at once (bits 0-7 and 16-23), each times `factor` / 255 rounded down: for
// v < 65536, v / 255 is (v + 1 + v / 256) / 256, and neither half carries into the other.
uint32_t ScaleBy255ths(uint32_t pair, uint32_t factor) {
    const uint32_t v = pair * factor;
    return ((v + 0x00010001u + ((v >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
           std::memcmp(&a.color, &b.color, sizeof a.color) == 0 &&
           std::memcmp(&a.tex_coord, &b.tex_coord, sizeof a.tex_coord) == 0;
}

bool AtMost(const SDL_FPoint& a, const SDL_FPoint& b) {
    return a.x <= b.x && a.y <= b.y;
}

// A triangle's corners cut to whole pixels toward zero, as SDL cuts them, and their bounds: the
// columns and rows a painted pixel can lie in run from left and top up to, not including, right
// and bottom (a painted pixel's centre lies left of and above the furthest corner).
struct CutCorners {
    int x[3], y[3];
    int left, right, top, bottom;
};

[[gnu::always_inline]] inline CutCorners Cut(const SDL_Vertex& a, const SDL_Vertex& b,
                                             const SDL_Vertex& v) {
    CutCorners c;
    c.x[0] = static_cast<int>(a.position.x);
    c.x[1] = static_cast<int>(b.position.x);
    c.x[2] = static_cast<int>(v.position.x);
    c.y[0] = static_cast<int>(a.position.y);
    c.y[1] = static_cast<int>(b.position.y);
    c.y[2] = static_cast<int>(v.position.y);
    c.left = std::min(std::min(c.x[0], c.x[1]), c.x[2]);
    c.right = std::max(std::max(c.x[0], c.x[1]), c.x[2]);
    c.top = std::min(std::min(c.y[0], c.y[1]), c.y[2]);
    c.bottom = std::max(std::max(c.y[0], c.y[1]), c.y[2]);
    return c;
}

// Half of an upright rectangle has two corners one above the other and two side by side;
// slanted faces, nearly all of them, fail this at once.
inline bool MayHalveARectangle(const SDL_Vertex* v) {
    const SDL_FPoint &p0 = v[0].position, &p1 = v[1].position, &p2 = v[2].position;
    return (p0.x == p1.x || p1.x == p2.x || p2.x == p0.x) &&
           (p0.y == p1.y || p1.y == p2.y || p2.y == p0.y);
}

#if defined(__SSE2__)
// Small triangles (most of the field's: an ant's ball is 64 of them, 2-8 pixels across) cost more
// to set up and to walk row by row than their few pixels cost to paint. For those up to 16
// columns wide, every pixel centre of the row's first columns is tested against the three edges
// at once, eight 16-bit edge values to a register, and the pixels inside are painted through the
// mask; the columns right of the triangle fail the test and keep their value. The test is the
// same integer test the row walk solves for, so the pixels are the same.
constexpr unsigned kSmallColumns = 16;
constexpr unsigned kSmallRows = 128;  // with 16 columns, keeps every edge value within 16 bits

// Paints the four pixels at `out` where `mask` is set: copied, or blended as Mix blends.
template <bool Blended>
inline void PaintFour(uint8_t* out, __m128i mask, __m128i color, __m128i inverseAlpha) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    __m128i p = color;
    if constexpr (Blended) {
        // Each channel d * (255 - alpha) / 256 rounded down, plus the colour's own share.
        const __m128i zero = _mm_setzero_si128();
        const __m128i lo =
            _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inverseAlpha), 8);
        const __m128i hi =
            _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inverseAlpha), 8);
        p = _mm_add_epi8(_mm_packus_epi16(lo, hi), color);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_xor_si128(d, _mm_and_si128(_mm_xor_si128(d, p), mask)));
}

// Lane `Lane` of the register in all eight lanes.
template <int Lane>
inline __m128i Broadcast(__m128i v) {
    return _mm_shuffle_epi32(_mm_shufflelo_epi16(v, _MM_SHUFFLE(Lane, Lane, Lane, Lane)), 0);
}

// A small triangle's three edges, each inside where its value is not negative, come in the first
// three 16-bit lanes of each of `value` (at the first row's first pixel centre), `stepX` (one
// column to the right) and `stepY` (one row down), passed in registers. `row` points at the
// first column of the first row; `color` is the pixel to copy or, blended, the colour's own share
// of a mixed pixel.
template <int Chunks, bool Blended>
void FillSmall(uint8_t* row, int pitch, int rows, __m128i edgeValue, __m128i stepX, __m128i stepY,
               uint32_t color, uint32_t inverseAlpha) {
    constexpr int kVectors = (Chunks + 1) / 2;  // eight columns' edge values each
    __m128i value[3][kVectors], down[3];
    const __m128i lanes = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    const __m128i first[3] = {Broadcast<0>(edgeValue), Broadcast<1>(edgeValue),
                              Broadcast<2>(edgeValue)};
    const __m128i across[3] = {Broadcast<0>(stepX), Broadcast<1>(stepX), Broadcast<2>(stepX)};
    down[0] = Broadcast<0>(stepY);
    down[1] = Broadcast<1>(stepY);
    down[2] = Broadcast<2>(stepY);
    for (int e = 0; e < 3; ++e) {
        value[e][0] = _mm_add_epi16(first[e], _mm_mullo_epi16(across[e], lanes));
        if constexpr (kVectors == 2)
            value[e][1] = _mm_add_epi16(value[e][0], _mm_slli_epi16(across[e], 3));
    }
    const __m128i outside = _mm_set1_epi16(-1);
    const __m128i pixel = _mm_set1_epi32(static_cast<int>(color));
    const __m128i inverse = _mm_set1_epi16(static_cast<int16_t>(inverseAlpha));
    for (; rows > 0; --rows, row += pitch) {
        for (int k = 0; k < kVectors; ++k) {
            // Inside all three edges where none of the values has its sign bit set.
            const __m128i any = _mm_or_si128(_mm_or_si128(value[0][k], value[1][k]), value[2][k]);
            const __m128i inside = _mm_cmpgt_epi16(any, outside);
            for (int e = 0; e < 3; ++e)
                value[e][k] = _mm_add_epi16(value[e][k], down[e]);
            PaintFour<Blended>(row + 32 * k, _mm_unpacklo_epi16(inside, inside), pixel, inverse);
            if (2 * k + 1 < Chunks)
                PaintFour<Blended>(row + 32 * k + 16, _mm_unpackhi_epi16(inside, inside), pixel,
                                   inverse);
        }
    }
}

using SmallFill = void (*)(uint8_t*, int, int, __m128i, __m128i, __m128i, uint32_t, uint32_t);
constexpr SmallFill kSmallFills[2][4] = {
    {FillSmall<1, false>, FillSmall<2, false>, FillSmall<3, false>, FillSmall<4, false>},
    {FillSmall<1, true>, FillSmall<2, true>, FillSmall<3, true>, FillSmall<4, true>}};

// Fills the triangle when it is small enough, not cut by the clip on its right (the columns right
// of the triangle must be outside it) and its painted columns lie within the surface's row;
// false, with nothing painted, otherwise. Its own set-up: its corners, whole pixels as the row
// walk cuts them, taken relative to its first pixel centre, where every value fits 16 bits.
// What the small triangles' fill reads of the surface and the clip, taken once for a run of
// triangles (the painting between them cannot change it, but the compiler cannot know that).
struct SmallTarget {
    uint8_t* pixels;
    int pitch, width;
    int clipLeft, clipTop, clipRight, clipBottom;
    bool alpha;  // the surface keeps an alpha channel

    SmallTarget(SDL_Surface* surface, const SDL_Rect& clip)
        : pixels(static_cast<uint8_t*>(surface->pixels)),
          pitch(surface->pitch),
          width(surface->w),
          clipLeft(clip.x),
          clipTop(clip.y),
          clipRight(clip.x + clip.w),
          clipBottom(clip.y + clip.h),
          alpha(surface->format->format == SDL_PIXELFORMAT_ARGB8888) {}
};

inline bool FillSmallTriangle(const SmallTarget& target, const CutCorners& cut, const SDL_Color& c,
                              bool blended) {
    const int* x = cut.x;
    const int* y = cut.y;
    const int left = cut.left, right = cut.right, top = cut.top, bottom = cut.bottom;
    // Unsigned, so that corners far apart cannot overflow.
    if (static_cast<unsigned>(right) - static_cast<unsigned>(left) > kSmallColumns ||
        static_cast<unsigned>(bottom) - static_cast<unsigned>(top) > kSmallRows ||
        right > target.clipRight) {
        return false;
    }
    const int x0 = std::max(left, target.clipLeft), y0 = std::max(top, target.clipTop);
    const int rows = std::min(bottom, target.clipBottom) - y0;
    if (right <= x0 || rows <= 0)
        return true;
    const int chunks = (right - x0 + 3) / 4;
    if (x0 + chunks * 4 > target.width)
        return false;
    // Twice the corners' places from the first pixel centre, x in the low four lanes and y in
    // the high four (within 33 and 257 of it: every product below fits 16 bits).
    const __m128i corners = _mm_setr_epi16(
        static_cast<int16_t>((x[0] - x0) * 2 - 1), static_cast<int16_t>((x[1] - x0) * 2 - 1),
        static_cast<int16_t>((x[2] - x0) * 2 - 1), 0, static_cast<int16_t>((y[0] - y0) * 2 - 1),
        static_cast<int16_t>((y[1] - y0) * 2 - 1), static_cast<int16_t>((y[2] - y0) * 2 - 1), 0);
    const int area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (area == 0)
        return true;
    // Edge e runs from corner e + 1 to corner e + 2. Wound the other way (a negative area) each
    // edge runs backwards: its direction and its value at a point change sign, as the row walk's
    // swapping two corners gives (the edges then come in another order, which the test of all
    // three at once does not see).
    constexpr int kFrom = _MM_SHUFFLE(3, 0, 2, 1), kTo = _MM_SHUFFLE(3, 1, 0, 2);
    const __m128i from = _mm_shufflehi_epi16(_mm_shufflelo_epi16(corners, kFrom), kFrom);
    const __m128i to = _mm_shufflehi_epi16(_mm_shufflelo_epi16(corners, kTo), kTo);
    const __m128i flip = _mm_set1_epi16(area < 0 ? -1 : 0);
    auto turned = [flip](__m128i v) { return _mm_sub_epi16(_mm_xor_si128(v, flip), flip); };
    constexpr int kSwapHalves = _MM_SHUFFLE(1, 0, 3, 2);
    // dx in the low lanes, dy in the high ones; and the other way round.
    const __m128i d = turned(_mm_sub_epi16(to, from));
    const __m128i dSwapped = _mm_shuffle_epi32(d, kSwapHalves);
    // dy * x - dx * y at the edge's first corner, in the low lanes (its sign already turned).
    const __m128i products = _mm_mullo_epi16(dSwapped, from);
    const __m128i cross = _mm_sub_epi16(products, _mm_shuffle_epi32(products, kSwapHalves));
    const __m128i zero = _mm_setzero_si128();
    // As MakeEdge: a top edge (level, running right) or a left edge (running up) keeps the
    // centres on it; the others leave them out, one less.
    const __m128i dy = dSwapped, dx = d;
    const __m128i topLeft =
        _mm_or_si128(_mm_cmplt_epi16(dy, zero),
                     _mm_and_si128(_mm_cmpeq_epi16(dy, zero), _mm_cmpgt_epi16(dx, zero)));
    const __m128i value = _mm_sub_epi16(_mm_sub_epi16(cross, _mm_set1_epi16(1)), topLeft);
    const __m128i stepX = _mm_sub_epi16(zero, _mm_add_epi16(dy, dy));
    const __m128i stepY = _mm_add_epi16(dx, dx);
    uint32_t color;
    if (blended) {
        color = SourceShare(c);
    } else {
        color = (target.alpha ? static_cast<uint32_t>(c.a) << 24 : 0u) |
                static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
    }
    uint8_t* row = target.pixels + y0 * target.pitch + x0 * 4;
    kSmallFills[blended][chunks - 1](row, target.pitch, rows, value, stepX, stepY, color,
                                     255u - c.a);
    return true;
}
#endif

}  // namespace

bool SoftwareTriangleFill::Supports(const SDL_Surface* surface) {
    if (!surface || !surface->format || !surface->pixels)
        return false;
    const Uint32 f = surface->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888;
}

void SoftwareTriangleFill::Fill(SDL_Surface* surface, const SDL_Rect& clip, const SDL_Vertex& va,
                                const SDL_Vertex& vb, const SDL_Vertex& vc, bool blended) {
#if defined(__SSE2__)
    if (FillSmallTriangle(SmallTarget(surface, clip), Cut(va, vb, vc), va.color, blended))
        return;
#endif
    FillByRows(surface, clip, va, vb, vc, blended);
}

void SoftwareTriangleFill::FillRun(SDL_Surface* surface, const SDL_Rect& clip, const SDL_Vertex* v,
                                   size_t triangles, bool blended, const DamageRegion* region,
                                   const SDL_Rect* parts) {
#if defined(__SSE2__)
    const SmallTarget target(surface, clip);
#endif
    // Taken once: the painting between the looks could write anywhere, for all the compiler knows.
    const DamageRegion::Tiles tiles = region ? region->tiles() : DamageRegion::Tiles();
    // Each of the region's parts (within the clip) that the reach meets.
    auto eachPart = [region, parts](const SDL_Rect& reach, auto&& draw) {
        region->EachPartMeeting(parts, reach, draw);
    };
    // The last of the region's marked rectangles a shape lay wholly in: the next shapes, mostly
    // of the same ant, lie there too and are known to be wholly marked without the look. (A shape
    // of no width or height inside it paints nothing, as it would if left out.)
    int knownLeft = 0, knownTop = 0, knownRight = 0, knownBottom = 0;
    auto known = [&](int left, int top, int right, int bottom) {
        return left >= knownLeft && right <= knownRight && top >= knownTop && bottom <= knownBottom;
    };
    auto lookUp = [&](const SDL_Rect& r) {
        const DamageRegion::Cover cover = tiles.CoverOf(r);
        if (cover == DamageRegion::Cover::All) {
            for (const SDL_Rect& m : region->merged()) {
                if (r.x >= m.x && r.x + r.w <= m.x + m.w && r.y >= m.y && r.y + r.h <= m.y + m.h) {
                    knownLeft = m.x;
                    knownTop = m.y;
                    knownRight = m.x + m.w;
                    knownBottom = m.y + m.h;
                    break;
                }
            }
        }
        return cover;
    };
    for (size_t t = 0; t < triangles; ++t, v += 3) {
        SDL_Rect rect;
        if (t + 1 < triangles && MayHalveARectangle(v) && IsRectanglePair(v, v + 3, &rect)) {
            DamageRegion::Cover cover = DamageRegion::Cover::All;
            if (rect.w <= 0)
                cover = DamageRegion::Cover::None;
            else if (region && !known(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h))
                cover = lookUp(rect);
            if (cover == DamageRegion::Cover::All) {
                FillRects(surface, clip, &rect, 1, v[3].color, blended);
            } else if (cover == DamageRegion::Cover::Part) {
                eachPart(rect, [&](const SDL_Rect& part) {
                    FillRects(surface, part, &rect, 1, v[3].color, blended);
                });
            }
            ++t;
            v += 3;
            continue;
        }
        const CutCorners cut = Cut(v[0], v[1], v[2]);
        if (region && !known(cut.left, cut.top, cut.right, cut.bottom)) {
            const SDL_Rect reach{cut.left, cut.top, cut.right - cut.left, cut.bottom - cut.top};
            const DamageRegion::Cover cover = lookUp(reach);
            if (cover == DamageRegion::Cover::None)
                continue;
            if (cover == DamageRegion::Cover::Part) {
                eachPart(reach, [&](const SDL_Rect& part) {
                    Fill(surface, part, v[0], v[1], v[2], blended);
                });
                continue;
            }
        }
#if defined(__SSE2__)
        if (FillSmallTriangle(target, cut, v[0].color, blended))
            continue;
#endif
        FillByRows(surface, clip, v[0], v[1], v[2], blended);
    }
}

void SoftwareTriangleFill::FillByRows(SDL_Surface* surface, const SDL_Rect& clip,
                                      const SDL_Vertex& va, const SDL_Vertex& vb,
                                      const SDL_Vertex& vc, bool blended) {
    Corner p[3] = {ToCorner(va), ToCorner(vb), ToCorner(vc)};
    const int64_t area = Cross(p[0], p[1], p[2].x, p[2].y);
    if (area == 0)
        return;
    if (area < 0)
        std::swap(p[1], p[2]);

    // Columns and rows whose centres can be inside, within the clip rectangle.
    const int64_t x0 = std::max<int64_t>(std::min({p[0].x, p[1].x, p[2].x}) / 2, clip.x);
    const int64_t x1 = std::min<int64_t>(std::max({p[0].x, p[1].x, p[2].x}) / 2, clip.x + clip.w);
    const int64_t y0 = std::max<int64_t>(std::min({p[0].y, p[1].y, p[2].y}) / 2, clip.y);
    const int64_t y1 = std::min<int64_t>(std::max({p[0].y, p[1].y, p[2].y}) / 2, clip.y + clip.h);
    if (x1 <= x0 || y1 <= y0)
        return;

    const int64_t cx = x0 * 2 + 1, cy = y0 * 2 + 1;
    Edge edges[3] = {MakeEdge(p[1], p[2], cx, cy), MakeEdge(p[2], p[0], cx, cy),
                     MakeEdge(p[0], p[1], cx, cy)};

    const SDL_Color& c = va.color;
    const bool alpha = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    const uint32_t color = (alpha ? static_cast<uint32_t>(c.a) << 24 : 0u) |
                           static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
    const uint32_t share = SourceShare(c);
    const uint32_t inverseAlpha = 255u - c.a;
    auto* row = static_cast<uint8_t*>(surface->pixels) + y0 * surface->pitch;
    const int64_t lastColumn = x1 - x0 - 1;
    for (int64_t y = y0; y < y1; ++y, row += surface->pitch) {
        int64_t lo = 0, hi = lastColumn;
        // An edge whose inside covers the row's first column (or, leaning the other way, whose
        // outside begins before it) decides without a division.
        for (Edge& e : edges) {
            if (e.stepX > 0) {
                const int64_t gap = e.least - e.value;
                if (gap > 0)
                    lo = std::max(lo, (gap + e.stepX - 1) / e.stepX);
            } else if (e.stepX < 0) {
                const int64_t room = e.value - e.least;
                hi = room < 0 ? -1 : std::min(hi, room / -e.stepX);
            } else if (e.value < e.least) {
                hi = -1;
            }
            e.value += e.stepY;
        }
        if (lo > hi)
            continue;
        auto* out = reinterpret_cast<uint32_t*>(row) + x0;
        if (!blended) {
            std::fill(out + lo, out + hi + 1, color);
        } else {
            for (int64_t x = lo; x <= hi; ++x)
                out[x] = Mix(out[x], share, inverseAlpha);
        }
    }
}

void SoftwareTriangleFill::FillRects(SDL_Surface* surface, const SDL_Rect& clip,
                                     const SDL_Rect* rects, size_t count, SDL_Color c,
                                     bool blended) {
    const bool alpha = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    const uint32_t color = (alpha ? static_cast<uint32_t>(c.a) << 24 : 0u) |
                           static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
    const uint32_t a = c.a, inverse = 255u - c.a;
    // The colour's own share of a blended pixel: red, green and blue scaled by alpha, alpha whole.
    const uint32_t share =
        a << 24 | (c.r * a / 255u) << 16 | (c.g * a / 255u) << 8 | c.b * a / 255u;
    const uint32_t kept = alpha ? 0xffffffffu : 0x00ffffffu;
    for (size_t i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        const int left = std::max(r.x, clip.x), right = std::min(r.x + r.w, clip.x + clip.w);
        const int top = std::max(r.y, clip.y), bottom = std::min(r.y + r.h, clip.y + clip.h);
        if (right <= left || bottom <= top)
            continue;
        const SDL_Rect part{left, top, right - left, bottom - top};
        auto* row = static_cast<uint8_t*>(surface->pixels) + part.y * surface->pitch;
        for (int y = 0; y < part.h; ++y, row += surface->pitch) {
            uint32_t* out = reinterpret_cast<uint32_t*>(row) + part.x;
            if (!blended) {
                std::fill(out, out + part.w, color);
                continue;
            }
            for (int x = 0; x < part.w; ++x) {
                const uint32_t d = out[x];
                const uint32_t backdrop = ScaleBy255ths(d & 0xff00ffu, inverse) |
                                          ScaleBy255ths((d >> 8) & 0xff00ffu, inverse) << 8;
                out[x] = (backdrop + share) & kept;
            }
        }
    }
}

bool SoftwareTriangleFill::IsRectanglePair(const SDL_Vertex* first, const SDL_Vertex* second,
                                           SDL_Rect* filled) {
    if (!MayHalveARectangle(first))
        return false;
    // Corners of the second triangle that repeat one of the first are that corner.
    const SDL_Vertex* k[3];
    int shared = 0;
    for (int j = 0; j < 3; ++j) {
        k[j] = &second[j];
        for (int i = 0; i < 3; ++i) {
            if (SameVertex(second[j], first[i])) {
                k[j] = &first[i];
                break;
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (k[0] == &first[i] || k[1] == &first[i] || k[2] == &first[i])
            ++shared;
    }
    if (shared != 2)
        return false;
    auto pos = [](const SDL_Vertex* v) { return v->position; };
    // The top-left and bottom-right corners of the second triangle, chosen as SDL chooses them.
    const SDL_Vertex* a = AtMost(pos(k[0]), pos(k[1]))
                              ? (AtMost(pos(k[0]), pos(k[2])) ? k[0] : k[2])
                              : (AtMost(pos(k[1]), pos(k[2])) ? k[1] : k[2]);
    const SDL_Vertex* b = AtMost(pos(k[1]), pos(k[0]))
                              ? (AtMost(pos(k[2]), pos(k[0])) ? k[0] : k[2])
                              : (AtMost(pos(k[2]), pos(k[1])) ? k[1] : k[2]);
    auto other = [a, b](const SDL_Vertex* const* v) {
        return v[0] != a && v[0] != b ? v[0] : (v[1] != a && v[1] != b ? v[1] : v[2]);
    };
    const SDL_Vertex* firstCorners[3] = {&first[0], &first[1], &first[2]};
    const SDL_Vertex* c = other(k);
    const SDL_Vertex* c2 = other(firstCorners);
    auto rightAngle = [a, b](const SDL_Vertex* v) {
        return (a->position.x == v->position.x && b->position.y == v->position.y) ||
               (a->position.y == v->position.y && b->position.x == v->position.x);
    };
    if (!rightAngle(c) || !rightAngle(c2))
        return false;
    auto sameColor = [](const SDL_Vertex* u, const SDL_Vertex* v) {
        return std::memcmp(&u->color, &v->color, sizeof u->color) == 0;
    };
    if (!sameColor(a, b) || !sameColor(a, c) || !sameColor(a, c2))
        return false;
    if (filled) {
        // As SDL takes it: from the top-left corner, the size a difference of floats, each cut
        // toward zero, the size at least a pixel; a pair of no width or height draws nothing.
        const float w = b->position.x - a->position.x, h = b->position.y - a->position.y;
        if (w == 0.f || h == 0.f) {
            *filled = {0, 0, 0, 0};
        } else {
            *filled = {static_cast<int>(a->position.x), static_cast<int>(a->position.y),
                       std::max(static_cast<int>(w), 1), std::max(static_cast<int>(h), 1)};
        }
    }
    return true;
}

}  // namespace ac
