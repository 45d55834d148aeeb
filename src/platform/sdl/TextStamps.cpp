/*
 * Replays a text's pixels from the last frame when nothing about it or its background changed.
 * Paste and Keep walk one list of stamps in drawing order, and EndFrame rewinds it. When a text is
 * added early in the frame, the later ones meet the wrong stamps, are drawn once and match again
 * the next frame.
 */
#include "platform/sdl/TextStamps.h"

#include <cstring>

namespace ac {

namespace {

uint32_t* Row(const SDL_Surface* surface, int x, int y) {
    // The pitch counts bytes and may exceed the visible row, so y is applied in bytes and x
    // afterwards in pixels.
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                       static_cast<ptrdiff_t>(y) * surface->pitch) +
           x;
}

}  // namespace

void TextStamps::CopyOut(const SDL_Surface* surface, const SDL_Rect& area,
                         std::vector<uint32_t>& to) {
    const size_t w = static_cast<size_t>(area.w);
    to.resize(w * static_cast<size_t>(area.h));
    for (int y = 0; y < area.h; ++y)
        std::memcpy(to.data() + static_cast<size_t>(y) * w, Row(surface, area.x, area.y + y),
                    w * sizeof(uint32_t));
}

bool TextStamps::Equal(const SDL_Surface* surface, const SDL_Rect& area,
                       const std::vector<uint32_t>& pixels) {
    const size_t w = static_cast<size_t>(area.w);
    for (int y = 0; y < area.h; ++y) {
        if (std::memcmp(pixels.data() + static_cast<size_t>(y) * w,
                        Row(surface, area.x, area.y + y), w * sizeof(uint32_t)) != 0) {
            return false;
        }
    }
    return true;
}

bool TextStamps::Paste(SDL_Surface* surface, const Key& key, const SDL_Rect& reach) {
    pending_ = false;
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    SDL_Rect area;
    // Returning here leaves pending_ false and next_ unmoved, so the Keep that follows does
    // nothing and the text takes no stamp.
    if (surface->format->BytesPerPixel != 4 || !SDL_IntersectRect(&reach, &whole, &area))
        return false;
    if (next_ == stamps_.size())
        stamps_.emplace_back();
    Stamp& s = stamps_[next_];
    // The areas are compared before Equal runs, because `below` holds just enough pixels for the
    // stored area.
    if (s.valid && s.key == key && SDL_RectEquals(&s.area, &area) &&
        Equal(surface, area, s.below)) {
        const size_t w = static_cast<size_t>(area.w);
        for (int y = 0; y < area.h; ++y) {
            std::memcpy(Row(surface, area.x, area.y + y),
                        s.drawn.data() + static_cast<size_t>(y) * w, w * sizeof(uint32_t));
        }
        ++next_;
        return true;
    }
    // Invalid until Keep fills `drawn`. If Keep never comes, next_ stays put and the next text
    // reuses this stamp.
    s.valid = false;
    s.key = key;
    s.area = area;
    CopyOut(surface, area, s.below);
    pending_ = true;
    return false;
}

void TextStamps::Keep(SDL_Surface* surface) {
    if (!pending_)
        return;
    pending_ = false;
    Stamp& s = stamps_[next_++];
    CopyOut(surface, s.area, s.drawn);
    s.valid = true;
}

}  // namespace ac
