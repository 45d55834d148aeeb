/*
 * Owns a memory surface and the software renderer that draws into it, and reads the pixels back
 * singly, as a packed RGBA copy or as a PNG file.
 */
#include "platform/sdl/SdlOffscreen.h"

#include "platform/sdl/PngWriter.h"

namespace ac {

SdlOffscreen::SdlOffscreen(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        // Leaving here keeps renderer_ null, which is how ok() reports the failure.
        error_ = SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_)
        error_ = SDL_GetError();
}

SdlOffscreen::~SdlOffscreen() {
    // The renderer goes first because it draws into the surface.
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

SDL_Color SdlOffscreen::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_)
        return {0, 0, 0, 0};
    // Rows are stepped by pitch, which may exceed width * 4.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    uint32_t v = 0;
    SDL_memcpy(&v, row + x * 4, 4);
    SDL_Color c;
    SDL_GetRGBA(v, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

std::vector<uint8_t> SdlOffscreen::ReadRgba() const {
    std::vector<uint8_t> out(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    if (!surface_)
        return out;
    // RGBA32 names the byte order in memory, so R comes first on any processor.
    SDL_ConvertPixels(width_, height_, surface_->format->format, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_RGBA32, out.data(), width_ * 4);
    // The software renderer leaves alpha as it finds it; a screenshot is opaque.
    for (size_t i = 3; i < out.size(); i += 4)
        out[i] = 255;
    return out;
}

bool SdlOffscreen::SavePng(const std::filesystem::path& file, std::string* error) const {
    const std::vector<uint8_t> rgba = ReadRgba();
    // ReadRgba packs its rows without padding, hence a stride of width * 4.
    return PngWriter::Write(file, width_, height_, rgba.data(), static_cast<size_t>(width_) * 4,
                            error);
}

}  // namespace ac
