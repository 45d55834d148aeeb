/*
 * Turns RGBA pixels into the bytes of a PNG and puts them in a file. Write calls Encode, which
 * filters the rows, packs the filtered bytes into a zlib stream and wraps header, stream and end
 * mark as checksummed chunks. Both deflate routines append to the vector they are given, so the
 * zlib header must already be in it and the Adler checksum must follow. The order of the pieces is
 * the file format itself. No state is kept between calls except the CRC table, built on first use.
 */
#include "platform/sdl/PngWriter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>

namespace ac {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kStoredBlockMax = 65535;
constexpr size_t kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kMaxChain = 48;
constexpr int kHashBits = 15;

// Each entry pairs a smallest length with the number of extra bits in the table below, which
// select a length above that base. The distance tables work the same way, and Match relies on all
// four being ascending and index-aligned.
constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                  15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length field counts the data alone, while the CRC covers type and data but not the length,
// hence the position remembered after the length is written. Empty data is valid and gives a chunk
// of 12 bytes.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutBE32(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBE32(out, PngWriter::Crc32(out.data() + typeAt, out.size() - typeAt));
}

// Deflate's bit order: values go in least significant bit first, Huffman codes most significant
// bit first.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    // `value` must have no bits set at or above `count`, because it is OR-ed in unmasked and would
    // spoil the bits that follow. Fewer than 8 bits stay pending between calls, so the 64-bit
    // accumulator has ample room.
    void Bits(uint32_t value, int count) {
        acc_ |= static_cast<uint64_t>(value) << used_;
        used_ += count;
        while (used_ >= 8) {
            out_.push_back(static_cast<uint8_t>(acc_));
            acc_ >>= 8;
            used_ -= 8;
        }
    }
    // Bits sends the lowest bit first, so the code is mirrored beforehand: 110 of length 3 goes in
    // as 011 and its leading 1 comes out first.
    void Code(uint32_t code, int length) {
        uint32_t reversed = 0;
        for (int i = 0; i < length; ++i)
            reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Bits(reversed, length);
    }
    // Pads the last partial byte with zero bits. Needed once at the end, or up to 7 bits of the
    // stream would be lost.
    void Flush() {
        if (used_ > 0)
            out_.push_back(static_cast<uint8_t>(acc_));
        acc_ = 0;
        used_ = 0;
    }

private:
    std::vector<uint8_t>& out_;
    uint64_t acc_ = 0;
    int used_ = 0;
};

// The fixed code gives symbols 7, 8 or 9 bits depending on their range. Literal 65 becomes 0x30 +
// 65 = 0x71 in 8 bits; the end mark 256 becomes seven zero bits.
void LiteralOrLength(BitWriter& bw, int symbol) {
    if (symbol < 144) {
        bw.Code(0x30u + static_cast<uint32_t>(symbol), 8);
    } else if (symbol < 256) {
        bw.Code(0x190u + static_cast<uint32_t>(symbol - 144), 9);
    } else if (symbol < 280) {
        bw.Code(static_cast<uint32_t>(symbol - 256), 7);
    } else {
        bw.Code(0xC0u + static_cast<uint32_t>(symbol - 280), 8);
    }
}

// Needs a length of 3 to 258 and a distance of at least 1, or the downward searches run past the
// tables' start. Length 20 finds base 19 at index 12: symbol 269, then 1 in 2 extra bits. Distance
// 100 finds base 97 at index 13: code 13, then 3 in 5 extra bits. Searching from the top gives
// length 258 its own symbol without extra bits.
void Match(BitWriter& bw, int length, int distance) {
    int li = static_cast<int>(kLengthBase.size()) - 1;
    while (kLengthBase[static_cast<size_t>(li)] > length)
        --li;
    LiteralOrLength(bw, 257 + li);
    bw.Bits(static_cast<uint32_t>(length - kLengthBase[static_cast<size_t>(li)]),
            kLengthExtra[static_cast<size_t>(li)]);
    int di = static_cast<int>(kDistBase.size()) - 1;
    while (kDistBase[static_cast<size_t>(di)] > distance)
        --di;
    bw.Code(static_cast<uint32_t>(di), 5);
    bw.Bits(static_cast<uint32_t>(distance - kDistBase[static_cast<size_t>(di)]),
            kDistExtra[static_cast<size_t>(di)]);
}

// Reads three bytes, so callers check that they exist. Different triples can share a hash; that
// costs time only, as the match search compares the real bytes.
uint32_t Hash3(const uint8_t* p) {
    const uint32_t v = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    return (v * 2654435761u) >> (32 - kHashBits);
}

// One final block of fixed Huffman codes with greedy LZ77 matches.
void DeflateFixed(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    BitWriter bw(out);
    bw.Bits(1, 1);  // final block
    bw.Bits(1, 2);  // fixed Huffman codes
    // head holds the newest position for each hash, and prev, indexed by position modulo the
    // window, the one before it with the same hash; -1 ends a chain. Together they list earlier
    // candidates from nearest to farthest.
    std::vector<int32_t> head(size_t(1) << kHashBits, -1);
    std::vector<int32_t> prev(kWindow, -1);
    const size_t n = in.size();
    auto insert = [&](size_t pos) {
        if (pos + kMinMatch > n)
            return;
        const uint32_t h = Hash3(&in[pos]);
        prev[pos % kWindow] = head[h];
        head[h] = static_cast<int32_t>(pos);
    };
    size_t pos = 0;
    while (pos < n) {
        int bestLen = 0;
        int bestDist = 0;
        if (pos + kMinMatch <= n) {
            const size_t limit = std::min<size_t>(kMaxMatch, n - pos);
            int32_t cand = head[Hash3(&in[pos])];
            for (int chain = 0; chain < kMaxChain && cand >= 0; ++chain) {
                const size_t c = static_cast<size_t>(cand);
                if (pos - c > kWindow - 1)
                    break;
                size_t len = 0;
                // The candidate may run on into the bytes being matched, which deflate allows: in
                // a run of equal bytes, distance 1 can cover up to 258 of them.
                while (len < limit && in[c + len] == in[pos + len])
                    ++len;
                // Strictly longer only, so among equal lengths the nearest candidate wins, and its
                // distance needs no more extra bits than a farther one.
                if (static_cast<int>(len) > bestLen) {
                    bestLen = static_cast<int>(len);
                    bestDist = static_cast<int>(pos - c);
                    if (len == limit)
                        break;
                }
                const int32_t next = prev[c % kWindow];
                if (next >= cand)
                    break;  // the slot was reused by a newer position
                cand = next;
            }
        }
        if (bestLen >= kMinMatch) {
            Match(bw, bestLen, bestDist);
            // Positions inside the match are entered too, so later matches can start there.
            // Entering happens after the search, so a position never finds itself.
            for (int i = 0; i < bestLen; ++i)
                insert(pos + static_cast<size_t>(i));
            pos += static_cast<size_t>(bestLen);
        } else {
            LiteralOrLength(bw, in[pos]);
            insert(pos);
            ++pos;
        }
    }
    LiteralOrLength(bw, 256);
    bw.Flush();
}

void DeflateStored(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    size_t pos = 0;
    // The body runs at least once, so empty input still yields the final block a decoder needs.
    // 70000 bytes give a block of 65535 marked 0 and one of 4465 marked 1. Each length is followed
    // by its complement, both low byte first.
    do {
        const size_t len = std::min(kStoredBlockMax, in.size() - pos);
        const bool last = pos + len == in.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(len));
        out.push_back(static_cast<uint8_t>(len >> 8));
        out.push_back(static_cast<uint8_t>(~len));
        out.push_back(static_cast<uint8_t>(~len >> 8));
        out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(pos),
                   in.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
    } while (pos < in.size());
}

// Picks whichever of left, up and upper left is nearest to a + b - c. With 10, 20 and 12 the
// estimate is 18, so 20 wins. Ties must go to a, then b, since the decoder repeats the same
// choice.
uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Each row gets the filter that leaves the smallest sum of byte magnitudes, the usual guess at
// what compresses best.
std::vector<uint8_t> FilterRows(int width, int height, const uint8_t* rgba, size_t stride) {
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> out;
    out.reserve((rowBytes + 1) * static_cast<size_t>(height));
    std::vector<uint8_t> trial(rowBytes), best(rowBytes);
    const std::vector<uint8_t> zeros(rowBytes, 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + stride * static_cast<size_t>(y);
        const uint8_t* up = y > 0 ? rgba + stride * static_cast<size_t>(y - 1) : zeros.data();
        long bestScore = -1;
        uint8_t bestFilter = 0;
        for (uint8_t f = 0; f < 5; ++f) {
            long score = 0;
            for (size_t i = 0; i < rowBytes; ++i) {
                // Predictions use the unfiltered bytes one pixel (4 bytes) to the left and one row
                // up, with zeros beyond the image's edge, as a decoder has them when it undoes the
                // filter.
                const int a = i >= 4 ? row[i - 4] : 0;
                const int b = up[i];
                const int c = i >= 4 ? up[i - 4] : 0;
                int pred = 0;
                switch (f) {
                    case 1:
                        pred = a;
                        break;
                    case 2:
                        pred = b;
                        break;
                    case 3:
                        pred = (a + b) / 2;
                        break;
                    case 4:
                        pred = Paeth(a, b, c);
                        break;
                    default:
                        break;
                }
                const uint8_t v = static_cast<uint8_t>(row[i] - pred);
                trial[i] = v;
                // The difference wraps modulo 256 and is weighed as a signed value: 250 stands for
                // -6 and counts 6.
                score += v < 128 ? v : 256 - v;
            }
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestFilter = f;
                // Swapping avoids a copy; what lands in trial is stale, but the next filter
                // overwrites all of it.
                best.swap(trial);
            }
        }
        out.push_back(bestFilter);
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

}  // namespace

uint32_t PngWriter::Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on entry and exit lets a checksum be continued: pass the previous result as `crc`
    // with the next piece of data.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

uint32_t PngWriter::Adler32(const uint8_t* data, size_t size, uint32_t adler) {
    uint32_t a = adler & 0xFFFFu, b = adler >> 16;
    for (size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> PngWriter::Encode(int width, int height, const uint8_t* rgba, size_t stride,
                                       Packing packing) {
    std::vector<uint8_t> png(kSignature, kSignature + 8);
    std::vector<uint8_t> header;
    PutBE32(header, static_cast<uint32_t>(width));
    PutBE32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive, no interlace
    PutChunk(png, "IHDR", header);

    const std::vector<uint8_t> raw = FilterRows(width, height, rgba, stride);
    std::vector<uint8_t> z = {0x78, 0x01};
    if (packing == Packing::Stored) {
        DeflateStored(raw, z);
    } else {
        DeflateFixed(raw, z);
    }
    // Taken over the filtered bytes before packing, because the decoder checks what it has
    // unpacked.
    PutBE32(z, Adler32(raw.data(), raw.size()));
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    return png;
}

bool PngWriter::Write(const std::filesystem::path& file, int width, int height, const uint8_t* rgba,
                      size_t stride, std::string* error, Packing packing) {
    const std::vector<uint8_t> png = Encode(width, height, rgba, stride, packing);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // Closing flushes buffered bytes, so a write that fails only then still shows in the test
    // below.
    if (out)
        out.close();
    if (!out) {
        if (error)
            *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace ac
