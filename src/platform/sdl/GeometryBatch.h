#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ac {

class DamageRegion;

// Flat-coloured shapes in output pixels, gathered and then drawn in the order given, with as few
// SDL calls as that order allows. Everything is clipped to the clip rectangle first: pieces
// reaching far off the output would otherwise overflow the software rasteriser's fixed-point
// arithmetic. How SDL's software renderer is fastest decides the rest:
//  - small shapes go to SDL_RenderGeometry as triangles; runs of opaque ones are drawn without
//    blending (it blends each blended triangle through a scratch surface of its own);
//  - large shapes (the ground, panels, the dimming behind a popup) are cut into pixel rows and
//    drawn as filled rectangles, since the triangle filler tests every pixel of a triangle's
//    bounding box. Rows are sampled at pixel centres, as the triangle filler does.
// When the renderer is SDL's software renderer and the caller names the surface it draws into,
// triangles and rows are filled straight into that surface by SoftwareTriangleFill, with the same
// pixels and faster; GPU renderers and texture targets keep SDL_RenderGeometry and
// SDL_RenderFillRects.
class GeometryBatch {
public:
    struct Point {
        float x = 0.f, y = 0.f;
    };
    // Shapes covering more pixels than this (by their bounding box) are drawn as rows.
    static constexpr float kRowsAboveArea = 6000.f;

    void SetClip(const SDL_FRect& clip) { clip_ = clip; }
    // The surface SDL's software renderer draws into (an offscreen image's), or the window whose
    // surface it draws into; null for both when the renderer is not SDL's software one.
    void DrawTrianglesInto(SDL_Surface* surface, SDL_Window* window) {
        softwareSurface_ = surface;
        softwareWindow_ = window;
    }
    const SDL_FRect& clip() const { return clip_; }
    // The surface the renderer's draws land in untransformed, to be written directly (the one
    // the batch fills triangles into), or null.
    SDL_Surface* WritableSurface(SDL_Renderer* renderer) const {
        SDL_Rect clip;
        return DirectSurface(renderer, &clip);
    }

    // While set, what is filled straight into the surface lands only within the region's
    // rectangles (each pixel inside comes out as without it); null: everywhere. Drawing into a
    // texture or through a GPU renderer ignores it.
    void SetPixelRegion(const DamageRegion* region) { region_ = region; }
    const DamageRegion* pixelRegion() const { return region_; }
    // A digest of what is gathered (every vertex, row and run) and the pixels it may reach, so
    // that two frames' gatherings can be told apart without keeping either.
    void Digest(uint64_t* hash, SDL_Rect* reach) const;

    void Triangle(Point a, Point b, Point c, SDL_Color color);
    // A convex polygon, given in order around its edge.
    void Polygon(const Point* points, size_t count, SDL_Color color) {
        if (count < 3 || color.a == 0)
            return;
        // Most of a frame's shapes are small triangles wholly inside the clip: they go straight
        // into the batch, with the tests ClipAndEmit makes, in its order.
        if (count == 3) {
            const Point &a = points[0], &b = points[1], &c = points[2];
            const float minX = std::min(std::min(a.x, b.x), c.x);
            const float maxX = std::max(std::max(a.x, b.x), c.x);
            const float minY = std::min(std::min(a.y, b.y), c.y);
            const float maxY = std::max(std::max(a.y, b.y), c.y);
            const float x0 = clip_.x, y0 = clip_.y, x1 = clip_.x + clip_.w, y1 = clip_.y + clip_.h;
            if (maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1)
                return;
            if (minX >= x0 && maxX <= x1 && minY >= y0 && maxY <= y1 &&
                !((maxX - minX) * (maxY - minY) > kRowsAboveArea)) {
                EmitTriangle(a, b, c, color);
                return;
            }
        }
        ClipAndEmit(points, count, color);
    }
    void Rect(float x, float y, float w, float h, SDL_Color color);

    // Draws what was gathered and starts afresh.
    void Flush(SDL_Renderer* renderer);
    void Clear();
    bool empty() const { return runs_.empty(); }
    // Triangles and row-filled shapes drawn by Flush since the last ResetCount.
    size_t drawnTriangles() const { return drawn_; }
    void ResetCount() { drawn_ = 0; }

private:
    enum class Kind { Triangles, Rows };
    struct Run {
        Kind kind;
        bool blended;
        size_t first;     // into vertices_ or rows_
        SDL_Color color;  // of a run of rows
    };
    void EmitFan(const Point* points, size_t count, SDL_Color color);
    void EmitTriangle(const Point& a, const Point& b, const Point& c, SDL_Color color) {
        const bool blended = color.a != 255;
        if (runs_.empty() || runs_.back().kind != Kind::Triangles ||
            runs_.back().blended != blended) {
            runs_.push_back({Kind::Triangles, blended, vertexCount_, color});
        }
        if (vertexCount_ + 3 > vertices_.size())
            Grow(3);
        SDL_Vertex* v = vertices_.data() + vertexCount_;
        vertexCount_ += 3;
        v[0] = {{a.x, a.y}, color, {0.f, 0.f}};
        v[1] = {{b.x, b.y}, color, {0.f, 0.f}};
        v[2] = {{c.x, c.y}, color, {0.f, 0.f}};
    }
    // Room for `more` vertices past the count (the storage only grows).
    void Grow(size_t more);
    void EmitRows(const Point* points, size_t count, SDL_Color color);
    // The rows of a polygon, appended to rows_ in a run of rows already begun.
    void CutIntoRows(const Point* points, size_t count);
    void ClipAndEmit(const Point* points, size_t count, SDL_Color color);
    size_t RunEnd(size_t i) const;
    SDL_Surface* DirectSurface(SDL_Renderer* renderer, SDL_Rect* clip) const;
    void FillDirect(SDL_Renderer* renderer, SDL_Surface* surface, const SDL_Rect& clip,
                    size_t first, size_t end, bool blended);
    // The rows of a run within the pixel region's rectangles (cut to the clip: regionInClip_).
    void FillRowsInRegion(SDL_Surface* surface, size_t first, size_t end, SDL_Color color,
                          bool blended);

    SDL_FRect clip_{0.f, 0.f, 0.f, 0.f};
    std::vector<SDL_Vertex> vertices_;  // the first vertexCount_ are the batch's
    size_t vertexCount_ = 0;
    std::vector<SDL_Rect> rows_;
    std::vector<Run> runs_;
    std::vector<Point> scratchA_, scratchB_;
    // A polygon's edges by the rows they cross, for cutting it into rows.
    struct RowEdge {
        float top, bottom;  // the upper and lower end's y
        uint32_t first;     // the edge runs from this point to the next
    };
    std::vector<RowEdge> rowEdges_, activeEdges_;
    // The latest polygons cut into rows, with their rows, looked for from the one after the last
    // found: a frame's shapes come in the same order as the frame before's.
    static constexpr size_t kKeptRowShapes = 64;
    struct KeptRows {
        std::vector<Point> points;
        std::vector<SDL_Rect> rows;
    };
    std::vector<KeptRows> keptRows_;
    size_t nextKeptRows_ = 0;
    size_t drawn_ = 0;
    SDL_Surface* softwareSurface_ = nullptr;
    SDL_Window* softwareWindow_ = nullptr;
    const DamageRegion* region_ = nullptr;
    std::vector<SDL_Rect> regionInClip_;  // the region's rectangles within the clip, in its order
};

}  // namespace ac
