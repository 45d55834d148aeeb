/*
 * Keeps one bit per tile in 64-bit words and turns runs of set bits into pixel rectangles. Reset
 * sizes the grid, Mark clips to the area and sets bits, and Finish derives rects_, the row index
 * rowFirst_ and merged_ from them. Cover questions read the bits themselves, so they see a mark at
 * once, while the rectangles change only at Finish or Reset.
 */
#include "platform/sdl/DamageRegion.h"

#include <algorithm>

namespace ac {

namespace {

// The bits of tiles c0..c1 (columns, within one word's 64) of the word that holds column `first`.
uint64_t Span(int c0, int c1, int first) {
    // The span must meet this word, which keeps both shifts within 0 to 63. Columns 60 to 70 give
    // bits 60 to 63 in the word at 0, and bits 0 to 6 in the word at 64.
    const int lo = std::max(c0, first) - first, hi = std::min(c1, first + 63) - first;
    return (~uint64_t{0} >> (63 - (hi - lo))) << lo;
}

}  // namespace

void DamageRegion::Reset(const SDL_Rect& area) {
    area_ = area;
    columns_ = std::max(0, (area.w + kTile - 1) / kTile);
    rows_ = std::max(0, (area.h + kTile - 1) / kTile);
    words_ = (columns_ + 63) / 64;
    all_ = false;
    tiles_.assign(static_cast<size_t>(words_) * static_cast<size_t>(rows_), 0);
    rects_.clear();
    merged_.clear();
    rowFirst_.assign(static_cast<size_t>(rows_) + 1, 0);
}

void DamageRegion::MarkAll() {
    // Mark ignores everything while all_ is set, so it is lowered until the bits are written.
    all_ = false;
    Mark(area_.x, area_.y, area_.x + area_.w, area_.y + area_.h);
    all_ = true;
}

int DamageRegion::TileColumn(int x) const {
    // An empty grid would reverse the clamp's bounds; Mark and TilesOf return before calling this
    // when nothing lies within the area.
    return std::clamp((x - area_.x) / kTile, 0, columns_ - 1);
}

int DamageRegion::TileRow(int y) const {
    return std::clamp((y - area_.y) / kTile, 0, rows_ - 1);
}

void DamageRegion::Mark(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, area_.x);
    y0 = std::max(y0, area_.y);
    x1 = std::min(x1, area_.x + area_.w);
    y1 = std::min(y1, area_.y + area_.h);
    if (x1 <= x0 || y1 <= y0 || all_)
        return;
    // The far edges are exclusive: a mark ending 32 pixels into the area stays in column 0.
    const int c0 = TileColumn(x0), c1 = TileColumn(x1 - 1);
    const int r0 = TileRow(y0), r1 = TileRow(y1 - 1);
    for (int w = c0 / 64; w <= c1 / 64; ++w) {
        const uint64_t bits = Span(c0, c1, w * 64);
        for (int r = r0; r <= r1; ++r)
            tiles_[static_cast<size_t>(r * words_ + w)] |= bits;
    }
}

void DamageRegion::Finish() {
    rects_.clear();
    merged_.clear();
    const int right = area_.x + area_.w, bottom = area_.y + area_.h;
    for (int r = 0; r < rows_; ++r) {
        rowFirst_[static_cast<size_t>(r)] = static_cast<uint32_t>(rects_.size());
        const int y = area_.y + r * kTile;
        const int h = std::min(kTile, bottom - y);
        for (int c = 0; c < columns_;) {
            if (!Marked(r, c)) {
                ++c;
                continue;
            }
            int e = c;
            while (e < columns_ && Marked(r, e))
                ++e;
            const int x = area_.x + c * kTile;
            // The last tile may stick out of the area, so its width is cut: 100 pixels make 4
            // columns, the last 4 pixels wide.
            rects_.push_back({x, y, std::min(e * kTile + area_.x, right) - x, h});
            c = e;
        }
    }
    // The closing entry lets RowsSpanning read the end of the last row like any other.
    rowFirst_[static_cast<size_t>(rows_)] = static_cast<uint32_t>(rects_.size());
    // A rectangle that continues one of the row above, column for column, lengthens it.
    for (const SDL_Rect& r : rects_) {
        bool joined = false;
        for (SDL_Rect& m : merged_) {
            if (m.x == r.x && m.w == r.w && m.y + m.h == r.y) {
                m.h += r.h;
                joined = true;
                break;
            }
        }
        if (!joined)
            merged_.push_back(r);
    }
}

bool DamageRegion::TilesOf(const SDL_Rect& r, int* c0, int* c1, int* r0, int* r1) const {
    const int x0 = std::max(r.x, area_.x), y0 = std::max(r.y, area_.y);
    const int x1 = std::min(r.x + r.w, area_.x + area_.w);
    const int y1 = std::min(r.y + r.h, area_.y + area_.h);
    if (x1 <= x0 || y1 <= y0)
        return false;
    *c0 = TileColumn(x0);
    *c1 = TileColumn(x1 - 1);
    *r0 = TileRow(y0);
    *r1 = TileRow(y1 - 1);
    return true;
}

bool DamageRegion::Covers(const SDL_Rect& r) const {
    int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    // A rectangle wholly outside the area counts as covered here, though CoverOf answers None for
    // it.
    return !TilesOf(r, &c0, &c1, &r0, &r1) || CoverOf(r) == Cover::All;
}

DamageRegion::Cover DamageRegion::Tiles::CoverOfTiles(int c0, int c1, int r0, int r1) const {
    bool some = false, every = true;
    for (int w = c0 / 64; w <= c1 / 64; ++w) {
        const uint64_t bits = Span(c0, c1, w * 64);
        for (int row = r0; row <= r1; ++row) {
            const uint64_t marked = tiles_[row * words_ + w] & bits;
            some = some || marked != 0;
            every = every && marked == bits;
        }
    }
    return every ? Cover::All : (some ? Cover::Part : Cover::None);
}

}  // namespace ac
