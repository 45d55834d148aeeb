/*
 * Encodes made-up images with PngWriter, decodes them with the separate reader in PngReader.h and
 * compares the pixels byte for byte. TestImage supplies tight rows of repeatable pixels for the
 * round trip, while the stride test builds a padded and a tight copy of one picture side by side.
 * The last two tests leave the decoder out: they compare the checksums with fixed numbers and look
 * at the error text of a failed write.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PngReader.h"
#include "platform/sdl/PngWriter.h"

namespace ac {
namespace {

using sdltest::DecodedPng;
using sdltest::DecodePng;

// An image with flat areas (long matches), a gradient (every filter has work) and noise (bytes
// that do not repeat), so both packings and all row filters are exercised.
std::vector<uint8_t> TestImage(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    uint32_t noise = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // The bands come from integer division. With h = 11 the limits are 3 and 7, so rows 0
            // to 2 are flat, 3 to 6 a gradient and 7 to 10 noise. With h = 1 both limits are 0 and
            // the single pixel is noise.
            if (y < h / 3) {
                p[0] = 139, p[1] = 105, p[2] = 66, p[3] = 255;
            } else if (y < 2 * h / 3) {
                p[0] = uint8_t(x * 3), p[1] = uint8_t(y * 5), p[2] = uint8_t(x + y), p[3] = 200;
            } else {
                // The fixed seed and unsigned arithmetic, which wraps modulo 2^32, give the same
                // bytes in each run, so a failure can be repeated. Alpha is noise too, so colours
                // must survive whatever the alpha is.
                noise = noise * 1103515245u + 12345u;
                p[0] = uint8_t(noise >> 24), p[1] = uint8_t(noise >> 16);
                p[2] = uint8_t(noise >> 8), p[3] = uint8_t(noise);
            }
        }
    }
    return px;
}

TEST(PngWriter, DecodesBackToTheSamePixelsWithEitherPacking) {
    struct Case {
        int w, h;
        PngWriter::Packing packing;
    };
    // 300 x 300 x 4 bytes needs several stored blocks of at most 65535 bytes.
    for (const Case c :
         {Case{1, 1, PngWriter::Packing::Stored}, Case{300, 300, PngWriter::Packing::Stored},
          Case{1, 1, PngWriter::Packing::Compressed}, Case{37, 11, PngWriter::Packing::Compressed},
          Case{300, 300, PngWriter::Packing::Compressed}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) +
                     (c.packing == PngWriter::Packing::Stored ? " stored" : " compressed"));
        const std::vector<uint8_t> px = TestImage(c.w, c.h);
        const DecodedPng png =
            DecodePng(PngWriter::Encode(c.w, c.h, px.data(), size_t(c.w) * 4, c.packing));
        // The assertion ends the whole test, not just this case, so the comparisons below read
        // only a decoded image.
        ASSERT_TRUE(png.ok()) << png.error;
        EXPECT_EQ(png.width, c.w);
        EXPECT_EQ(png.height, c.h);
        EXPECT_EQ(png.rgba, px);
    }
}

TEST(PngWriter, HonoursTheRowStrideAndCompressesFlatImages) {
    const int w = 540, h = 960;
    // 540 x 4 + 16 = 2176 bytes a row. The 0xEE filler is none of the picture's values, so a
    // writer that took rows as 2160 bytes would bring it into the decoded pixels.
    const size_t stride = size_t(w) * 4 + 16;  // rows padded, as surfaces often are
    std::vector<uint8_t> padded(stride * h, 0xEE);
    std::vector<uint8_t> tight;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t p[4] = {uint8_t(y < h / 2 ? 139 : 40), 105, 66, 255};
            std::copy(p, p + 4, &padded[stride * size_t(y) + size_t(x) * 4]);
            tight.insert(tight.end(), p, p + 4);
        }
    }
    // No packing is passed, so the default one has to meet the size limit below; the raw pixels
    // alone are 540 x 960 x 4 = 2,073,600 bytes.
    const std::vector<uint8_t> file = PngWriter::Encode(w, h, padded.data(), stride);
    const DecodedPng png = DecodePng(file);
    ASSERT_TRUE(png.ok()) << png.error;
    EXPECT_EQ(png.rgba, tight);
    // Two flat halves of a screenshot-sized image fit in a few kilobytes.
    EXPECT_LT(file.size(), 40000u);
}

TEST(PngWriter, ChecksumsMatchTheirStandardCheckValues) {
    const std::string text = "123456789";
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    EXPECT_EQ(PngWriter::Crc32(p, text.size()), 0xCBF43926u);
    EXPECT_EQ(PngWriter::Adler32(p, text.size()), 0x091E01DEu);
}

TEST(PngWriter, WriteReportsAFolderThatCannotBeWritten) {
    const uint8_t px[4] = {1, 2, 3, 4};
    std::string error;
    // The parent folder must not exist on the test machine: the write has to fail rather than
    // create it.
    const auto missing = std::filesystem::temp_directory_path() / "antcolony-no-such-dir" / "x.png";
    EXPECT_FALSE(PngWriter::Write(missing, 1, 1, px, 4, &error));
    EXPECT_NE(error.find("x.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace ac
