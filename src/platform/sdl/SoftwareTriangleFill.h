#pragma once

#include <SDL.h>

#include <cstddef>

namespace ac {

class DamageRegion;

// Fills flat-coloured triangles straight into a 32-bit ARGB surface, pixel for pixel as SDL's
// software renderer fills them, at a fraction of its cost: SDL tests every pixel of a triangle's
// bounding box and blends each blended triangle through a scratch surface of its own; this walks
// each pixel row once between the triangle's edges.
//
// What "as SDL fills them" means here:
//  - corners are cut to whole pixels toward zero, then a pixel is inside when its centre is;
//  - a centre exactly on an edge counts for the top and left edges only, so two triangles sharing
//    an edge paint each pixel along it once;
//  - a blended colour mixes as SDL's surface blitter mixes on x86 (its MMX path): each channel
//    s * a / 256 + d * (255 - a) / 256, both rounded down, alpha taking s = 255.
// Only what GeometryBatch draws is covered: one colour per triangle (the first corner's), blended
// or copied. Pairs of triangles making an upright rectangle SDL draws as a filled rectangle rather
// than as triangles: FillRun fills those with FillRects, as SDL fills them.
class SoftwareTriangleFill {
public:
    // True when the surface is one this can write: 4 bytes a pixel, alpha-red-green-blue order
    // (the offscreen images' format and the usual window surface's).
    static bool Supports(const SDL_Surface* surface);

    // Fills one triangle, clipped to `clip` (which must lie within the surface). The surface must
    // be locked if it needs locking (SDL_MUSTLOCK).
    static void Fill(SDL_Surface* surface, const SDL_Rect& clip, const SDL_Vertex& a,
                     const SDL_Vertex& b, const SDL_Vertex& c, bool blended);
    // Fills a run of `triangles` triangles of three vertices each, in order, as SDL's software
    // renderer draws them: each as Fill fills it, except that a triangle and the next making an
    // upright rectangle (IsRectanglePair) are filled as that rectangle, as FillRects fills it.
    // With a damage region, what is filled lands only within its marked tiles: a shape wholly
    // in them is filled as without the region, one in none is left out, and one reaching both
    // is filled within each of `parts` it meets (the region's rectangles cut to the clip, in the
    // region's order), so that each pixel inside comes out as without the region.
    static void FillRun(SDL_Surface* surface, const SDL_Rect& clip, const SDL_Vertex* vertices,
                        size_t triangles, bool blended, const DamageRegion* region = nullptr,
                        const SDL_Rect* parts = nullptr);

    // Fills rectangles of one colour, clipped to `clip`, as SDL's software renderer fills them
    // (SDL_RenderFillRects): copied, or blended as SDL blends a filled rectangle, which differs
    // from how it blends a triangle: the colour is first scaled by alpha, c * a / 255, and each
    // pixel becomes that plus d * (255 - a) / 255, both rounded down (alpha taking c = 255).
    static void FillRects(SDL_Surface* surface, const SDL_Rect& clip, const SDL_Rect* rects,
                          size_t count, SDL_Color color, bool blended);

    // True when the second triangle shares two corners with the first and together they make
    // an upright rectangle of one colour: SDL's software renderer fills such a pair as a
    // rectangle, so its pixels differ from the two triangles'. `filled` is then the rectangle it
    // fills (its top-left corner and its size cut toward zero, at least one pixel each way; none,
    // w = 0, when the pair has no width or no height), blended as FillRects blends (with alpha
    // 255 the colour itself).
    static bool IsRectanglePair(const SDL_Vertex* first, const SDL_Vertex* second,
                                SDL_Rect* filled = nullptr);

private:
    // The row walk, for any triangle.
    static void FillByRows(SDL_Surface* surface, const SDL_Rect& clip, const SDL_Vertex& a,
                           const SDL_Vertex& b, const SDL_Vertex& c, bool blended);
};

}  // namespace ac
