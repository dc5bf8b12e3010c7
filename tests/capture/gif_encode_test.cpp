// The GIF encoder read back by giflib and composed the way browsers show an animation (each frame
// drawn over the one before, transparent pixels showing what was there): every pixel of every
// frame must be the palette's nearest colour to the source pixel.
#include "capture/gif_encode.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "capture/capture_fixture.h"

namespace ld::testing {
namespace {

namespace fs = std::filesystem;
using Frames = std::vector<std::vector<uint8_t>>;

struct Sprite {
  int x, y, size;
  uint8_t r, g, b;
};

// A backdrop with more than 255 colours (a gradient and, where `noise`, random speckles), a
// still square, and squares that move by `step` pixels a frame.
Frames MakeFrames(int w, int h, int count, int step, bool noise) {
  Frames frames;
  std::mt19937 random(7);
  std::vector<uint8_t> backdrop(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = backdrop.data() + (static_cast<size_t>(y) * w + x) * 4;
      p[0] = static_cast<uint8_t>(255 * x / w);
      p[1] = static_cast<uint8_t>(255 * y / h);
      p[2] = noise && random() % 3 == 0 ? static_cast<uint8_t>(random()) : 140;
      p[3] = 255;
    }
  const std::vector<Sprite> moving = {{2, 3, 9, 250, 250, 250}, {w / 2, h / 3, 6, 20, 200, 90}, {w - 12, h - 10, 5, 230, 30, 40}};
  for (int f = 0; f < count; ++f) {
    std::vector<uint8_t> frame = backdrop;
    auto fill = [&](const Sprite& s, int dx, int dy) {
      for (int y = s.y + dy; y < s.y + dy + s.size; ++y)
        for (int x = s.x + dx; x < s.x + dx + s.size; ++x) {
          if (x < 0 || y < 0 || x >= w || y >= h) continue;
          uint8_t* p = frame.data() + (static_cast<size_t>(y) * w + x) * 4;
          p[0] = s.r;
          p[1] = s.g;
          p[2] = s.b;
        }
    };
    fill({w / 4, h / 2, 10, 90, 40, 160}, 0, 0);
    for (size_t i = 0; i < moving.size(); ++i)
      fill(moving[i], (f * step * static_cast<int>(i + 1)) % (w / 2), (f * step) % (h / 2) * (i == 1 ? -1 : 1));
    frames.push_back(std::move(frame));
  }
  return frames;
}

fs::path WriteTempGif(const std::string& name, const std::vector<uint8_t>& bytes) {
  const fs::path path = fs::temp_directory_path() / ("ld_gif_" + std::to_string(getpid()) + "_" + name);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// The global colour map of a GIF file as giflib reads it, without the transparent entry (255).
std::vector<std::array<int, 3>> PaletteOf(const fs::path& file) {
  std::vector<std::array<int, 3>> colours;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
  if (!gif) return colours;
  if (gif->SColorMap)
    for (int i = 0; i < std::min(gif->SColorMap->ColorCount, 255); ++i)
      colours.push_back({gif->SColorMap->Colors[i].Red, gif->SColorMap->Colors[i].Green, gif->SColorMap->Colors[i].Blue});
  DGifCloseFile(gif, &error);
  return colours;
}

int Distance2(const std::array<int, 3>& a, const uint8_t* b) {
  int d = 0;
  for (int c = 0; c < 3; ++c) d += (a[static_cast<size_t>(c)] - b[c]) * (a[static_cast<size_t>(c)] - b[c]);
  return d;
}

struct Case {
  const char* name;
  int width, height, frames, step;
  bool noise;
  int stillFrom;  // frames from this one on repeat the one before (-1: none)
};

class GifEncoding : public ::testing::TestWithParam<Case> {};

TEST_P(GifEncoding, EveryShownPixelIsTheNearestPaletteColourOfItsSource) {
  const Case& c = GetParam();
  Frames frames = MakeFrames(c.width, c.height, c.frames, c.step, c.noise);
  if (c.stillFrom >= 0)
    for (size_t f = static_cast<size_t>(c.stillFrom); f < frames.size(); ++f) frames[f] = frames[f - 1];
  GifOptions options;
  options.width = c.width;
  options.height = c.height;
  std::vector<uint8_t> gif;
  std::string error;
  ASSERT_TRUE(EncodeGif(frames, options, gif, error)) << error;
  const fs::path file = WriteTempGif(std::string(c.name) + ".gif", gif);
  const DecodedGif decoded = DecodeGifFile(file);
  const auto palette = PaletteOf(file);
  fs::remove(file);
  ASSERT_TRUE(decoded.ok);
  ASSERT_EQ(decoded.frames, c.frames);
  ASSERT_EQ(decoded.width, c.width);
  ASSERT_EQ(decoded.height, c.height);
  ASSERT_FALSE(palette.empty());
  for (int d : decoded.delays) EXPECT_EQ(d, 10);
  for (size_t f = 0; f < frames.size(); ++f) {
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const uint8_t* src = frames[f].data() + (static_cast<size_t>(y) * c.width + x) * 4;
        int best = 1 << 30;
        for (const auto& p : palette) best = std::min(best, Distance2(p, src));
        const auto shown = decoded.At(static_cast<int>(f), x, y);
        if (Distance2(shown, src) != best && ++wrong <= 3)
          ADD_FAILURE() << "frame " << f << " at " << x << "," << y << ": shows " << shown[0] << "," << shown[1] << ","
                        << shown[2] << " for " << int{src[0]} << "," << int{src[1]} << "," << int{src[2]};
      }
    EXPECT_EQ(wrong, 0) << "frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, GifEncoding,
                         ::testing::Values(Case{"small", 16, 8, 3, 1, false, -1},
                                           // large and noisy: the LZW table fills and starts over many times a frame
                                           Case{"noisy", 240, 180, 6, 3, true, -1},
                                           Case{"standing_still", 64, 48, 5, 2, false, 2},
                                           Case{"single_frame", 40, 30, 1, 0, true, -1}),
                         [](const ::testing::TestParamInfo<Case>& param_info) { return std::string(param_info.param.name); });

TEST(GifEncodingQuality, TheQualitySettingChangesThePalette) {
  const Frames frames = MakeFrames(200, 150, 4, 3, true);
  GifOptions options;
  options.width = 200;
  options.height = 150;
  std::vector<uint8_t> best, fast;
  std::string error;
  options.quality = 15;
  ASSERT_TRUE(EncodeGif(frames, options, best, error)) << error;
  options.quality = 50;
  ASSERT_TRUE(EncodeGif(frames, options, fast, error)) << error;
  EXPECT_NE(best, fast);
  EXPECT_EQ(TuningOf(15).sampleEvery, 2);
  EXPECT_EQ(TuningOf(50).sampleEvery, 6);
  EXPECT_LT(TuningOf(15).speed, TuningOf(50).speed);
}

}  // namespace
}  // namespace ld::testing
