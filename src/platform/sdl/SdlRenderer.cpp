/*
 * Draw measures the output, settles whether the pixels kept from the last frame can be built on,
 * then sends the field and the interface through one shared batch. On the kept path the interface
 * marks its changes before the field paints, and the marked area then limits the painting. The
 * kept state is recorded at the end of such a frame and dropped by Forget, which the paused veil
 * calls because it darkens those pixels.
 */
#include "platform/sdl/SdlRenderer.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/RectTransform.h"

namespace ac {

// The interface is built on the text cache, so text_ must stay declared ahead of ui_: members are
// initialised in that order.
SdlRenderer::SdlRenderer(SDL_Renderer* target) : target_(target), text_(target), ui_(text_) {}

// Fits by width first, then by height if that comes out too tall: at 9:16, an 800 by 800 output
// first gives a height of 1422, so it becomes 450 by 800 at x 175.
SDL_Rect SdlRenderer::FitViewport(int outputWidth, int outputHeight) {
    const double aspect = RectTransform::kCanvasWidth / RectTransform::kCanvasHeight;
    int w = outputWidth;
    int h = static_cast<int>(w / aspect + 0.5);
    if (h > outputHeight) {
        h = outputHeight;
        w = static_cast<int>(h * aspect + 0.5);
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

SDL_Rect SdlRenderer::viewport() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target_, &w, &h);
    return FitViewport(w, h);
}

void SdlRenderer::Draw(Engine& engine) {
    const SDL_Rect vp = viewport();
    const SDL_FRect vpf{static_cast<float>(vp.x), static_cast<float>(vp.y),
                        static_cast<float>(vp.w), static_cast<float>(vp.h)};
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(target_, &outW, &outH);
    const SDL_Rect output{0, 0, outW, outH};
    SDL_Surface* surface = changesOnly_ ? batch_.WritableSurface(target_) : nullptr;
    // The address alone is not enough: a new surface may lie where an old one did, so its size
    // must match too.
    const bool part = surface && keptValid_ && surface == keptSurface_ &&
                      surface->w == keptWidth_ && surface->h == keptHeight_ && surface->w == outW &&
                      surface->h == outH;
    const bool letterboxed = vp.w != outW || vp.h != outH;
    if (letterboxed && !part) {
        SDL_SetRenderDrawColor(target_, kLetterbox.r, kLetterbox.g, kLetterbox.b, 255);
        SDL_RenderClear(target_);
    }

    batch_.ResetCount();
    batch_.SetClip(vpf);
    const FieldView view = FieldView::FromCamera(Camera::main, vpf);
    const CanvasMapping map = CanvasMapping::For(vpf);
    damage_.Reset(output);
    if (!surface) {
        damage_.MarkAll();
        damage_.Finish();
        field_.Draw(engine, view, batch_, target_, kBackdrop);
        ui_.Draw(engine, map, batch_, target_);
    } else {
        field_.Prepare(engine, view);
        if (part)
            field_.MarkChanges(damage_);
        else
            damage_.MarkAll();
        // Marked before the field paints, since the ground and faces under a changed interface
        // element must be painted again first.
        ui_.MarkChanges(engine, map, batch_, target_, damage_);
        damage_.Finish();
        if (!damage_.empty()) {
            if (!damage_.all()) {
                batch_.SetPixelRegion(&damage_);
                if (letterboxed) {
                    // The letterbox stays; a marked piece of it is filled again.
                    SDL_SetRenderDrawColor(target_, kLetterbox.r, kLetterbox.g, kLetterbox.b, 255);
                    for (const SDL_Rect& r : damage_.rects()) {
                        SDL_Rect inside;
                        // A rectangle that crosses the game's edge is filled whole, so this must
                        // come before the field is painted over the part inside.
                        if (!SDL_IntersectRect(&r, &vp, &inside) || !SDL_RectEquals(&inside, &r))
                            SDL_RenderFillRect(target_, &r);
                    }
                }
            }
            field_.Paint(view, batch_, target_, kBackdrop);
        }
        // With nothing marked it draws nothing, and ends the frame of its caches.
        ui_.DrawMarked(map, batch_, target_, damage_);
        // The batch was given a pointer to the region; later drawing must not stay limited to it.
        batch_.SetPixelRegion(nullptr);
        keptValid_ = true;
        keptSurface_ = surface;
        keptWidth_ = surface->w;
        keptHeight_ = surface->h;
    }
    text_.EndFrame();

    stats_.fieldFaces = field_.facesDrawn();
    stats_.labels = ui_.labelsDrawn();
    stats_.triangles = batch_.drawnTriangles();
}

void SdlRenderer::DrawPausedVeil() {
    Forget();
    const SDL_Rect vp = viewport();
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    // Black at 150 of 255 leaves about 41% of the brightness; a second call with no Draw between
    // leaves about 17%.
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 150);
    SDL_RenderFillRect(target_, &vp);
    const struct {
        const char* text;
        float size;  // share of the game's width
        float y;     // share of its height
    } lines[] = {{"Paused", 0.12f, 0.45f}, {"Click to resume", 0.055f, 0.54f}};
    for (const auto& line : lines) {
        // Cut to whole pixels but at least 8: in a game 100 wide the second line comes to 5, so 8
        // is used.
        const int px = std::max(8, static_cast<int>(static_cast<float>(vp.w) * line.size));
        const TextCache::Glyphs* g = text_.Get(line.text, px, true);
        if (!g)
            continue;
        const SDL_FRect dst{static_cast<float>(vp.x) + (static_cast<float>(vp.w - g->width)) * 0.5f,
                            static_cast<float>(vp.y) + static_cast<float>(vp.h) * line.y -
                                static_cast<float>(g->height) * 0.5f,
                            static_cast<float>(g->width), static_cast<float>(g->height)};
        // The cache is shared with the interface, so a tint left on the texture is reset.
        SDL_SetTextureColorMod(g->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(g->texture, 255);
        SDL_RenderCopyF(target_, g->texture, nullptr, &dst);
    }
}

}  // namespace ac
