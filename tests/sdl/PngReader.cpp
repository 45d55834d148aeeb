/*
 * Decodes PNG data for the tests, independently of the code that writes it. ReadPng loads a file
 * and passes its bytes to DecodePng, which checks the signature and the chunks' CRCs, joins the
 * compressed data, and runs Inflate and then Unfilter to get RGBA bytes. It takes only 8-bit RGBA
 * images, and only stored and fixed-code blocks. Failures are reported through the error text of
 * the returned DecodedPng, so a caller must look at that before using the pixels.
 */
#include "PngReader.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace ac::sdltest {

namespace {

// Most significant byte first: 00 00 01 00 gives 256. The casts come before the shifts because a
// byte would otherwise be widened to a signed int, which a high byte shifted by 24 can overflow.
// The caller makes sure four bytes are there.
uint32_t BE32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Bit-at-a-time CRC, deliberately unlike the writer's table-driven one.
uint32_t SlowCrc(const uint8_t* data, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        // The bracket is all ones when the lowest bit is set and zero otherwise, so the polynomial
        // is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Hands out bits from the lowest of each byte upwards. Reading past the end gives zeros and sets a
// flag that stays set, so a caller may read several bits and check once. It refers to the data
// without copying it, so the data must outlive the reader.
class BitReader {
public:
    BitReader(const std::vector<uint8_t>& d, size_t start) : d_(d), pos_(start) {}
    int Bit() {
        if (pos_ >= d_.size()) {
            overrun_ = true;
            return 0;
        }
        const int b = (d_[pos_] >> bit_) & 1;
        if (++bit_ == 8) {
            bit_ = 0;
            ++pos_;
        }
        return b;
    }
    // The first bit read becomes the lowest: 1, 1, 0 gives 3. For n = 0 nothing is read and the
    // result is 0, as the codes without extra bits need.
    uint32_t Bits(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= uint32_t(Bit()) << i;
        return v;
    }
    void AlignByte() {
        if (bit_ != 0) {
            bit_ = 0;
            ++pos_;
        }
    }
    size_t pos() const { return pos_; }
    // Moves by whole bytes and checks nothing; the caller has aligned the reader and tested the
    // length.
    void Skip(size_t n) { pos_ += n; }
    bool overrun() const { return overrun_; }

private:
    const std::vector<uint8_t>& d_;
    size_t pos_;
    int bit_ = 0;
    bool overrun_ = false;
};

// Reads one symbol of the fixed literal/length code, most significant bit first.
int FixedLiteral(BitReader& br) {
    // The code grows by a bit until it falls into a range for its length. Seven zero bits give
    // 256, the end of a block; the eight bits 0x91 give 0x61, the letter a; the nine bits 0x190
    // give 144.
    int code = 0;
    for (int len = 1; len <= 9; ++len) {
        code = (code << 1) | br.Bit();
        if (len == 7 && code <= 0x17)
            return 256 + code;
        if (len == 8 && code >= 0x30 && code <= 0xBF)
            return code - 0x30;
        if (len == 8 && code >= 0xC0 && code <= 0xC7)
            return 280 + code - 0xC0;
        if (len == 9 && code >= 0x190)
            return 144 + code - 0x190;
    }
    return -1;
}

bool Inflate(const std::vector<uint8_t>& z, std::vector<uint8_t>& out, std::string& error) {
    static const int lbase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int lext[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const int dbase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                  33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                  1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static const int dext[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    // The low four bits of the first byte name the method, 8 for deflate, and both bytes read as
    // one number must divide by 31: 0x78 0x01 is 30721 = 31 * 991. Six bytes are the two of this
    // header and the four of the checksum.
    if (z.size() < 6 || (z[0] & 0x0F) != 8 || ((z[0] << 8) | z[1]) % 31 != 0) {
        error = "bad zlib header";
        return false;
    }
    BitReader br(z, 2);
    bool last = false;
    while (!last) {
        last = br.Bits(1) != 0;
        const uint32_t type = br.Bits(2);
        if (type == 0) {
            br.AlignByte();
            const size_t p = br.pos();
            if (p + 4 > z.size()) {
                error = "stored block header cut short";
                return false;
            }
            const uint32_t len = z[p] | (uint32_t(z[p + 1]) << 8);
            const uint32_t nlen = z[p + 2] | (uint32_t(z[p + 3]) << 8);
            // The second length is the first with all 16 bits flipped, so 5 goes with 0xFFFA.
            if ((len ^ 0xFFFFu) != nlen || p + 4 + len > z.size()) {
                error = "bad stored block length";
                return false;
            }
            out.insert(out.end(), z.begin() + std::ptrdiff_t(p + 4),
                       z.begin() + std::ptrdiff_t(p + 4 + len));
            br.Skip(4 + len);
        } else if (type == 1) {
            while (true) {
                const int sym = FixedLiteral(br);
                // The overrun must be checked with each symbol, because the zeros given past the
                // end would read as a proper end of block.
                if (sym < 0 || br.overrun()) {
                    error = "bad literal code";
                    return false;
                }
                if (sym < 256) {
                    out.push_back(uint8_t(sym));
                    continue;
                }
                if (sym == 256)
                    break;
                const int li = sym - 257;
                // The fixed code can also yield 286 and 287, which have no entry in the length
                // tables.
                if (li >= 29) {
                    error = "bad length code";
                    return false;
                }
                // Symbol 266 has index 9: base 13 and one extra bit, so a length of 13 or 14.
                const int len = lbase[li] + int(br.Bits(lext[li]));
                int dcode = 0;
                // Distance codes come highest bit first, unlike the extra bits, so Bits(5) would
                // give them reversed.
                for (int i = 0; i < 5; ++i)
                    dcode = (dcode << 1) | br.Bit();
                if (dcode >= 30) {
                    error = "bad distance code";
                    return false;
                }
                const size_t dist = size_t(dbase[dcode]) + br.Bits(dext[dcode]);
                if (dist > out.size()) {
                    error = "distance before the start";
                    return false;
                }
                // Copied byte by byte since the source may overlap what is being written: distance
                // 1 with length 4 repeats the last byte four times.
                for (int i = 0; i < len; ++i)
                    out.push_back(out[out.size() - dist]);
            }
        } else {
            error = "unexpected block type";
            return false;
        }
        if (br.overrun()) {
            error = "data cut short";
            return false;
        }
    }
    // The checksum starts on the next whole byte after the last block.
    br.AlignByte();
    const size_t p = br.pos();
    if (p + 4 > z.size()) {
        error = "missing Adler-32";
        return false;
    }
    // Adler-32 keeps a sum of the bytes, starting at 1, and a sum of those sums. The single byte
    // 97 makes both 98, giving 0x00620062.
    uint32_t a = 1, b = 0;
    for (uint8_t v : out) {
        a = (a + v) % 65521u;
        b = (b + a) % 65521u;
    }
    if (((b << 16) | a) != BE32(&z[p])) {
        error = "Adler-32 mismatch";
        return false;
    }
    return true;
}

bool Unfilter(const std::vector<uint8_t>& raw, DecodedPng& png) {
    const size_t row = size_t(png.width) * 4;
    // Each row has a filter byte before its pixels: 2 by 3 pixels need (8 + 1) * 3 = 27 bytes.
    if (raw.size() != (row + 1) * size_t(png.height)) {
        png.error = "image data has the wrong size";
        return false;
    }
    png.rgba.assign(row * size_t(png.height), 0);
    for (int y = 0; y < png.height; ++y) {
        const uint8_t filter = raw[size_t(y) * (row + 1)];
        const uint8_t* in = &raw[size_t(y) * (row + 1) + 1];
        uint8_t* out = &png.rgba[size_t(y) * row];
        // Points at the row above as already decoded, so rows must be undone from top to bottom.
        const uint8_t* up = y > 0 ? out - row : nullptr;
        for (size_t i = 0; i < row; ++i) {
            // The decoded bytes of the same channel to the left, above, and above left; outside
            // the image they count as 0.
            const int a = i >= 4 ? out[i - 4] : 0;
            const int b = up ? up[i] : 0;
            const int c = (up && i >= 4) ? up[i - 4] : 0;
            int pred = 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    pred = a;
                    break;
                case 2:
                    pred = b;
                    break;
                case 3:
                    pred = (a + b) / 2;
                    break;
                case 4: {
                    // The Paeth rule takes the neighbour nearest to a + b - c, ties going to left,
                    // then above. With a = 10, b = 20, c = 12, p is 18, the distances are 8, 2 and
                    // 6, and b is taken.
                    const int p = a + b - c;
                    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                    break;
                }
                default:
                    png.error = "unknown filter";
                    return false;
            }
            // The sum wraps at 256, as the filters require: 200 + 100 gives 44.
            out[i] = uint8_t(in[i] + pred);
        }
    }
    return true;
}

}  // namespace

DecodedPng DecodePng(const std::vector<uint8_t>& f) {
    DecodedPng png;
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (f.size() < 8 || !std::equal(sig, sig + 8, f.begin())) {
        png.error = "no PNG signature";
        return png;
    }
    std::vector<uint8_t> z;
    bool sawHeader = false, sawEnd = false;
    size_t p = 8;
    // A chunk has at least 12 bytes: length, type and CRC, four each.
    while (p + 12 <= f.size() && !sawEnd) {
        const uint32_t len = BE32(&f[p]);
        if (p + 12 + len > f.size()) {
            png.error = "chunk runs past the end";
            return png;
        }
        const std::string type(f.begin() + std::ptrdiff_t(p + 4),
                               f.begin() + std::ptrdiff_t(p + 8));
        // The CRC covers the type and the data but not the length field.
        if (SlowCrc(&f[p + 4], len + 4) != BE32(&f[p + 8 + len])) {
            png.error = "CRC mismatch in " + type;
            return png;
        }
        const uint8_t* data = &f[p + 8];
        if (type == "IHDR") {
            if (len != 13) {
                png.error = "IHDR has the wrong size";
                return png;
            }
            png.width = int(BE32(data));
            png.height = int(BE32(data + 4));
            png.bitDepth = data[8];
            png.colorType = data[9];
            sawHeader = true;
        } else if (type == "IDAT") {
            // The compressed stream may be split over several IDAT chunks at any byte, so it is
            // joined before inflating. Chunks of other kinds are passed over once their CRC holds.
            z.insert(z.end(), data, data + len);
        } else if (type == "IEND") {
            sawEnd = true;
        }
        p += 12 + len;
    }
    // A file cut off between chunks ends the loop without IEND and is caught here.
    if (!sawHeader || !sawEnd) {
        png.error = "missing IHDR or IEND";
        return png;
    }
    if (png.bitDepth != 8 || png.colorType != 6) {
        png.error = "not 8-bit RGBA";
        return png;
    }
    std::vector<uint8_t> raw;
    if (!Inflate(z, raw, png.error))
        return png;
    // The result needs no check, as a failure has already left its text in png.error; after an
    // unknown filter rgba has its full size but is only partly decoded.
    Unfilter(raw, png);
    return png;
}

DecodedPng ReadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        DecodedPng png;
        png.error = "cannot open " + file.string();
        return png;
    }
    // The extra parentheses keep this from being read as the declaration of a function.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return DecodePng(bytes);
}

}  // namespace ac::sdltest
