// Reading pictures from the gallery back into pixels: PNG through libpng, GIF (every frame, or
// the first) through giflib, told apart by their signatures, never by the file's name.
//
// Everything here may meet any file a folder holds, so every step is bounded: the file is read
// only up to kMaxPictureFileBytes, a picture whose header claims more than kMaxPicturePixels (or
// a side above kMaxPictureSide) is refused before a pixel is kept, a GIF's frames stop at
// kMaxGifFrames or when the frames kept reach the caller's byte budget, and any damage ends the
// read with false (or, for a GIF, with the frames read so far). Safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace ld {

inline constexpr size_t kMaxPictureFileBytes = size_t{64} << 20;
inline constexpr int kMaxPictureSide = 8192;
inline constexpr size_t kMaxPicturePixels = size_t{16} << 20;
inline constexpr size_t kMaxGifFrames = 1000;

// 8-bit RGBA rows, top row first, straight (not premultiplied) alpha.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  bool empty() const { return width <= 0 || height <= 0; }
};

// The frames of an animated picture, each shown for its delay.
struct PictureFrames {
  std::vector<RgbaPicture> frames;
  std::vector<float> seconds;  // per frame
};

// Shrinks `picture` (never enlarges it) to fit inside fit_w x fit_h with its aspect kept,
// averaging the pixels each new pixel covers with their alpha as weight, so transparent pixels
// give no dark or light fringe.
void ShrinkToFit(RgbaPicture& picture, int fit_w, int fit_h);

// The PNG or GIF (its first frame) in `bytes` / at `path`, shrunk to fit fit_w x fit_h.
bool DecodePicture(const std::vector<uint8_t>& bytes, int fit_w, int fit_h, RgbaPicture& out);
bool DecodePictureFile(const std::filesystem::path& path, int fit_w, int fit_h, RgbaPicture& out);

// Every frame of the PNG (one frame) or GIF at `path`, each shrunk to fit fit_w x fit_h, as
// long as the frames kept stay within `budget_bytes` (always at least the first). false when not
// even the first frame can be had.
bool DecodePictureFramesFile(const std::filesystem::path& path, int fit_w, int fit_h, size_t budget_bytes,
                             PictureFrames& out);
bool DecodePictureFrames(const std::vector<uint8_t>& bytes, int fit_w, int fit_h, size_t budget_bytes,
                         PictureFrames& out);

// At most `limit` bytes of the file; false when it cannot be read or is longer.
bool ReadFileBounded(const std::filesystem::path& path, size_t limit, std::vector<uint8_t>& bytes);

}  // namespace ld
