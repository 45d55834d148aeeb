// A text narrowed to a short line, kept scaled in a texture, gives the pixels the text drawn
// narrowed gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/TextCache.h"

namespace ac {
namespace {

// Draws the same word either squeezed while it is copied or from the texture narrowed beforehand.
// An empty result means the text could not be made; were both empty, their sizes would agree, but
// the count of lit pixels would stay 0 and fail the test.
std::vector<uint8_t> Draw(bool kept, float share, SDL_Color tint) {
    SdlOffscreen target(300, 80);
    SDL_Renderer* r = target.renderer();
    SDL_SetRenderDrawColor(r, 90, 90, 90, 255);
    SDL_RenderClear(r);
    TextCache text(r);
    TextCache::Glyphs* g = text.Get("STRENGTH", 30, false);
    if (!g)
        return {};
    SDL_FRect dst{20.f, 20.f, float(g->width) * share, float(g->height)};
    if (kept) {
        TextCache::Glyphs* narrowed = text.NarrowedTo(*g, dst.w);
        EXPECT_NE(narrowed, nullptr);
        if (!narrowed)
            return {};
        EXPECT_EQ(text.NarrowedTo(*g, dst.w), narrowed) << "made once, then kept";
        EXPECT_LT(narrowed->width, g->width);
        g = narrowed;
        // The target takes the narrowed texture's own width, so the copy is one to one and isn't
        // scaled a second time.
        dst.w = float(g->width);
    }
    // The tint is set on whichever texture is drawn, after the narrowing, so one kept texture has
    // to serve every tint.
    SDL_SetTextureColorMod(g->texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(g->texture, tint.a);
    SDL_RenderCopyF(r, g->texture, nullptr, &dst);
    return target.ReadRgba();
}

TEST(NarrowedTextTest, TheKeptNarrowedTextGivesThePixelsOfTheTextDrawnNarrowed) {
    if (TextCache::FindFont(false).empty())
        GTEST_SKIP() << "DejaVu Sans is not installed";
    for (const float share : {0.92f, 0.75f, 0.5f}) {
        for (const SDL_Color tint : {SDL_Color{255, 255, 255, 255}, SDL_Color{250, 200, 40, 160}}) {
            SCOPED_TRACE(share);
            const std::vector<uint8_t> kept = Draw(true, share, tint);
            const std::vector<uint8_t> scaled = Draw(false, share, tint);
            ASSERT_EQ(kept.size(), scaled.size());
            int lit = 0, differing = 0;
            for (size_t i = 0; i < kept.size(); i += 4) {
                // The background's red is 90, so only pixels brightened by the text pass 150. This
                // guards against two blank pictures being found equal.
                lit += scaled[i] > 150;
                differing += kept[i] != scaled[i] || kept[i + 1] != scaled[i + 1] ||
                             kept[i + 2] != scaled[i + 2];
            }
            EXPECT_GT(lit, 100) << "the text shows";
            EXPECT_EQ(differing, 0);
        }
    }
}

}  // namespace
}  // namespace ac
