// A text's dark rim kept in a texture darkens the screen as its copies drawn one by one do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/TextCache.h"

namespace ac {
namespace {

// Renders only the rim, without the text itself, on a fresh opaque background: as one kept
// texture, or as five black copies of the glyphs. Missing glyphs or a missing rim give an empty
// result; if both variants came back empty, their sizes would match, and the count of darkened
// pixels is what fails the test.
std::vector<uint8_t> Draw(bool kept, uint8_t alpha) {
    SdlOffscreen target(200, 80);
    SDL_Renderer* r = target.renderer();
    SDL_SetRenderDrawColor(r, 200, 170, 90, 255);
    SDL_RenderClear(r);
    TextCache text(r);
    TextCache::Glyphs* g = text.Get("Lv. 50", 32, true);
    if (!g)
        return {};
    const float offsets[][2] = {{-2.f, 0.f}, {2.f, 0.f}, {0.f, -2.f}, {0.f, 2.f}, {1.1f, 2.2f}};
    const SDL_FRect at{20.f, 20.f, float(g->width), float(g->height)};
    if (kept) {
        const TextCache::Rim* rim = text.RimOf(*g, offsets, 5, alpha);
        EXPECT_NE(rim, nullptr);
        if (!rim)
            return {};
        EXPECT_EQ(text.RimOf(*g, offsets, 5, alpha), rim) << "made once, then kept";
        // The rim reaches beyond the glyphs, so its texture starts left and top pixels before
        // them; subtracting both lines it up with copies placed around (20, 20).
        const SDL_FRect dst{at.x - float(rim->left), at.y - float(rim->top), float(rim->width),
                            float(rim->height)};
        SDL_RenderCopyF(r, rim->texture, nullptr, &dst);
    } else {
        SDL_SetTextureColorMod(g->texture, 0, 0, 0);
        SDL_SetTextureAlphaMod(g->texture, alpha);
        for (const auto& o : offsets) {
            const SDL_FRect copy{at.x + o[0], at.y + o[1], at.w, at.h};
            SDL_RenderCopyF(r, g->texture, nullptr, &copy);
        }
    }
    return target.ReadRgba();
}

TEST(TextRimTest, TheKeptRimDarkensAsTheCopiesDoOneByOne) {
    if (TextCache::FindFont(true).empty())
        GTEST_SKIP() << "DejaVu Sans is not installed";
    for (uint8_t alpha : {uint8_t(128), uint8_t(255), uint8_t(40)}) {
        SCOPED_TRACE(int(alpha));
        const std::vector<uint8_t> kept = Draw(true, alpha), copies = Draw(false, alpha);
        ASSERT_EQ(kept.size(), copies.size());
        int darkened = 0, worst = 0;
        for (size_t i = 0; i < kept.size(); i += 4) {
            // Red starts at 200, so below 190 means visibly darkened. Even the faintest alpha
            // passes: one full copy at 40 leaves about 200 * 215 / 255 = 169.
            darkened += copies[i] < 190;
            for (size_t k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(int(kept[i + k]) - int(copies[i + k])));
        }
        EXPECT_GT(darkened, 100) << "the rim shows";
        EXPECT_LE(worst, 5) << "no more than the rounding of five 8-bit blends apart";
    }
}

}  // namespace
}  // namespace ac
