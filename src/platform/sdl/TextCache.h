#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace ac {

// Text drawn with DejaVu Sans (regular and bold) through SDL_ttf. Each distinct piece of text is
// rendered once, white, into a texture that is tinted when drawn and dropped after it has gone
// unused for a while. Without the font files nothing is drawn and `available` is false.
class TextCache {
public:
    // The dark rim of a text: its glyphs in black at a few offsets, blended over each other.
    struct Rim {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int left = 0, top = 0;  // how far it reaches left of and above the text's own corner
        uint8_t alpha = 0;
        float offsets[8][2] = {};
        int count = 0;
    };
    struct Glyphs {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        // Tells these glyphs from any made before, even at the same address: a kept picture of
        // them (TextStamps) is theirs only while the serial is.
        uint64_t serial = 0;
        Rim rim;  // made when first asked for
        // The text narrowed to a line too short for it, made when first asked for.
        std::shared_ptr<Glyphs> narrowed;
        float narrowedTo = 0.f;
    };
    struct Metrics {
        int ascent = 0, descent = 0;  // pixels above and below the baseline
    };

    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool available() const { return !regularPath_.empty(); }
    const std::string& fontPath() const { return regularPath_; }
    // Null when there is no font or nothing to draw.
    Glyphs* Get(const std::string& text, int pixelSize, bool bold);
    // The text's rim for these offsets (at most 8, in pixels) and this opacity of each copy, kept
    // with the text: drawn at the text's corner less (left, top), it darkens what lies below as
    // the copies drawn one by one would. Null where the renderer cannot draw into a texture.
    const Rim* RimOf(Glyphs& glyphs, const float (*offsets)[2], int count, uint8_t alpha);
    // The text's glyphs squeezed to `width` pixels (less than their own), kept with the text: drawn
    // at their own size they give the pixels the text drawn narrowed would, without scaling it
    // again each frame. Null where the renderer cannot draw into a texture.
    Glyphs* NarrowedTo(Glyphs& glyphs, float width);
    Metrics FontMetrics(int pixelSize, bool bold);
    // The advance of the text in pixels (blanks included), 0 without a font.
    int Width(const std::string& text, int pixelSize, bool bold);
    // Forgets textures that went unused for the last few frames.
    void EndFrame();
    size_t cachedCount() const { return entries_.size(); }

    // The first DejaVu Sans file found in the usual font folders, or empty.
    static std::string FindFont(bool bold);

private:
    struct Entry {
        Glyphs glyphs;
        uint64_t lastUsed = 0;
    };
    TTF_Font* Font(int pixelSize, bool bold);

    SDL_Renderer* renderer_;
    std::string regularPath_, boldPath_;
    bool ttfStarted_ = false;
    std::map<int, TTF_Font*> fonts_;  // by pixel size, negative for bold
    std::unordered_map<std::string, Entry> entries_;
    std::string key_;  // the look-up key of Get
    uint64_t frame_ = 0;
    uint64_t serials_ = 0;
};

}  // namespace ac
