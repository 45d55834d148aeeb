#pragma once

#include <SDL.h>

#include <cstddef>

#include "platform/sdl/DamageRegion.h"
#include "platform/sdl/FieldRenderer.h"
#include "platform/sdl/GeometryBatch.h"
#include "platform/sdl/InterfaceRenderer.h"
#include "platform/sdl/TextCache.h"

namespace ac {

class Engine;

// Draws what the running engine's scene holds, from the scene graph alone: the field through the
// main camera (FieldRenderer), then every shown interface element on top (InterfaceRenderer). The
// game fills the largest 9:16 rectangle of the output, centred; the rest is a dark letterbox.
// Works on any SDL renderer: a window's, or the software renderer of an offscreen surface.
//
// Drawing only what changed: with SDL's software renderer filling straight into a surface that
// keeps its pixels from frame to frame (a window's surface, an offscreen image), each frame works
// out where it can differ from the last frame drawn there (FieldRenderer and InterfaceRenderer
// mark it in a DamageRegion), and only there copies the kept ground and paints the faces and the
// interface, in the usual order; the rest of the picture stays. A frame whose view, output size
// or surface changed, or whose surface was drawn over since, is drawn whole.
class SdlRenderer {
public:
    static constexpr SDL_Color kLetterbox{16, 13, 10, 255};
    // Behind the field, where no ground reaches.
    static constexpr SDL_Color kBackdrop{52, 40, 28, 255};

    struct Stats {
        size_t fieldFaces = 0;
        size_t labels = 0;
        size_t triangles = 0;
    };

    explicit SdlRenderer(SDL_Renderer* target);
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // When the renderer is SDL's software renderer: the surface it draws into (an offscreen
    // image's) or the window whose surface it draws into. Triangles are then filled straight into
    // it (see GeometryBatch); without, SDL fills them.
    void DrawTrianglesInto(SDL_Surface* surface, SDL_Window* window) {
        batch_.DrawTrianglesInto(surface, window);
    }
    // Draws one frame; presenting it is the caller's business.
    void Draw(Engine& engine);
    // Whether frames draw only what changed since the last one drawn (see above; off by default:
    // a screenshot draws whole frames).
    void SetDrawsChangesOnly(bool on) {
        changesOnly_ = on;
        keptValid_ = false;
        field_.SetTracksChanges(on);
    }
    bool drawsChangesOnly() const { return changesOnly_; }
    // What the last Draw changed of the output: all of it for a frame drawn whole.
    const DamageRegion& changed() const { return damage_; }
    // The next frame is drawn whole: the surface's pixels were lost or drawn over.
    void Forget() { keptValid_ = false; }
    // Over the frame already drawn: the game dimmed, "Paused" and how to go on.
    void DrawPausedVeil();
    // The game's part of an output of that size.
    static SDL_Rect FitViewport(int outputWidth, int outputHeight);
    SDL_Rect viewport() const;
    bool hasFont() const { return text_.available(); }
    const Stats& stats() const { return stats_; }
    SDL_Renderer* target() const { return target_; }
    FieldRenderer& field() { return field_; }

private:
    SDL_Renderer* target_;
    TextCache text_;
    GeometryBatch batch_;
    FieldRenderer field_;
    InterfaceRenderer ui_;
    Stats stats_;
    bool changesOnly_ = false;
    DamageRegion damage_;
    // The surface the last frame was drawn into and its size, while its pixels are that frame's.
    bool keptValid_ = false;
    const SDL_Surface* keptSurface_ = nullptr;
    int keptWidth_ = 0, keptHeight_ = 0;
};

}  // namespace ac
