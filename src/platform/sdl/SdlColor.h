#pragma once

#include <SDL.h>

#include <algorithm>

#include "platform/Color.h"

namespace ac {

inline Uint8 ColorByte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

// The colour with its red, green and blue scaled by `shade` (clamped at full).
inline SDL_Color ToSdlColor(const Color& c, float shade = 1.f) {
    return SDL_Color{ColorByte(c.r * shade), ColorByte(c.g * shade), ColorByte(c.b * shade),
                     ColorByte(c.a)};
}

inline Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace ac
