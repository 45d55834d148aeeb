/*
 * Turns text into textures and keeps them from frame to frame. Get builds a key from weight, size
 * and text, renders the glyphs white on the first request and returns the kept entry afterwards;
 * RimOf and NarrowedTo derive further textures from that entry and store them inside it. Those two
 * draw into textures through the shared renderer, putting the previous render target back when
 * done. EndFrame, called once a frame, advances the clock by which unused entries are dropped, so
 * pointers handed out earlier should not be kept across it.
 */
#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace ac {

namespace {

// Sizes outside this range are clamped, not refused: a request for 1000 uses the font and the
// entry of size 400.
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 400;
constexpr uint64_t kKeepFrames = 120;

}  // namespace

// Tries the folders in order and returns the first match, so the order of the list decides when
// the font is installed twice. The error_code overload makes an unreadable folder count as "not
// there" instead of throwing.
std::string TextCache::FindFont(bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
          "/usr/local/share/fonts", "/usr/share/fonts/truetype"}) {
        std::error_code ec;
        const std::filesystem::path p = std::filesystem::path(dir) / file;
        if (std::filesystem::is_regular_file(p, ec))
            return p.string();
    }
    return {};
}

// When TTF_Init fails both paths stay empty, which makes available() false and Font return null. A
// missing bold file falls back to the regular one, so bold text still shows, in the regular
// weight.
TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_Init() != 0)
        return;
    ttfStarted_ = true;
    regularPath_ = FindFont(false);
    boldPath_ = FindFont(true);
    if (boldPath_.empty())
        boldPath_ = regularPath_;
}

namespace {

// Glyphs holds raw texture pointers, so dropping a Glyphs or its shared_ptr frees no texture: this
// has to run first. It recurses because a narrowed copy is itself a Glyphs and may have a rim of
// its own. The final reset leaves null pointers, so a second call does nothing.
void DestroyTextures(TextCache::Glyphs& g) {
    if (g.texture)
        SDL_DestroyTexture(g.texture);
    if (g.rim.texture)
        SDL_DestroyTexture(g.rim.texture);
    if (g.narrowed)
        DestroyTextures(*g.narrowed);
    g = TextCache::Glyphs{};
}

}  // namespace

// Textures belong to the renderer, so the cache has to be destroyed before it. Fonts are closed
// before TTF_Quit, which is called only if TTF_Init succeeded.
TextCache::~TextCache() {
    for (auto& [key, e] : entries_)
        DestroyTextures(e.glyphs);
    for (auto& [key, f] : fonts_)
        TTF_CloseFont(f);
    if (ttfStarted_)
        TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    if (!available())
        return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    // One map serves both weights: bold 24 is stored under -24, regular 24 under 24. Clamping
    // keeps the size above zero, so the two can't meet.
    const int key = bold ? -pixelSize : pixelSize;
    auto it = fonts_.find(key);
    if (it != fonts_.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    // A failed open is stored as null too, so the file is not tried again for that size and
    // weight.
    fonts_[key] = font;
    return font;
}

TextCache::Metrics TextCache::FontMetrics(int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold);
    if (!font)
        return {};
    // SDL_ttf gives the descent as a negative number: -6 becomes 6 pixels below the baseline.
    return {TTF_FontAscent(font), -TTF_FontDescent(font)};
}

int TextCache::Width(const std::string& text, int pixelSize, bool bold) {
    TTF_Font* font = text.empty() ? nullptr : Font(pixelSize, bold);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

TextCache::Glyphs* TextCache::Get(const std::string& text, int pixelSize, bool bold) {
    if (text.empty())
        return nullptr;
    // Clamped before the key is built, so that all sizes sharing a font size also share one entry.
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    // The key is built in storage kept from call to call: a text drawn every frame costs no
    // allocation to look up.
    std::string& key = key_;
    key.clear();
    // Bold "Go" at 24 gives "b24", the separator, then "Go". Without the separator, "0a" at size 4
    // and "a" at size 40 would both read "r40a".
    key.append(bold ? "b" : "r").append(std::to_string(pixelSize)).push_back('\x1f');
    key.append(text);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        TTF_Font* font = Font(pixelSize, bold);
        if (!font)
            return nullptr;
        Entry e;
        if (SDL_Surface* s =
                TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            e.glyphs.texture = SDL_CreateTextureFromSurface(renderer_, s);
            e.glyphs.width = s->w;
            e.glyphs.height = s->h;
            e.glyphs.serial = ++serials_;
            SDL_FreeSurface(s);
        }
        if (e.glyphs.texture) {
            SDL_SetTextureBlendMode(e.glyphs.texture, SDL_BLENDMODE_BLEND);
            // A narrowed line is scaled: sampled smoothly, no stroke of a letter drops out.
            SDL_SetTextureScaleMode(e.glyphs.texture, SDL_ScaleModeLinear);
        }
        // Stored even when rendering failed: the null texture then answers later calls without a
        // new attempt, until the entry goes unused long enough to be dropped. Growth of the map
        // does not move its elements, so returned pointers hold until the entry is erased.
        it = entries_.emplace(key, e).first;
    }
    it->second.lastUsed = frame_;
    return it->second.glyphs.texture ? &it->second.glyphs : nullptr;
}

// Keeps one narrowed copy per text, for the last width asked. Another width refills the same
// Glyphs object, so a pointer returned earlier then shows the new width; its serial tells the
// difference.
TextCache::Glyphs* TextCache::NarrowedTo(Glyphs& g, float width) {
    if (g.narrowed && g.narrowedTo == width)
        return g.narrowed->texture ? g.narrowed.get() : nullptr;
    if (g.narrowed)
        DestroyTextures(*g.narrowed);
    else
        g.narrowed = std::make_shared<Glyphs>();
    g.narrowedTo = width;
    Glyphs& n = *g.narrowed;
    // A column to spare: the scaled copy covers the whole pixels SDL gives the narrowed width, the
    // rest stays clear.
    n.width = static_cast<int>(std::ceil(width)) + 1;
    n.height = g.height;
    n.serial = ++serials_;
    n.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  n.width, n.height);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (!n.texture || SDL_SetRenderTarget(renderer_, n.texture) != 0) {
        // The emptied copy stays with narrowedTo set, so the same width returns null at once next
        // time instead of trying again.
        DestroyTextures(n);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The glyphs scaled as they are, white and untinted: the tint and the blending come when the
    // narrowed copy is drawn, as they come after the scaling when the text is drawn narrowed.
    SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(g.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(g.texture, 255);
    const SDL_FRect to{0.f, 0.f, width, static_cast<float>(g.height)};
    SDL_RenderCopyF(renderer_, g.texture, nullptr, &to);
    SDL_SetRenderTarget(renderer_, previous);
    // Blending was off so that the copy carried the glyphs' alpha over unchanged. It must be back
    // on here, since RimOf and normal drawing rely on it.
    SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(n.texture, SDL_BLENDMODE_BLEND);
    return &n;
}

// The rim lives inside `g` and is rebuilt in place when offsets, count or alpha differ, so the
// returned pointer is good only until such a call or the entry's removal.
const TextCache::Rim* TextCache::RimOf(Glyphs& g, const float (*offsets)[2], int count,
                                       uint8_t alpha) {
    count = std::min(count, 8);
    Rim& rim = g.rim;
    bool same = rim.texture && rim.alpha == alpha && rim.count == count;
    for (int i = 0; same && i < count; ++i)
        same = rim.offsets[i][0] == offsets[i][0] && rim.offsets[i][1] == offsets[i][1];
    if (same)
        return &rim;
    if (rim.texture)
        SDL_DestroyTexture(rim.texture);
    rim = Rim{};
    // The bounds start at zero, so the text's own rectangle is always inside, even when every
    // offset points the same way.
    float lo[2] = {0.f, 0.f}, hi[2] = {0.f, 0.f};
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 2; ++k) {
            lo[k] = std::min(lo[k], offsets[i][k]);
            hi[k] = std::max(hi[k], offsets[i][k]);
        }
    }
    // Whole pixels of margin, so that the copies keep the places they have on the screen.
    rim.left = static_cast<int>(std::ceil(-lo[0]));
    rim.top = static_cast<int>(std::ceil(-lo[1]));
    // For a text 40 wide with offsets from -1.5 to 1.5, left is 2 and the width 40 + 2 + 2 + 1 =
    // 45; the copies then span 0.5 to 43.5.
    rim.width = g.width + rim.left + static_cast<int>(std::ceil(hi[0])) + 1;
    rim.height = g.height + rim.top + static_cast<int>(std::ceil(hi[1])) + 1;
    rim.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    rim.width, rim.height);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (!rim.texture || SDL_SetRenderTarget(renderer_, rim.texture) != 0) {
        if (rim.texture)
            SDL_DestroyTexture(rim.texture);
        // With no texture left, the comparison at the top fails, so the next call tries again.
        rim = Rim{};
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Black copies blended into a clear texture add up their cover the way they darken the
    // screen one after another: what shows through is the product of what each lets through.
    SDL_SetTextureColorMod(g.texture, 0, 0, 0);
    // Both mods stay on the text's texture after the return, so the text's own tint has to be set
    // after this call, not before.
    SDL_SetTextureAlphaMod(g.texture, alpha);
    // Two copies at half opacity over the same pixel give an alpha of 0.5, then 0.75, letting a
    // quarter of the background through.
    for (int i = 0; i < count; ++i) {
        const SDL_FRect copy{static_cast<float>(rim.left) + offsets[i][0],
                             static_cast<float>(rim.top) + offsets[i][1],
                             static_cast<float>(g.width), static_cast<float>(g.height)};
        SDL_RenderCopyF(renderer_, g.texture, nullptr, &copy);
        rim.offsets[i][0] = offsets[i][0];
        rim.offsets[i][1] = offsets[i][1];
    }
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(rim.texture, SDL_BLENDMODE_BLEND);
    rim.alpha = alpha;
    rim.count = count;
    return &rim;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used in frame 0 survives while frame_ is at most 120 and goes when it
        // reaches 121.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            DestroyTextures(it->second.glyphs);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace ac
