/*
 * Encodes 8-bit RGBA pixels as a PNG held in memory, optionally without alpha. EncodePng puts a
 * filter byte before each row, compresses the whole image at once with zlib, then writes the
 * signature and the IHDR, IDAT and IEND chunks in that order. Dimensions out of range, a null
 * pointer or a failed compression give an empty vector.
 */
#include "engine/render/Png.h"

#include <zlib.h>

#include <array>
#include <cstring>

namespace engine {

namespace {

void Be32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length counts the data alone, while the CRC covers type and data, hence start after the
// length and size + 4.
void Chunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    Be32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size)
        out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(size + 4));
    Be32(out, static_cast<uint32_t>(crc));
}

} // namespace

std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height, bool rgb) {
    // At the limit, 16384 rows of 65537 bytes come to about 1.07 billion, which still fits the
    // 32-bit chunk length.
    if (!rgba || width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return {};
    const size_t channels = rgb ? 3 : 4;
    const size_t row = static_cast<size_t>(width) * channels + 1; // filter byte first
    std::vector<uint8_t> raw(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        uint8_t* dst = raw.data() + static_cast<size_t>(y) * row;
        const uint8_t* src = rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        *dst++ = 0;
        if (!rgb) {
            std::memcpy(dst, src, static_cast<size_t>(width) * 4);
            continue;
        }
        for (int x = 0; x < width; ++x, src += 4) {
            *dst++ = src[0];
            *dst++ = src[1];
            *dst++ = src[2];
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    // packedSize goes in as the buffer's capacity and comes out as the bytes written, so IDAT uses
    // it and not packed.size().
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) !=
        Z_OK)
        return {};

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Bytes 10 to 12 stay zero, meaning deflate, the standard filters and no interlacing.
    std::array<uint8_t, 13> ihdr{};
    const auto put = [&](size_t at, uint32_t v) {
        ihdr[at] = static_cast<uint8_t>(v >> 24);
        ihdr[at + 1] = static_cast<uint8_t>(v >> 16);
        ihdr[at + 2] = static_cast<uint8_t>(v >> 8);
        ihdr[at + 3] = static_cast<uint8_t>(v);
    };
    put(0, static_cast<uint32_t>(width));
    put(4, static_cast<uint32_t>(height));
    ihdr[8] = 8;           // bits per channel
    ihdr[9] = rgb ? 2 : 6; // truecolour, with alpha or not
    Chunk(out, "IHDR", ihdr.data(), ihdr.size());
    Chunk(out, "IDAT", packed.data(), packedSize);
    Chunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace engine
