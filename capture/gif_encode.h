// Animated GIF encoding: the frames share one palette made from all of them (libimagequant),
// so still parts of the picture keep their colours from frame to frame; each later frame stores
// only the rectangle that changed, with unchanged pixels left transparent (giflib writes the
// file, the pixels are LZW-coded here).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ld {

struct GifOptions {
  int width = 0, height = 0;  // of every frame
  int framesPerSecond = 10;
  // "NETSCAPE2.0" loop count; negative: no loop extension at all.
  int repeat = 1;
  // 1 (best colours, largest file) to 100 (smallest file, fastest): see GifTuning.
  int quality = 15;
};

// What the quality setting becomes.
struct GifTuning {
  int speed = 1;        // libimagequant's speed for the palette: 1 + 9 q / 100 (1 slowest .. 10)
  // The palette is made from one in this many of the pixels of the first frame and of those
  // that changed in a later one: 1 + q / 10 (2 at 15, 6 at 50).
  int sampleEvery = 1;
};
GifTuning TuningOf(int quality);

// Encodes `frames` (8-bit RGBA, width x height each) into `gif`. `progress` (may be empty) is
// told 0..1 as the work goes on, from the calling thread. false with `error` set on failure.
bool EncodeGif(const std::vector<std::vector<uint8_t>>& frames, const GifOptions& options, std::vector<uint8_t>& gif,
               std::string& error, const std::function<void(float)>& progress = {});

}  // namespace ld
