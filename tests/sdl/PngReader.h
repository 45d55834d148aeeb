#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ac::sdltest {

// A reader of the PNG files the game writes (8-bit RGBA, stored or fixed-Huffman deflate), with
// its own checksums and inflater, so that tests check the writer against an independent decoder.
struct DecodedPng {
    int width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    std::vector<uint8_t> rgba;  // rows top first
    std::string error;          // empty when the file decoded cleanly
    bool ok() const { return error.empty(); }
    const uint8_t* Pixel(int x, int y) const {
        return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
    }
};

DecodedPng DecodePng(const std::vector<uint8_t>& file);
DecodedPng ReadPng(const std::filesystem::path& file);

}  // namespace ac::sdltest
