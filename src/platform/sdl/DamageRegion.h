#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ac {

// The part of the picture that can differ from the last frame drawn, as a grid of square tiles
// over an area (the game's viewport): what a frame marks (the old and new places of what moved or
// changed) is widened to whole tiles, and the marked tiles come out as rectangles that never
// overlap, one row of tiles after another, so that a shape painted into each of them paints each
// pixel once. SdlRenderer marks it, GeometryBatch fills into it, the window hands it over.
class DamageRegion {
public:
    static constexpr int kTile = 32;

    // Nothing marked, over `area`.
    void Reset(const SDL_Rect& area);
    // Everything marked.
    void MarkAll();
    // Marks the pixels from (x0, y0) up to but not including (x1, y1).
    void Mark(int x0, int y0, int x1, int y1);
    void Mark(const SDL_Rect& r) { Mark(r.x, r.y, r.x + r.w, r.y + r.h); }
    // The rectangles of what was marked, once marking is done.
    void Finish();

    const SDL_Rect& area() const { return area_; }
    bool all() const { return all_; }
    bool empty() const { return rects_.empty(); }
    // Disjoint, row of tiles by row of tiles, left to right.
    const std::vector<SDL_Rect>& rects() const { return rects_; }
    // The same pixels in fewer rectangles (rows of tiles alike merged), for handing over.
    const std::vector<SDL_Rect>& merged() const { return merged_; }
    // The rectangles of the rows of tiles from y0 up to y1 (pixels): [first, end) into rects().
    void RowsSpanning(int y0, int y1, size_t* first, size_t* end) const {
        const int top = y0 - area_.y, bottom = y1 - area_.y;
        if (bottom <= 0 || top >= area_.h || bottom <= top) {
            *first = *end = 0;
            return;
        }
        *first = rowFirst_[static_cast<size_t>(top > 0 ? top / kTile : 0)];
        *end = rowFirst_[static_cast<size_t>(bottom >= area_.h ? rows_ : (bottom - 1) / kTile + 1)];
    }
    // Calls draw(part) for each of `parts` (one per rectangle of rects(), e.g. those cut to a
    // clip, in the same order) that the reach meets, among the rows of tiles it spans.
    template <class Draw>
    void EachPartMeeting(const SDL_Rect* parts, const SDL_Rect& reach, Draw&& draw) const {
        size_t r = 0, rEnd = 0;
        RowsSpanning(reach.y, reach.y + reach.h, &r, &rEnd);
        for (; r < rEnd; ++r) {
            const SDL_Rect& p = parts[r];
            if (p.w > 0 && p.x < reach.x + reach.w && reach.x < p.x + p.w &&
                p.y < reach.y + reach.h && reach.y < p.y + p.h) {
                draw(p);
            }
        }
    }
    // Whether any marked pixel lies in the rectangle, or every one of its pixels within the area
    // is marked (tile by tile: usable while marking, before Finish).
    bool Touches(const SDL_Rect& r) const { return CoverOf(r) != Cover::None; }
    bool Covers(const SDL_Rect& r) const;
    // Of the rectangle's pixels within the area: none marked (none there, too), some, or all.
    enum class Cover { None, Part, All };
    // What the cover look reads, by value: a fill that asks it of each triangle keeps it in
    // registers across the painting between its looks (the painting could write anywhere).
    class Tiles {
    public:
        // Inline and in shifts: asked of every triangle filled within the region.
        [[gnu::always_inline]] Cover CoverOf(const SDL_Rect& r) const {
            const int x0 = std::max(r.x - areaX_, 0), y0 = std::max(r.y - areaY_, 0);
            const int x1 = std::min(r.x - areaX_ + r.w, areaW_);
            const int y1 = std::min(r.y - areaY_ + r.h, areaH_);
            if (x1 <= x0 || y1 <= y0)
                return Cover::None;
            static_assert(kTile == 32);
            const int c0 = x0 >> 5, c1 = (x1 - 1) >> 5, r0 = y0 >> 5, r1 = (y1 - 1) >> 5;
            if (words_ != 1)
                return CoverOfTiles(c0, c1, r0, r1);
            const uint64_t bits = (~uint64_t{0} >> (63 - (c1 - c0))) << c0;
            uint64_t some = 0, every = bits;
            for (int row = r0; row <= r1; ++row) {
                const uint64_t marked = tiles_[row] & bits;
                some |= marked;
                every &= marked;
            }
            return every == bits ? Cover::All : (some ? Cover::Part : Cover::None);
        }

    private:
        friend class DamageRegion;
        Cover CoverOfTiles(int c0, int c1, int r0, int r1) const;

        int areaX_ = 0, areaY_ = 0, areaW_ = 0, areaH_ = 0;
        int words_ = 0;
        const uint64_t* tiles_ = nullptr;
    };
    // Valid until the next Reset.
    Tiles tiles() const {
        Tiles t;
        t.areaX_ = area_.x;
        t.areaY_ = area_.y;
        t.areaW_ = area_.w;
        t.areaH_ = area_.h;
        t.words_ = words_;
        t.tiles_ = tiles_.data();
        return t;
    }
    Cover CoverOf(const SDL_Rect& r) const { return tiles().CoverOf(r); }

private:
    int TileColumn(int x) const;
    int TileRow(int y) const;
    // The tiles the rectangle's pixels within the area lie in; false when none do.
    bool TilesOf(const SDL_Rect& r, int* c0, int* c1, int* r0, int* r1) const;
    bool Marked(int row, int column) const {
        return (tiles_[static_cast<size_t>(row * words_ + column / 64)] >> (column % 64)) & 1u;
    }

    SDL_Rect area_{0, 0, 0, 0};
    int columns_ = 0, rows_ = 0;
    int words_ = 0;  // of 64 tiles, per row of tiles
    bool all_ = false;
    // A bit per tile, row of tiles by row of tiles, so that marking and looking at a span of
    // tiles is a mask per word.
    std::vector<uint64_t> tiles_;
    std::vector<SDL_Rect> rects_, merged_;
    std::vector<uint32_t> rowFirst_;  // per row of tiles, its first rectangle; one more at the end
};

}  // namespace ac
