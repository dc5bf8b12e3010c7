// PNG encoding of a captured screen, in memory (the bytes are then stored wherever they go).
#pragma once

#include <cstdint>
#include <vector>

namespace ld {

// 8-bit RGBA rows, top row first. false when the picture is empty or encoding fails.
bool EncodePng(const std::vector<uint8_t>& rgba, int width, int height, std::vector<uint8_t>& png);

}  // namespace ld
