#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ac {

// The interface's texts as they last came out on the screen. A text with its dark rim costs two
// or more blended copies every frame, and most frames draw it just as the frame before, in the
// same place over the same pixels: it then comes out as it did, so those pixels are pasted
// instead. InterfaceRenderer asks before drawing each text (Paste) and, when it had to draw it,
// hands over what came out (Keep); texts are told apart by their order in the frame and a key
// that names everything their pixels are made from. Only for a surface written directly (SDL's
// software renderer), with SDL's queue of draws run before each call.
class TextStamps {
public:
    // Everything the text's pixels are made from besides what lies below: its glyphs, place,
    // size, colour, rim. Equal keys over equal pixels draw equal pixels.
    using Key = std::array<uint32_t, 10>;

    // Before the text is drawn: true when it was drawn just so over the same pixels last frame,
    // and its pixels then are pasted. `reach` holds every pixel drawing it may change.
    bool Paste(SDL_Surface* surface, const Key& key, const SDL_Rect& reach);
    // After the text was drawn instead (Paste said false): keeps what it drew for the next frame.
    void Keep(SDL_Surface* surface);
    // The next frame's texts start over at the first.
    void EndFrame() { next_ = 0; }

private:
    struct Stamp {
        Key key{};
        SDL_Rect area{0, 0, 0, 0};
        std::vector<uint32_t> below, drawn;  // the area's pixels row by row, before and after
        bool valid = false;
    };
    static void CopyOut(const SDL_Surface* surface, const SDL_Rect& area,
                        std::vector<uint32_t>& to);
    static bool Equal(const SDL_Surface* surface, const SDL_Rect& area,
                      const std::vector<uint32_t>& pixels);

    std::vector<Stamp> stamps_;
    size_t next_ = 0;
    bool pending_ = false;  // Paste said no: the stamp waits for Keep
};

}  // namespace ac
