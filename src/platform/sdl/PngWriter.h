#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ac {

// Writes 8-bit RGBA images as PNG files without any compression library. The image data is
// packed with a small LZ77 coder into one deflate block of fixed Huffman codes (screenshots of
// flat-shaded scenes shrink well with it), or kept in stored blocks when asked.
class PngWriter {
public:
    enum class Packing { Compressed, Stored };

    // rgba: height rows of width pixels, 4 bytes each (R, G, B, A), `stride` bytes apart.
    static std::vector<uint8_t> Encode(int width, int height, const uint8_t* rgba, size_t stride,
                                       Packing packing = Packing::Compressed);
    // Encodes and writes the file; on failure returns false and says why in `error`.
    static bool Write(const std::filesystem::path& file, int width, int height, const uint8_t* rgba,
                      size_t stride, std::string* error = nullptr,
                      Packing packing = Packing::Compressed);

    // The checksums the format uses, exposed for tests.
    static uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
    static uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler = 1);
};

}  // namespace ac
