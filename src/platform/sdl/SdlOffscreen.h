#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ac {

// An image in memory with SDL's software renderer drawing into it: screenshots and tests see
// exactly what a window would show, without a display.
class SdlOffscreen {
public:
    SdlOffscreen(int width, int height);
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    // False when SDL could not make the surface or its renderer (error() says why).
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // The image the renderer draws into.
    SDL_Surface* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The colour at a pixel (origin top-left); transparent black outside the image.
    SDL_Color PixelAt(int x, int y) const;
    // Rows top first, four bytes a pixel: R, G, B, A.
    std::vector<uint8_t> ReadRgba() const;
    bool SavePng(const std::filesystem::path& file, std::string* error = nullptr) const;

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
};

}  // namespace ac
