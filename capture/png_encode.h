// PNG encoding of a captured screen, in memory (the bytes are then stored wherever they go).
#pragma once

#include <cstdint>
#include <vector>

namespace ld {

// zlib's level and whether each row is filtered (libpng's adaptive choice) before compression.
// The default was measured on the game screen at 720 x 1280 (bench_capture, BM_PngEncode): flat
// drawn art compresses best unfiltered; level 6 unfiltered gave a file 17 % smaller than level 6
// with adaptive filters in half its time, and 20 % smaller than level 1 unfiltered, which was
// fastest. It runs on a worker thread, so the smaller file wins.
struct PngSettings {
  int level = 6;
  bool filters = false;
};

// 8-bit RGBA rows, top row first. false when the picture is empty or encoding fails.
bool EncodePng(const std::vector<uint8_t>& rgba, int width, int height, std::vector<uint8_t>& png,
               const PngSettings& settings = {});

}  // namespace ld
