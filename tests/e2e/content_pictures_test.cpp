// The generated pictures as the SDL backend decodes them: each transparent pixel beside the
// visible art carries a colour of that art, so linear filtering on renderers that blend straight
// alpha draws no dark fringe around outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/resources/picture_file.h"

namespace ld::testing {
namespace {

TEST(ContentPictures, TransparentRingAroundTheArtCarriesItsColour) {
  // A coloured top, a hair line, a grid button and a window frame of the real content.
  for (const char* stem : {"Images/I/I0000", "Images/F/F0010L", "ClothesButtons/I/000", "UI/Window/Frame"}) {
    const std::filesystem::path file = FindPictureFile(std::filesystem::path(LD_TEST_CONTENT_DIR) / stem);
    ASSERT_FALSE(file.empty()) << stem;
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(SdlBackend::LoadPng(file, px, w, h)) << stem;
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; };
    int ring = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (at(x, y)[3] != 0) continue;
        std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
        bool beside = false;
        for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy)
          for (int xx = std::max(0, x - 1); xx <= std::min(w - 1, x + 1); ++xx) {
            const uint8_t* q = at(xx, yy);
            if (q[3] == 0) continue;
            beside = true;
            for (int c = 0; c < 3; ++c) lo[c] = std::min<int>(lo[c], q[c]), hi[c] = std::max<int>(hi[c], q[c]);
          }
        if (!beside) continue;
        ++ring;
        for (int c = 0; c < 3; ++c) {
          ASSERT_GE(at(x, y)[c], lo[c]) << stem << " at " << x << "," << y;
          ASSERT_LE(at(x, y)[c], hi[c]) << stem << " at " << x << "," << y;
        }
      }
    EXPECT_GT(ring, 0) << stem << " has no transparent edge to check";
  }
}

}  // namespace
}  // namespace ld::testing
