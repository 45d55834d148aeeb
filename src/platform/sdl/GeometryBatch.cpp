#include "platform/sdl/GeometryBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/MixHash.h"
#include "platform/sdl/DamageRegion.h"
#include "platform/sdl/SoftwareTriangleFill.h"

namespace ac {

namespace {

// Keeps the part of the polygon on the inner side of one clip edge (Sutherland-Hodgman).
template <class Inside, class Cross>
void ClipEdge(const std::vector<GeometryBatch::Point>& in, std::vector<GeometryBatch::Point>& out,
              Inside inside, Cross cross) {
    out.clear();
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const auto& cur = in[i];
        const auto& prev = in[(i + n - 1) % n];
        const bool curIn = inside(cur);
        const bool prevIn = inside(prev);
        if (curIn != prevIn)
            out.push_back(cross(prev, cur));
        if (curIn)
            out.push_back(cur);
    }
}

}  // namespace

void GeometryBatch::Clear() {
    vertexCount_ = 0;
    rows_.clear();
    runs_.clear();
}

// What lies past the count is written before it is read.
void GeometryBatch::Grow(size_t more) {
    vertices_.resize(std::max(2 * vertices_.size(), vertexCount_ + more));
}

// The fan of a convex polygon from its first corner, as triangles.
void GeometryBatch::EmitFan(const Point* p, size_t count, SDL_Color color) {
    const bool blended = color.a != 255;
    if (runs_.empty() || runs_.back().kind != Kind::Triangles || runs_.back().blended != blended) {
        runs_.push_back({Kind::Triangles, blended, vertexCount_, color});
    }
    const size_t add = 3 * (count - 2);
    if (vertexCount_ + add > vertices_.size())
        Grow(add);
    SDL_Vertex* v = vertices_.data() + vertexCount_;
    vertexCount_ += add;
    auto put = [color](SDL_Vertex& to, const Point& at) {
        to.position = SDL_FPoint{at.x, at.y};
        to.color = color;
        to.tex_coord = SDL_FPoint{0.f, 0.f};
    };
    for (size_t i = 1; i + 1 < count; ++i, v += 3) {
        put(v[0], p[0]);
        put(v[1], p[i]);
        put(v[2], p[i + 1]);
    }
}

// One rectangle per pixel row the polygon covers (rows that cover the same columns merge into
// one rectangle), each row spanning the pixels whose centres lie inside.
void GeometryBatch::EmitRows(const Point* p, size_t n, SDL_Color color) {
    runs_.push_back({Kind::Rows, color.a != 255, rows_.size(), color});
    // The same corners, to the bit, cut into the same rows: the interface's panels and buttons
    // come back every frame.
    for (size_t k = 0; k < keptRows_.size(); ++k) {
        KeptRows& kept = keptRows_[(nextKeptRows_ + k) % keptRows_.size()];
        if (kept.points.size() == n && std::memcmp(kept.points.data(), p, n * sizeof(Point)) == 0) {
            rows_.insert(rows_.end(), kept.rows.begin(), kept.rows.end());
            nextKeptRows_ = (nextKeptRows_ + k + 1) % keptRows_.size();
            return;
        }
    }
    const size_t firstRow = rows_.size();
    CutIntoRows(p, n);
    // Kept in place of the one that would have been looked at first.
    size_t slot = keptRows_.size();
    if (slot < kKeptRowShapes)
        keptRows_.emplace_back();
    else
        slot = nextKeptRows_;
    KeptRows& made = keptRows_[slot];
    made.points.assign(p, p + n);
    made.rows.assign(rows_.begin() + static_cast<std::ptrdiff_t>(firstRow), rows_.end());
    nextKeptRows_ = (slot + 1) % keptRows_.size();
}

void GeometryBatch::CutIntoRows(const Point* p, size_t n) {
    float minY = p[0].y, maxY = p[0].y;
    for (size_t i = 1; i < n; ++i) {
        minY = std::min(minY, p[i].y);
        maxY = std::max(maxY, p[i].y);
    }
    const int y0 = static_cast<int>(std::ceil(minY - 0.5f));
    const int y1 = static_cast<int>(std::ceil(maxY - 0.5f));
    // An edge crosses a row's centre line when one end lies on or above it and the other below:
    // from its upper end's row to its lower end's. Edges are taken in as the rows reach them and
    // let go as the rows pass them, so that a row looks at the two or so edges it crosses, not at
    // every edge of a round panel.
    rowEdges_.clear();
    for (size_t i = 0; i < n; ++i) {
        const float ay = p[i].y, by = p[(i + 1) % n].y;
        if (ay != by)
            rowEdges_.push_back({std::min(ay, by), std::max(ay, by), static_cast<uint32_t>(i)});
    }
    std::sort(rowEdges_.begin(), rowEdges_.end(),
              [](const RowEdge& a, const RowEdge& b) { return a.top < b.top; });
    activeEdges_.clear();
    size_t next = 0;
    for (int y = y0; y < y1; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        while (next < rowEdges_.size() && rowEdges_[next].top <= yc)
            activeEdges_.push_back(rowEdges_[next++]);
        activeEdges_.erase(std::remove_if(activeEdges_.begin(), activeEdges_.end(),
                                          [yc](const RowEdge& e) { return e.bottom <= yc; }),
                           activeEdges_.end());
        float left = 1e30f, right = -1e30f;
        for (const RowEdge& e : activeEdges_) {
            const Point& a = p[e.first];
            const Point& b = p[(e.first + 1) % n];
            const float x = a.x + (b.x - a.x) * (yc - a.y) / (b.y - a.y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        const int x0 = static_cast<int>(std::ceil(left - 0.5f));
        const int x1 = static_cast<int>(std::ceil(right - 0.5f));
        if (x1 <= x0)
            continue;
        SDL_Rect* last = rows_.size() > runs_.back().first ? &rows_.back() : nullptr;
        if (last && last->x == x0 && last->w == x1 - x0 && last->y + last->h == y) {
            ++last->h;
        } else {
            rows_.push_back({x0, y, x1 - x0, 1});
        }
    }
}

void GeometryBatch::ClipAndEmit(const Point* points, size_t count, SDL_Color color) {
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (size_t i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    const float x0 = clip_.x, y0 = clip_.y, x1 = clip_.x + clip_.w, y1 = clip_.y + clip_.h;
    if (maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1)
        return;
    // Most shapes lie wholly inside: what shows of them is their whole bounding box.
    if (minX >= x0 && maxX <= x1 && minY >= y0 && maxY <= y1) {
        if ((maxX - minX) * (maxY - minY) > kRowsAboveArea) {
            EmitRows(points, count, color);
            return;
        }
        EmitFan(points, count, color);
        return;
    }
    const float visibleArea =
        (std::min(maxX, x1) - std::max(minX, x0)) * (std::min(maxY, y1) - std::max(minY, y0));
    const bool large = visibleArea > kRowsAboveArea;
    scratchA_.assign(points, points + count);
    auto lerpX = [](float x) {
        return [x](const Point& p, const Point& q) {
            const float t = (x - p.x) / (q.x - p.x);
            return Point{x, p.y + (q.y - p.y) * t};
        };
    };
    auto lerpY = [](float y) {
        return [y](const Point& p, const Point& q) {
            const float t = (y - p.y) / (q.y - p.y);
            return Point{p.x + (q.x - p.x) * t, y};
        };
    };
    ClipEdge(
        scratchA_, scratchB_, [x0](const Point& p) { return p.x >= x0; }, lerpX(x0));
    ClipEdge(
        scratchB_, scratchA_, [x1](const Point& p) { return p.x <= x1; }, lerpX(x1));
    ClipEdge(
        scratchA_, scratchB_, [y0](const Point& p) { return p.y >= y0; }, lerpY(y0));
    ClipEdge(
        scratchB_, scratchA_, [y1](const Point& p) { return p.y <= y1; }, lerpY(y1));
    if (scratchA_.size() < 3)
        return;
    if (large) {
        EmitRows(scratchA_.data(), scratchA_.size(), color);
        return;
    }
    EmitFan(scratchA_.data(), scratchA_.size(), color);
}

void GeometryBatch::Triangle(Point a, Point b, Point c, SDL_Color color) {
    if (color.a == 0)
        return;
    const Point pts[3] = {a, b, c};
    ClipAndEmit(pts, 3, color);
}

void GeometryBatch::Rect(float x, float y, float w, float h, SDL_Color color) {
    if (w <= 0.f || h <= 0.f)
        return;
    const Point pts[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    Polygon(pts, 4, color);
}

size_t GeometryBatch::RunEnd(size_t i) const {
    const Run& run = runs_[i];
    for (size_t j = i + 1; j < runs_.size(); ++j) {
        if (runs_[j].kind == run.kind)
            return runs_[j].first;
    }
    return run.kind == Kind::Triangles ? vertexCount_ : rows_.size();
}

// The surface to fill triangles into ourselves, when SDL would fill them into it untransformed:
// no texture target, no offset viewport, no scale, no clip.
SDL_Surface* GeometryBatch::DirectSurface(SDL_Renderer* renderer, SDL_Rect* clip) const {
    if ((!softwareSurface_ && !softwareWindow_) || SDL_GetRenderTarget(renderer) ||
        SDL_RenderIsClipEnabled(renderer)) {
        return nullptr;
    }
    float sx = 1.f, sy = 1.f;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer, &viewport);
    if (sx != 1.f || sy != 1.f || viewport.x != 0 || viewport.y != 0)
        return nullptr;
    SDL_Surface* surface =
        softwareWindow_ ? SDL_GetWindowSurface(softwareWindow_) : softwareSurface_;
    // A surface that needs locking is one SDL blits specially (run-length coded): leave it to SDL.
    if (!SoftwareTriangleFill::Supports(surface) || SDL_MUSTLOCK(surface))
        return nullptr;
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    if (!SDL_IntersectRect(&whole, &viewport, clip))
        return nullptr;
    return surface;
}

namespace {

// The pixels a triangle's fill may reach: its corners are cut to whole pixels toward zero, and a
// pixel is painted when its centre lies inside.
SDL_Rect TriangleReach(const SDL_Vertex* v) {
    const float x0 = std::min(std::min(v[0].position.x, v[1].position.x), v[2].position.x);
    const float x1 = std::max(std::max(v[0].position.x, v[1].position.x), v[2].position.x);
    const float y0 = std::min(std::min(v[0].position.y, v[1].position.y), v[2].position.y);
    const float y1 = std::max(std::max(v[0].position.y, v[1].position.y), v[2].position.y);
    const int left = static_cast<int>(x0) - 2, top = static_cast<int>(y0) - 2;
    return {left, top, static_cast<int>(x1) + 3 - left, static_cast<int>(y1) + 3 - top};
}

}  // namespace

// Fills the run's triangles in order, after what SDL still has queued (it lies below).
void GeometryBatch::FillDirect(SDL_Renderer* renderer, SDL_Surface* surface, const SDL_Rect& clip,
                               size_t first, size_t end, bool blended) {
    SDL_RenderFlush(renderer);
    SoftwareTriangleFill::FillRun(surface, clip, vertices_.data() + first, (end - first) / 3,
                                  blended, region_, region_ ? regionInClip_.data() : nullptr);
}

void GeometryBatch::FillRowsInRegion(SDL_Surface* surface, size_t first, size_t end,
                                     SDL_Color color, bool blended) {
    SDL_Rect reach = rows_[first];
    for (size_t i = first + 1; i < end; ++i)
        SDL_UnionRect(&reach, &rows_[i], &reach);
    region_->EachPartMeeting(regionInClip_.data(), reach, [&](const SDL_Rect& part) {
        SoftwareTriangleFill::FillRects(surface, part, rows_.data() + first, end - first, color,
                                        blended);
    });
}

void GeometryBatch::Digest(uint64_t* hash, SDL_Rect* reach) const {
    uint64_t h = *hash;
    // Word by word (every piece mixed is a whole number of 32-bit words).
    auto mix = [&h](const void* bytes, size_t n) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (size_t i = 0; i + 4 <= n; i += 4) {
            uint32_t w;
            std::memcpy(&w, p + i, 4);
            h = DigestWord(h, w);
        }
    };
    int x0 = reach->x, y0 = reach->y, x1 = reach->x + reach->w, y1 = reach->y + reach->h;
    const bool none = reach->w <= 0 || reach->h <= 0;
    if (none) {
        x0 = y0 = 1 << 30;
        x1 = y1 = -(1 << 30);
    }
    auto add = [&](const SDL_Rect& r) {
        x0 = std::min(x0, r.x);
        y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.w);
        y1 = std::max(y1, r.y + r.h);
    };
    for (const Run& run : runs_) {
        const uint32_t kind[4] = {static_cast<uint32_t>(run.kind) << 1 | (run.blended ? 1u : 0u),
                                  static_cast<uint32_t>(run.color.r) | run.color.g << 8u |
                                      run.color.b << 16u | static_cast<uint32_t>(run.color.a) << 24,
                                  static_cast<uint32_t>(run.first),
                                  static_cast<uint32_t>(run.first >> 16 >> 16)};
        mix(kind, sizeof kind);
    }
    for (size_t i = 0; i < vertexCount_; ++i) {
        const SDL_Vertex& v = vertices_[i];
        mix(&v.position, sizeof v.position);
        mix(&v.color, sizeof v.color);
        if (i % 3 == 2)
            add(TriangleReach(&vertices_[i - 2]));
    }
    for (const SDL_Rect& r : rows_) {
        mix(&r, sizeof r);
        add(r);
    }
    *hash = h;
    *reach = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

void GeometryBatch::Flush(SDL_Renderer* renderer) {
    SDL_Rect clip{0, 0, 0, 0};
    SDL_Surface* direct = DirectSurface(renderer, &clip);
    if (direct && region_ && !runs_.empty()) {
        // In the region's order, so that its rows of tiles still index them.
        regionInClip_.clear();
        for (const SDL_Rect& r : region_->rects()) {
            SDL_Rect part{0, 0, 0, 0};
            if (!SDL_IntersectRect(&r, &clip, &part))
                part = {0, 0, 0, 0};
            regionInClip_.push_back(part);
        }
    }
    for (size_t i = 0; i < runs_.size(); ++i) {
        const Run& run = runs_[i];
        const size_t end = RunEnd(i);
        if (end <= run.first)
            continue;
        SDL_SetRenderDrawBlendMode(renderer,
                                   run.blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        if (run.kind == Kind::Triangles && direct) {
            FillDirect(renderer, direct, clip, run.first, end, run.blended);
            drawn_ += (end - run.first) / 3;
        } else if (run.kind == Kind::Triangles) {
            SDL_RenderGeometry(renderer, nullptr, vertices_.data() + run.first,
                               static_cast<int>(end - run.first), nullptr, 0);
            drawn_ += (end - run.first) / 3;
        } else if (direct) {
            // Whatever SDL still has queued lies below.
            SDL_RenderFlush(renderer);
            if (region_)
                FillRowsInRegion(direct, run.first, end, run.color, run.blended);
            else
                SoftwareTriangleFill::FillRects(direct, clip, rows_.data() + run.first,
                                                end - run.first, run.color, run.blended);
            ++drawn_;
        } else {
            SDL_SetRenderDrawColor(renderer, run.color.r, run.color.g, run.color.b, run.color.a);
            SDL_RenderFillRects(renderer, rows_.data() + run.first,
                                static_cast<int>(end - run.first));
            ++drawn_;
        }
    }
    Clear();
}

}  // namespace ac
