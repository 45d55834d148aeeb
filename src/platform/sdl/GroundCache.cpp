#include "platform/sdl/GroundCache.h"

#include <algorithm>

#include "platform/sdl/DamageRegion.h"

namespace ac {

namespace {

bool Same(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

bool GroundCache::Shape::operator==(const Shape& o) const {
    if (!Same(color, o.color) || count != o.count)
        return false;
    for (int i = 0; i < count; ++i) {
        if (points[i].x != o.points[i].x || points[i].y != o.points[i].y)
            return false;
    }
    return true;
}

GroundCache::GroundCache() {
    SDL_AddEventWatch(&GroundCache::OnEvent, this);
}

GroundCache::~GroundCache() {
    SDL_DelEventWatch(&GroundCache::OnEvent, this);
    if (texture_)
        SDL_DestroyTexture(texture_);
}

// A device that was reset loses what render targets held.
int GroundCache::OnEvent(void* self, SDL_Event* event) {
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET)
        static_cast<GroundCache*>(self)->Forget();
    return 0;
}

void GroundCache::Forget() {
    valid_ = false;
}

bool GroundCache::SameSetting(SDL_Renderer* target, const SDL_Rect& viewport,
                              SDL_Color backdrop) const {
    return valid_ && target == owner_ && viewport.x == viewport_.x && viewport.y == viewport_.y &&
           viewport.w == viewport_.w && viewport.h == viewport_.h && Same(backdrop, backdrop_);
}

void GroundCache::Paint(SDL_Renderer* target, const SDL_Rect& viewport, SDL_Color backdrop,
                        const Shape* shapes, size_t count, GeometryBatch& batch) {
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target, backdrop.r, backdrop.g, backdrop.b, 255);
    // Into the picture on the screen, when only a part of it is drawn: there alone.
    const DamageRegion* region = SDL_GetRenderTarget(target) ? nullptr : batch.pixelRegion();
    if (region) {
        for (const SDL_Rect& r : region->rects()) {
            SDL_Rect part;
            if (SDL_IntersectRect(&r, &viewport, &part))
                SDL_RenderFillRect(target, &part);
        }
    } else {
        SDL_RenderFillRect(target, &viewport);
    }
    for (size_t i = 0; i < count; ++i)
        batch.Polygon(shapes[i].points, shapes[i].count, shapes[i].color);
    batch.Flush(target);
}

void GroundCache::Draw(SDL_Renderer* target, const SDL_Rect& viewport, SDL_Color backdrop,
                       const std::vector<Shape>& shapes, GeometryBatch& batch, bool sameShapes) {
    // The picture holds the first shapes_.size() shapes. While they lead this frame's shapes, the
    // picture is copied and only the shapes after them are drawn over it.
    const bool holds = SameSetting(target, viewport, backdrop) && shapes_.size() <= shapes.size() &&
                       (sameShapes || std::equal(shapes_.begin(), shapes_.end(), shapes.begin()));
    if (!holds) {
        // The picture keeps the shapes that stayed as they were since the last call (the ground,
        // the nest) and leaves those that changed (shadows moving with their ants) to be drawn
        // over it each frame; on the first call it keeps them all.
        size_t keep = shapes.size();
        if (called_ && !sameShapes) {
            const size_t common = std::min(shapes.size(), last_.size());
            keep = static_cast<size_t>(
                std::mismatch(shapes.begin(), shapes.begin() + static_cast<std::ptrdiff_t>(common),
                              last_.begin())
                    .first -
                shapes.begin());
        }
        ++redraws_;
        valid_ = false;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(target, &w, &h);
        if (texture_ && (owner_ != target || w != width_ || h != height_)) {
            SDL_DestroyTexture(texture_);
            texture_ = nullptr;
        }
        if (!texture_) {
            // The texture spans the whole output, so the ground keeps its output coordinates.
            texture_ = SDL_CreateTexture(target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         std::max(w, 1), std::max(h, 1));
            owner_ = target;
            width_ = w;
            height_ = h;
            if (texture_)
                SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        }
        SDL_Texture* previous = SDL_GetRenderTarget(target);
        if (!texture_ || SDL_SetRenderTarget(target, texture_) != 0) {
            // Without a texture to draw into, the ground is drawn every frame.
            Paint(target, viewport, backdrop, shapes.data(), shapes.size(), batch);
            Remember(shapes, sameShapes);
            return;
        }
        Paint(target, viewport, backdrop, shapes.data(), keep, batch);
        SDL_SetRenderTarget(target, previous);
        valid_ = true;
        viewport_ = viewport;
        backdrop_ = backdrop;
        shapes_.assign(shapes.begin(), shapes.begin() + static_cast<std::ptrdiff_t>(keep));
    }
    if (const DamageRegion* region = batch.pixelRegion()) {
        for (const SDL_Rect& r : region->rects()) {
            SDL_Rect part;
            if (SDL_IntersectRect(&r, &viewport, &part))
                SDL_RenderCopy(target, texture_, &part, &part);
        }
    } else {
        SDL_RenderCopy(target, texture_, &viewport, &viewport);
    }
    if (shapes_.size() < shapes.size()) {
        for (size_t i = shapes_.size(); i < shapes.size(); ++i)
            batch.Polygon(shapes[i].points, shapes[i].count, shapes[i].color);
        batch.Flush(target);
    }
    Remember(shapes, sameShapes);
}

void GroundCache::Remember(const std::vector<Shape>& shapes, bool sameShapes) {
    if (!sameShapes || !called_)
        last_ = shapes;
    called_ = true;
}

}  // namespace ac
