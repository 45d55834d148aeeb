#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/RectTransform.h"
#include "platform/UIWidgets.h"
#include "platform/sdl/GeometryBatch.h"
#include "platform/sdl/LabelLayoutCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TextStamps.h"

namespace ac {

class DamageRegion;
class Engine;
class GameObject;
class ParticleSystem;
class Slider;

// Where the reference canvas lands in the output: scaled to the game's viewport, y turned down.
struct CanvasMapping {
    SDL_FRect viewport{0.f, 0.f, 1.f, 1.f};
    float scale = 1.f;  // output pixels per canvas unit

    static CanvasMapping For(const SDL_FRect& viewport);
    SDL_FRect ToPixels(const Rect& canvas) const;
    GeometryBatch::Point ToPixels(const Vec2& canvas) const;
};

// Draws every shown interface element in the event system's draw order (canvases by sorting
// order, parents below children, earlier siblings below later ones): images as their sprite's
// picture (SpriteIcons) with fill amount, labels with their rich-text runs, bare sliders as a
// track and a fill, and interface particle effects. The graphics of a button that is not
// interactable are drawn greyed.
//
// Interface particle effects measure size and speed in world units like the field's; on the
// canvas one world unit is kCanvasUnitsPerWorldUnit.
class InterfaceRenderer {
public:
    static constexpr float kCanvasUnitsPerWorldUnit = 400.f;

    explicit InterfaceRenderer(TextCache& text) : text_(text), layouts_(text) {}
    void Draw(Engine& engine, const CanvasMapping& map, GeometryBatch& batch, SDL_Renderer* target);
    // Drawing a part of the picture, in two halves. MarkChanges works out what each element would
    // draw (drawing nothing) and marks in `region` the pixels of every element whose drawing
    // differs from last frame's, at its old place and its new; then it widens the region so that
    // each text lies wholly inside it or wholly outside (a text's pixels are pasted or blended
    // whole). DrawMarked then draws the elements that reach into the region, the batch's pixel
    // region keeping their fill within it.
    void MarkChanges(Engine& engine, const CanvasMapping& map, GeometryBatch& batch,
                     SDL_Renderer* target, DamageRegion& region);
    void DrawMarked(const CanvasMapping& map, GeometryBatch& batch, SDL_Renderer* target,
                    const DamageRegion& region);
    size_t labelsDrawn() const { return labels_; }

    // How a graphic of a button that is not interactable is coloured: darker and nearly grey.
    static Color Greyed(const Color& c);

private:
    enum class Pass { Draw, Measure, DrawMarked };
    // One element's components, in their order; `area` is its rectangle on the canvas.
    void DrawElement(GameObject& g, const Rect& area, const CanvasMapping& map,
                     GeometryBatch& batch, SDL_Renderer* target);
    // A digest of everything the element's drawing is made from (its rectangle in pixels, the
    // mapping, the batch's clip, each drawn component's fields in their order), or nullopt when
    // it draws something that changes by itself (live particles).
    static std::optional<uint64_t> LookOf(const GameObject& g, const SDL_FRect& px,
                                          const CanvasMapping& map, const GeometryBatch& batch);
    // Draws what the batch gathered, or, measuring, adds it to the element's record.
    void Flush(GeometryBatch& batch, SDL_Renderer* target);
    void DrawImage(const Image& image, const SDL_FRect& px, bool greyed, GeometryBatch& batch);
    void DrawLabel(const Label& label, const Rect& area, const CanvasMapping& map, bool greyed,
                   GeometryBatch& batch, SDL_Renderer* target);
    // A text with its rim where it is light, or its pixels as last frame drew them (TextStamps).
    void DrawText(TextCache::Glyphs& glyphs, const SDL_FRect& dst, int pixels, const Color& color,
                  GeometryBatch& batch, SDL_Renderer* target);
    void DrawOutline(TextCache::Glyphs& glyphs, const SDL_FRect& dst, float pixels, float alpha,
                     SDL_Renderer* target);
    void DrawSlider(const Slider& slider, const SDL_FRect& px, GeometryBatch& batch);
    void DrawParticles(const ParticleSystem& effect, const Vec2& canvasCentre,
                       const CanvasMapping& map, GeometryBatch& batch);

    // A piece of a label's line as it is drawn.
    struct Piece {
        const Label::Run* run;
        const std::string* text;
        int pixels;
        float width;
    };

    TextCache& text_;
    LabelLayoutCache layouts_;
    TextStamps stamps_;
    std::vector<Piece> pieces_;
    std::vector<GameObject*> elements_;
    // What an element drew, as MarkChanges records it: a digest of its shapes and texts and the
    // pixels they may reach; the look it was drawn from, and where its texts' reaches lie in
    // textReaches_. An element whose look is last frame's, in the same place of the draw order,
    // takes last frame's record instead of being laid out and gathered again.
    struct Drawn {
        const GameObject* element = nullptr;
        uint64_t digest = 0;
        SDL_Rect reach{0, 0, 0, 0};
        std::optional<uint64_t> look;
        uint32_t firstText = 0, texts = 0;
    };
    Pass pass_ = Pass::Draw;
    const DamageRegion* region_ = nullptr;  // while drawing the marked elements
    Drawn current_;
    std::vector<Drawn> drawn_, lastDrawn_;
    std::vector<GameObject*> drawnElements_;  // the element of each of drawn_
    std::vector<SDL_Rect> textReaches_, lastTextReaches_;
    std::vector<float> ages_;
    size_t labels_ = 0;
};

}  // namespace ac
