#pragma once
// PNG files from RGBA pixels (screenshots the game itself takes and shares), zlib-compressed.
#include <cstdint>
#include <vector>

namespace engine {

// rgba is width × height × 4 bytes, rows top to bottom. With rgb the alpha channel is left out
// (24-bit colour). Empty when the size is not positive or compression fails.
std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height, bool rgb = true);

} // namespace engine
