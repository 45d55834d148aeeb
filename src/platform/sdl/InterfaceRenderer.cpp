/*
 * Paints the interface's elements over the field, either whole or only where they changed. Draw
 * walks the elements in draw order and hands each to DrawElement, which gathers shapes in the
 * batch and sends texts straight to the renderer. For a partial frame MarkChanges must run first:
 * it takes the same path in a measuring pass that only digests shapes and texts, compares the
 * digests with those of its previous call and widens the region; DrawMarked then paints the listed
 * elements that the region touches. The current pass is shared state, read by Flush and DrawText
 * to choose between measuring and painting.
 */
#include "platform/sdl/InterfaceRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "platform/Engine.h"
#include "platform/Mathf.h"
#include "platform/MixHash.h"
#include "platform/ParticleSystem.h"
#include "platform/sdl/DamageRegion.h"
#include "platform/sdl/SdlColor.h"
#include "platform/sdl/SpriteIcons.h"
#include "platform/sdl/TextCache.h"

namespace ac {

namespace {

constexpr float kLineHeight = 1.2f;  // of the largest size on a line, as the label layout has it
// The share of a text's own alpha that each copy in its outline gets, so the outline fades along
// with the text.
constexpr float kShadowAlpha = 0.5f;

// Rectangles that lie apart give a size of zero, not a negative one: spans 0 to 10 and 15 to 20
// give x0 = 15, x1 = 10 and a width of 0.
SDL_FRect Intersect(const SDL_FRect& a, const SDL_FRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// How far a text's dark rim reaches round it and its drop below it, by its size in pixels.
float RimPixels(float pixels) {
    // A whole number of pixels and at least one: a text of 20 pixels gives 0.9, rounded to 1, and
    // one of 40 gives 1.8, rounded to 2.
    return std::max(1.f, std::round(pixels * 0.045f));
}

// Left unrounded, unlike the rim: 20 pixels give 1.4, while 10 give 0.7, which is raised to 1.
float DropPixels(float pixels) {
    return std::max(1.f, pixels * 0.07f);
}

// An empty `a` yields `b` as it is, so a reach that starts as {0, 0, 0, 0} takes its first
// rectangle without stretching to the origin.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0)
        return b;
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// The weights add up to 1, so white gives 1 and a grey gives its own value.
float Luminance(const Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

}  // namespace

// The scale comes from the width alone, so the viewport must have the canvas's proportions for the
// height to fit as well.
CanvasMapping CanvasMapping::For(const SDL_FRect& viewport) {
    return {viewport, viewport.w / RectTransform::kCanvasWidth};
}

// Canvas y grows upwards and pixel y downwards, so the top edge, c.y + c.height, becomes the pixel
// rectangle's y. A box that touches the canvas's top edge lands exactly at viewport.y.
SDL_FRect CanvasMapping::ToPixels(const Rect& c) const {
    return {viewport.x + c.x * scale,
            viewport.y + (RectTransform::kCanvasHeight - c.y - c.height) * scale, c.width * scale,
            c.height * scale};
}

GeometryBatch::Point CanvasMapping::ToPixels(const Vec2& c) const {
    return {viewport.x + c.x * scale, viewport.y + (RectTransform::kCanvasHeight - c.y) * scale};
}

// Takes each channel seven tenths of the way to the colour's grey, then darkens it to 62 percent;
// alpha stays. White becomes 0.62 throughout, and pure red, whose grey is 0.299, becomes about
// (0.32, 0.13, 0.13).
Color InterfaceRenderer::Greyed(const Color& c) {
    const float grey = Luminance(c);
    auto f = [grey](float v) { return (v + (grey - v) * 0.7f) * 0.62f; };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

// Adds shapes to the batch only; they reach the renderer when the caller flushes, which keeps them
// in order with the texts.
void InterfaceRenderer::DrawImage(const Image& image, const SDL_FRect& px, bool greyed,
                                  GeometryBatch& batch) {
    const Color color = greyed ? Greyed(image.color) : image.color;
    if (color.a <= 0.f || px.w <= 0.f || px.h <= 0.f)
        return;
    const SpriteIcon icon = SpriteIcons::FromName(image.sprite);
    const float fill = std::clamp(image.fillAmount, 0.f, 1.f);
    switch (image.fillMethod) {
        case Image::FillMethod::None:
            SpriteIcons::Draw(icon, px, color, batch);
            return;
        case Image::FillMethod::Radial360:
            if (icon == SpriteIcon::Ring) {
                SpriteIcons::RingArc(px, fill, ToSdlColor(color), batch);
            } else {
                // Tells Pie whether the icon has a round outline; the three listed here do not.
                const bool round = icon != SpriteIcon::Plain && icon != SpriteIcon::Panel &&
                                   icon != SpriteIcon::Button;
                SpriteIcons::Pie(px, fill, ToSdlColor(color), round, batch);
            }
            return;
        case Image::FillMethod::Horizontal:
        case Image::FillMethod::Vertical: {
            if (fill <= 0.f)
                return;
            // A partial fill cuts the icon and does not squash it: the icon is drawn at its full
            // size, with the clip narrowed to the filled part.
            SDL_FRect part = px;
            if (image.fillMethod == Image::FillMethod::Horizontal) {
                part.w = px.w * fill;
            } else {
                // A vertical fill rises from the bottom: a box 40 high at y = 100, filled to 0.25,
                // gives a part 10 high at y = 130.
                part.h = px.h * fill;
                part.y = px.y + px.h - part.h;
            }
            // The part is intersected with the clip already set, so the fill cannot show outside
            // it, and that clip is put back for whatever is drawn next.
            const SDL_FRect saved = batch.clip();
            batch.SetClip(Intersect(saved, part));
            SpriteIcons::Draw(icon, px, color, batch);
            batch.SetClip(saved);
            return;
        }
    }
}

// Takes the label's lines from the layout cache, narrows a line that is too wide, places it by the
// alignment and sets all its pieces on one baseline. Text pieces go through DrawText and sprites
// into the batch, from left to right.
void InterfaceRenderer::DrawLabel(const Label& label, const Rect& area, const CanvasMapping& map,
                                  bool greyed, GeometryBatch& batch, SDL_Renderer* target) {
    if (label.text.empty())
        return;
    const SDL_FRect areaPx = map.ToPixels(area);
    // Every line is laid out within the label's width (a line too wide is narrowed), so a label
    // beside the screen, such as a panel waiting off to one side, draws nothing: its glyphs reach
    // past its box by less than a letter.
    const float reach = 2.f * label.fontSize * map.scale;
    // Only the sideways distance is tested. A label left out here is neither laid out nor counted
    // in labels_.
    if (areaPx.x + areaPx.w + reach < map.viewport.x ||
        areaPx.x - reach > map.viewport.x + map.viewport.w) {
        return;
    }
    const LabelLayoutCache::Layout& layout = layouts_.Of(label, area, map.scale);
    const std::vector<Label::Run>& runs = layout.runs;
    const std::vector<Label::Fragment>& frags = layout.fragments;
    ++labels_;

    // A member, so that its storage is reused from line to line. The pieces point into the
    // layout's runs and fragments and are of use only while that layout stays in place.
    std::vector<Piece>& pieces = pieces_;
    size_t i = 0;
    while (i < frags.size()) {
        // One line: the fragments that share its box.
        size_t j = i;
        while (j < frags.size() && frags[j].box.y == frags[i].box.y)
            ++j;
        const Rect& lineBox = frags[i].box;
        pieces.clear();
        float total = 0.f;
        for (size_t k = i; k < j; ++k) {
            const Label::Run& run = runs[static_cast<size_t>(frags[k].run)];
            pieces.push_back({&run, &frags[k].text, layout.pixels[k], layout.widths[k]});
            total += layout.widths[k];
        }
        // The font runs wider than the layout's estimate; a line that would not fit is narrowed.
        const float squeeze = total > areaPx.w && total > 0.f ? areaPx.w / total : 1.f;
        float x = areaPx.x;
        if (label.align == Label::Align::Center)
            x += (areaPx.w - total * squeeze) * 0.5f;
        if (label.align == Label::Align::Right)
            x += areaPx.w - total * squeeze;

        // The line's box is kLineHeight times its largest size, so the division gives that size
        // back in canvas units.
        const float largest = lineBox.height / kLineHeight;
        const int largestPx = std::max(1, static_cast<int>(std::lround(largest * map.scale)));
        // One set of metrics, of the regular font at the line's largest size, serves the whole
        // line, so that small and large pieces stand on the same baseline.
        const TextCache::Metrics lm = text_.FontMetrics(largestPx, false);
        const SDL_FRect linePx = map.ToPixels(lineBox);
        // Without usable metrics the size itself stands in for the ink height, and 0.8 of it for
        // the ascent below.
        const float inkHeight = lm.ascent + lm.descent > 0
                                    ? static_cast<float>(lm.ascent + lm.descent)
                                    : largest * map.scale;
        // Centres the ink in the line's box, then goes down by the ascent. With a box 24 high, an
        // ascent of 16 and a descent of 4, the ink starts 2 below the box's top and the baseline
        // lies at 18.
        const float baseline = linePx.y + (linePx.h - inkHeight) * 0.5f +
                               (lm.ascent > 0 ? static_cast<float>(lm.ascent) : inkHeight * 0.8f);

        for (const Piece& p : pieces) {
            const float w = p.width * squeeze;
            const Color color = greyed ? Greyed(p.run->color) : p.run->color;
            if (p.run->sprite >= 0) {
                // A sprite keeps its own colours; only the text's fading reaches it.
                Color own{1.f, 1.f, 1.f, p.run->color.a};
                if (greyed)
                    own = Greyed(own);
                const float s = p.run->size * map.scale;
                // In a narrowed line the icon shrinks to the width left for it but stays square.
                // Its top stays 0.8 of the full size above the baseline: for s = 20 and w = 16 it
                // is 16 wide and its bottom edge rests on the baseline.
                const float side = std::min(s, w);
                const SDL_FRect icon{x + (w - side) * 0.5f, baseline - s * 0.8f, side, side};
                SpriteIcons::Draw(p.run->sprite == 0 ? SpriteIcon::Coin : SpriteIcon::Disc, icon,
                                  own, batch);
            } else if (TextCache::Glyphs* g = text_.Get(*p.text, p.pixels, p.run->bold)) {
                // The text does not go through the batch, so the shapes gathered so far must go
                // out first; otherwise those meant to lie beneath it would be painted over it
                // later.
                Flush(batch, target);
                const TextCache::Metrics m = text_.FontMetrics(p.pixels, p.run->bold);
                // Glyphs sit on whole pixels: a texture drawn at its own size half a pixel off
                // is resampled, and a GPU renderer then loses thin strokes ("SPLLD" for "SPEED").
                SDL_FRect dst{std::round(x), std::round(baseline - static_cast<float>(m.ascent)),
                              static_cast<float>(g->width) * squeeze,
                              static_cast<float>(g->height)};
                // A narrowed text is scaled once and kept, not scaled again every frame.
                if (squeeze != 1.f) {
                    // The width is taken from the narrowed texture, so it equals the glyphs' own
                    // width again and DrawOutline can use the kept rim. If there is no narrowed
                    // copy, the original is scaled into dst.
                    if (TextCache::Glyphs* narrowed = text_.NarrowedTo(*g, dst.w)) {
                        g = narrowed;
                        dst.w = static_cast<float>(g->width);
                    }
                }
                DrawText(*g, dst, p.pixels, color, batch, target);
            }
            // Advances even when no glyphs were to be had, so the pieces after it keep their
            // places.
            x += w;
        }
        i = j;
    }
}

// Measuring, it only folds the text into the current element's digest and records its reach.
// Painting, it first tries to paste last frame's pixels, and draws the outline and then the glyphs
// only if that fails.
void InterfaceRenderer::DrawText(TextCache::Glyphs& g, const SDL_FRect& dst, int pixels,
                                 const Color& color, GeometryBatch& batch, SDL_Renderer* target) {
    // Light texts alone get the rim: white, at 1, has it, while a middle grey of 0.5 does not.
    const bool outlined = Luminance(color) > 0.55f && color.a > 0.f;
    const float size = static_cast<float>(pixels);
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    // Holds everything the text's pixels depend on in this method, so whatever new affects them
    // must be added here. Floats go in by their bits, for an exact comparison. Alpha stands in it
    // twice because the outline's alpha is worked out from the float, not from the rounded byte.
    const TextStamps::Key key{static_cast<uint32_t>(g.serial),
                              static_cast<uint32_t>(g.serial >> 32),
                              bits(dst.x),
                              bits(dst.y),
                              bits(dst.w),
                              bits(dst.h),
                              bits(size),
                              bits(color.a),
                              static_cast<uint32_t>(ColorByte(color.r)) |
                                  static_cast<uint32_t>(ColorByte(color.g)) << 8 |
                                  static_cast<uint32_t>(ColorByte(color.b)) << 16 |
                                  static_cast<uint32_t>(ColorByte(color.a)) << 24,
                              outlined ? 1u : 0u};
    // The rim and the drop reach past the text by a few pixels.
    const int margin = static_cast<int>(std::ceil(RimPixels(size) + DropPixels(size))) + 2;
    // The edges are rounded outwards before the margin is added. At 20 pixels the rim is 1 and the
    // drop 1.4, which gives a margin of 3 + 2 = 5, so a text from x = 10 to 60 reaches from 5 to
    // 65.
    const int x0 = static_cast<int>(std::floor(dst.x)) - margin;
    const int y0 = static_cast<int>(std::floor(dst.y)) - margin;
    const int x1 = static_cast<int>(std::ceil(dst.x + dst.w)) + margin;
    const int y1 = static_cast<int>(std::ceil(dst.y + dst.h)) + margin;
    const SDL_Rect reach{x0, y0, x1 - x0, y1 - y0};
    // Comes before anything that touches the target: measuring must leave the picture as it is.
    if (pass_ == Pass::Measure) {
        for (uint32_t word : key)
            current_.digest = DigestWord(current_.digest, word);
        current_.reach = Union(current_.reach, reach);
        textReaches_.push_back(reach);
        return;
    }
    // The region holds a text wholly or not at all (MarkChanges widened it so).
    if (pass_ == Pass::DrawMarked && !region_->Touches(reach))
        return;
    // Drawn just so over the same pixels as last frame, the text comes out as it did then.
    SDL_Surface* surface = batch.WritableSurface(target);
    if (surface) {
        // SDL may still hold queued drawing commands. They must land in the surface before its
        // pixels are used directly.
        SDL_RenderFlush(target);
        if (stamps_.Paste(surface, key, reach))
            return;
    }
    if (outlined)
        DrawOutline(g, dst, size, color.a, target);
    // Set for every text, because the texture keeps its modulation between draws and DrawOutline
    // may just have turned it black.
    SDL_SetTextureColorMod(g.texture, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b));
    SDL_SetTextureAlphaMod(g.texture, ColorByte(color.a));
    SDL_RenderCopyF(target, g.texture, nullptr, &dst);
    if (surface) {
        // The glyphs must be in the surface before it is read. Keep is given no key or reach, so
        // it has to follow the Paste that was given them, with no other text in between.
        SDL_RenderFlush(target);
        stamps_.Keep(surface);
    }
}

// A dark rim all round and a drop below keep light text readable on every ground, pale or dark.
void InterfaceRenderer::DrawOutline(TextCache::Glyphs& g, const SDL_FRect& dst, float pixels,
                                    float alpha, SDL_Renderer* target) {
    const float rim = RimPixels(pixels);
    const float drop = DropPixels(pixels);
    // Four copies make the rim and the fifth the drop, a little to the right. At 40 pixels the rim
    // is 2 and the drop 2.8, so the fifth copy lies at (1.4, 2.8). The count passed to RimOf must
    // match this list.
    const float offsets[][2] = {
        {-rim, 0.f}, {rim, 0.f}, {0.f, -rim}, {0.f, rim}, {drop * 0.5f, drop}};
    const uint8_t shadow = ColorByte(alpha * kShadowAlpha);
    // Drawn once into a texture kept with the text, unless the line is narrowed to fit.
    if (dst.w == static_cast<float>(g.width)) {
        if (const TextCache::Rim* kept = text_.RimOf(g, offsets, 5, shadow)) {
            // The kept picture is larger than the glyphs; left and top tell how far it starts
            // before them.
            const SDL_FRect at{dst.x - static_cast<float>(kept->left),
                               dst.y - static_cast<float>(kept->top),
                               static_cast<float>(kept->width), static_cast<float>(kept->height)};
            SDL_RenderCopyF(target, kept->texture, nullptr, &at);
            return;
        }
    }
    // Modulating by zero turns the glyphs black while their alpha keeps the shape. This changes
    // the text's own texture, so the caller must set its colour afterwards.
    SDL_SetTextureColorMod(g.texture, 0, 0, 0);
    SDL_SetTextureAlphaMod(g.texture, shadow);
    for (const auto& o : offsets) {
        const SDL_FRect copy{dst.x + o[0], dst.y + o[1], dst.w, dst.h};
        SDL_RenderCopyF(target, g.texture, nullptr, &copy);
    }
}

// The bar is inset by 15 percent of the shorter side. A slider of 100 by 20 has an inset of 3, so
// at a value of 0.5 its bar is 47 wide and 14 high.
void InterfaceRenderer::DrawSlider(const Slider& slider, const SDL_FRect& px,
                                   GeometryBatch& batch) {
    const float inset = std::min(px.w, px.h) * 0.15f;
    batch.Rect(px.x, px.y, px.w, px.h, SDL_Color{0, 0, 0, 90});
    batch.Rect(px.x + inset, px.y + inset, (px.w - 2.f * inset) * slider.normalizedValue(),
               px.h - 2.f * inset, SDL_Color{110, 200, 80, 255});
}

// Places each particle from its age alone. Its direction and speed come from a hash of its number
// in the order of birth, so it keeps to one straight path from frame to frame with nothing stored
// for it.
void InterfaceRenderer::DrawParticles(const ParticleSystem& effect, const Vec2& centre,
                                      const CanvasMapping& map, GeometryBatch& batch) {
    ages_.clear();
    effect.CollectParticleAges(ages_);
    // Keeps the division of age by lifetime below from dividing by zero.
    const float lifetime = std::max(effect.lifetime, 1e-3f);
    const float rate = std::max(effect.emissionRate, 1e-3f);
    const float now = effect.playTime();
    const float speed = effect.startSpeed * kCanvasUnitsPerWorldUnit;
    for (float age : ages_) {
        // The time of birth times the rate stays the same as the particle ages: at rate 10, a time
        // of 5 and an age of 0.5 give 45, and so do 5.1 and 0.6. Rounding absorbs the small float
        // errors that would otherwise make the particle jump.
        const auto birth = static_cast<int64_t>(std::llround((now - age) * rate));
        const uint32_t h = MixHash(static_cast<uint32_t>(birth) * 0x9E3779B1u);
        // The low 16 bits of the hash choose the angle and the next 8 the speed, between half and
        // all of the start speed.
        const float angle = static_cast<float>(h & 0xFFFF) / 65535.f * 2.f * Mathf::PI;
        const float reach = 0.5f + 0.5f * static_cast<float>((h >> 16) & 0xFF) / 255.f;
        const Vec2 p(centre.x + std::cos(angle) * speed * reach * age,
                     centre.y + std::sin(angle) * speed * reach * age);
        const float life = std::clamp(age / lifetime, 0.f, 1.f);
        // Shrinks to 60 percent of the start size over the lifetime, but the square stays at least
        // 2 pixels wide.
        const float half = std::max(1.f, effect.startSize * kCanvasUnitsPerWorldUnit * map.scale *
                                             (1.f - 0.4f * life) * 0.5f);
        Color c = effect.startColor;
        // The square keeps a particle visible for longer: halfway through its life it still has 75
        // percent of its alpha.
        c.a *= 1.f - life * life;
        const GeometryBatch::Point at = map.ToPixels(p);
        batch.Rect(at.x - half, at.y - half, 2.f * half, 2.f * half, ToSdlColor(c));
    }
}

// All passes come through here, so what is measured and what is painted follow the same steps. An
// input that newly affects the drawing must also go into LookOf, or a change in it would go
// unnoticed.
void InterfaceRenderer::DrawElement(GameObject& g, const Rect& area, const CanvasMapping& map,
                                    GeometryBatch& batch, SDL_Renderer* target) {
    const SDL_FRect px = map.ToPixels(area);
    const auto* button = g.GetComponent<Button>();
    // Greys the labels and images that sit on the button's own object; sliders and particles are
    // drawn without it.
    const bool greyed = button && button->enabled() && !button->interactable;
    for (const auto& c : g.components()) {
        if (!c->enabled())
            continue;
        // The drawn classes are final: the exact type tells, cheaper than a searching cast.
        const Component& component = *c;
        const std::type_info& type = typeid(component);
        if (type == typeid(Label)) {
            DrawLabel(static_cast<const Label&>(*c), area, map, greyed, batch, target);
        } else if (type == typeid(Image)) {
            DrawImage(static_cast<const Image&>(*c), px, greyed, batch);
        } else if (type == typeid(Slider)) {
            // A slider with child objects draws nothing itself.
            if (g.transform().childCount() == 0)
                DrawSlider(static_cast<const Slider&>(*c), px, batch);
        } else if (type == typeid(ParticleSystem)) {
            const auto* effect = static_cast<const ParticleSystem*>(c.get());
            if (effect->inInterface && effect->liveParticles() > 0) {
                DrawParticles(*effect, area.center(), map, batch);
            }
        }
    }
}

namespace {

// Compares by bits, so even the smallest change of a value counts as a different look.
uint64_t DigestFloat(uint64_t digest, float f) {
    return DigestWord(digest, std::bit_cast<uint32_t>(f));
}

uint64_t DigestColor(uint64_t digest, const Color& c) {
    return DigestFloat(DigestFloat(DigestFloat(DigestFloat(digest, c.r), c.g), c.b), c.a);
}

// The length goes in first, because the last bytes are padded with zeros: without it a text and
// the same text with a zero byte after it could give one digest. "abcde" gives the words 5, "abcd"
// and "e". The copy by memcpy avoids an unaligned read.
uint64_t DigestText(uint64_t digest, const std::string& text) {
    digest = DigestWord(digest, static_cast<uint32_t>(text.size()));
    size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        uint32_t word;
        std::memcpy(&word, text.data() + i, 4);
        digest = DigestWord(digest, word);
    }
    uint32_t last = 0;
    for (size_t k = 0; i + k < text.size(); ++k)
        last |= static_cast<uint32_t>(static_cast<unsigned char>(text[i + k])) << (8 * k);
    return DigestWord(digest, last);
}

}  // namespace

// Digests what the element would be drawn from, without laying out or drawing it, so that
// MarkChanges can reuse the earlier measurement when nothing differs. No value means that the
// element has to be measured anew.
std::optional<uint64_t> InterfaceRenderer::LookOf(const GameObject& g, const SDL_FRect& px,
                                                  const CanvasMapping& map,
                                                  const GeometryBatch& batch) {
    uint64_t d = 0xCBF29CE484222325ull;
    const SDL_FRect clip = batch.clip();
    for (float f : {px.x, px.y, px.w, px.h, map.viewport.x, map.viewport.y, map.viewport.w,
                    map.viewport.h, map.scale, clip.x, clip.y, clip.w, clip.h}) {
        d = DigestFloat(d, f);
    }
    const auto* button = g.GetComponent<Button>();
    d = DigestWord(d, button && button->enabled() && !button->interactable ? 1u : 0u);
    // Each drawn component in its order (the order it is painted in), with what it is drawn
    // from; the others draw nothing.
    for (const auto& c : g.components()) {
        if (!c->enabled())
            continue;
        const Component& component = *c;
        const std::type_info& type = typeid(component);
        if (type == typeid(Label)) {
            const auto& label = static_cast<const Label&>(component);
            // A number for each kind of component comes before its values, so that equal values in
            // different kinds do not look alike.
            d = DigestWord(d, 1u);
            d = DigestText(d, label.text);
            d = DigestColor(d, label.color);
            d = DigestFloat(DigestFloat(d, label.fontSize), label.sizeTagUnit);
            // The alignment takes the two lowest bits, so its values must stay below 4 to keep
            // clear of the flags at 4, 8 and 16.
            d = DigestWord(d, static_cast<uint32_t>(label.align) | (label.richText ? 4u : 0u) |
                                  (label.wordWrap ? 8u : 0u) | (label.shrinkToFit ? 16u : 0u));
        } else if (type == typeid(Image)) {
            const auto& image = static_cast<const Image&>(component);
            d = DigestWord(d, 2u);
            d = DigestText(d, image.sprite);
            d = DigestColor(d, image.color);
            d = DigestFloat(d, image.fillAmount);
            d = DigestWord(d, static_cast<uint32_t>(image.fillMethod));
        } else if (type == typeid(Slider)) {
            const auto& slider = static_cast<const Slider&>(component);
            d = DigestWord(d, 3u);
            d = DigestWord(d, g.transform().childCount() == 0 ? 1u : 0u);
            d = DigestFloat(d, slider.normalizedValue());
        } else if (type == typeid(ParticleSystem)) {
            const auto& effect = static_cast<const ParticleSystem&>(component);
            // Live particles move with time, which the look does not hold.
            if (effect.inInterface && effect.liveParticles() > 0)
                return std::nullopt;
        }
    }
    return d;
}

// While measuring, the gathered shapes go into the current element's digest and reach, and the
// batch is emptied as a real flush would leave it.
void InterfaceRenderer::Flush(GeometryBatch& batch, SDL_Renderer* target) {
    if (pass_ != Pass::Measure) {
        batch.Flush(target);
        return;
    }
    batch.Digest(&current_.digest, &current_.reach);
    batch.Clear();
}

void InterfaceRenderer::Draw(Engine& engine, const CanvasMapping& map, GeometryBatch& batch,
                             SDL_Renderer* target) {
    labels_ = 0;
    pass_ = Pass::Draw;
    engine.GetSystem<UIEventSystem>().ElementsInDrawOrder(elements_);
    for (GameObject* g : elements_) {
        if (!g || !g->activeInHierarchy())
            continue;
        if (const auto* rect = g->GetComponent<RectTransform>())
            DrawElement(*g, rect->canvasRect(), map, batch, target);
    }
    // Sends out the shapes added after the last text.
    batch.Flush(target);
    layouts_.EndFrame();
    stamps_.EndFrame();
    // A frame drawn whole leaves nothing to compare the next one with.
    lastDrawn_.clear();
}

// Paints nothing and ends no frame in the caches; DrawMarked does that, and works from the lists
// built here.
void InterfaceRenderer::MarkChanges(Engine& engine, const CanvasMapping& map, GeometryBatch& batch,
                                    SDL_Renderer* target, DamageRegion& region) {
    labels_ = 0;
    pass_ = Pass::Measure;
    // The lists of the previous call become the ones to compare with, and their storage is reused.
    // The text reaches must be swapped along with them, since each entry's firstText is an index
    // into the list of its own call.
    drawn_.swap(lastDrawn_);
    drawn_.clear();
    drawnElements_.clear();
    textReaches_.swap(lastTextReaches_);
    textReaches_.clear();
    engine.GetSystem<UIEventSystem>().ElementsInDrawOrder(elements_);
    for (GameObject* g : elements_) {
        if (!g || !g->activeInHierarchy())
            continue;
        const auto* rect = g->GetComponent<RectTransform>();
        if (!rect)
            continue;
        const Rect area = rect->canvasRect();
        const std::optional<uint64_t> look = LookOf(*g, map.ToPixels(area), map, batch);
        const size_t k = drawn_.size();
        // Entries are matched by position, so an element that comes or goes shifts those after it
        // and they are measured anew. The test of `look` itself keeps two elements without a look
        // from passing as equal.
        if (look && k < lastDrawn_.size() && lastDrawn_[k].element == g &&
            lastDrawn_[k].look == look) {
            // Drawn from the same look as last frame: the same shapes and texts.
            current_ = lastDrawn_[k];
            // The copied entry still counts from the old list. If its texts began at 7 there and 5
            // are in the new list so far, it must now begin at 5; the number of texts stays.
            current_.firstText = static_cast<uint32_t>(textReaches_.size());
            textReaches_.insert(
                textReaches_.end(), lastTextReaches_.begin() + lastDrawn_[k].firstText,
                lastTextReaches_.begin() + lastDrawn_[k].firstText + lastDrawn_[k].texts);
        } else {
            current_ = {g,
                        0xCBF29CE484222325ull,
                        {0, 0, 0, 0},
                        look,
                        static_cast<uint32_t>(textReaches_.size()),
                        0};
            DrawElement(*g, area, map, batch, target);
            // Takes in the shapes added after the element's last text; otherwise they would count
            // towards the next element.
            Flush(batch, target);
            current_.texts = static_cast<uint32_t>(textReaches_.size()) - current_.firstText;
        }
        drawn_.push_back(current_);
        // Kept in step with drawn_: the same index means the same element in both.
        drawnElements_.push_back(g);
    }
    pass_ = Pass::Draw;
    // Element by element in draw order: one that differs, or that an element came or went before,
    // is marked where it was and where it is.
    const size_t n = std::max(drawn_.size(), lastDrawn_.size());
    for (size_t k = 0; k < n; ++k) {
        if (k >= drawn_.size()) {
            region.Mark(lastDrawn_[k].reach);
        } else if (k >= lastDrawn_.size()) {
            region.Mark(drawn_[k].reach);
        } else {
            const Drawn &now = drawn_[k], &was = lastDrawn_[k];
            // A moved element needs both places marked: the old one to be cleared of it and the
            // new one to show it. A changed order is caught here too, as other elements then meet
            // at the same index.
            if (now.element != was.element || now.digest != was.digest ||
                !SDL_RectEquals(&now.reach, &was.reach)) {
                region.Mark(now.reach);
                region.Mark(was.reach);
            }
        }
    }
    // A text touched is marked whole; marking it may touch another.
    for (bool grew = true; grew;) {
        grew = false;
        for (const SDL_Rect& r : textReaches_) {
            if (region.Touches(r) && !region.Covers(r)) {
                region.Mark(r);
                grew = true;
            }
        }
    }
}

// The region must be the one MarkChanges has just widened, and the elements must not have changed
// since, because they are found through its lists.
void InterfaceRenderer::DrawMarked(const CanvasMapping& map, GeometryBatch& batch,
                                   SDL_Renderer* target, const DamageRegion& region) {
    labels_ = 0;
    pass_ = Pass::DrawMarked;
    // Borrowed for DrawText during this call only, and reset below so that no pointer to the
    // caller's region is left behind.
    region_ = &region;
    for (size_t k = 0; k < drawn_.size(); ++k) {
        if (!region.Touches(drawn_[k].reach))
            continue;
        GameObject& g = *drawnElements_[k];
        // The RectTransform is there because MarkChanges lists only elements that have one.
        DrawElement(g, g.GetComponent<RectTransform>()->canvasRect(), map, batch, target);
    }
    batch.Flush(target);
    pass_ = Pass::Draw;
    region_ = nullptr;
    layouts_.EndFrame();
    stamps_.EndFrame();
}

}  // namespace ac
