// Rows of pixels blended over a picture without alpha for the kept frame of the software
// renderer: the rules are the renderer's own (pixel for pixel, for pictures in either channel
// order, tinted or not), and every pixel of a row follows them whether it falls in a group of four
// or in the last few of a row, clear, opaque or in between; and the parts of rows that show.
#include "engine/backend/sdl/pixel_blend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace ld::pixels {
namespace {

constexpr int kSize = 256;
constexpr uint32_t kTints[] = {0xFFFFFFFFu, 0xC4FFB3FFu, 0x8CFFFFFFu, 0xFF80C040u, 0x00FFFFFFu};

// Every alpha (across) against every colour (down), over a varied picture.
struct Sweep {
  std::vector<uint32_t> src, under;
  Sweep() {
    for (uint32_t y = 0; y < kSize; ++y)
      for (uint32_t x = 0; x < kSize; ++x) {
        src.push_back((x << 24) | (y << 16) | (((y * 7) & 255) << 8) | (255 - y));
        under.push_back(0xFF000000u | (((x * 13 + y) & 255) << 16) | (((y * 3 + x * 5) & 255) << 8) | ((x ^ y) & 255));
      }
  }
};

TEST(PixelBlend, TheRulesAreThoseOfTheSoftwareRenderer) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("blend", 0, 0, kSize, kSize, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_NE(r, nullptr) << SDL_GetError();
  const Sweep sweep;
  SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, kSize, kSize);
  ASSERT_NE(target, nullptr) << SDL_GetError();
  for (const bool swapped : {false, true}) {
    std::vector<uint32_t> up = sweep.src;
    if (swapped)
      for (uint32_t& p : up) p = Swapped(p);
    SDL_Texture* tex = SDL_CreateTexture(r, swapped ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, kSize, kSize);
    ASSERT_NE(tex, nullptr) << SDL_GetError();
    SDL_UpdateTexture(tex, nullptr, up.data(), kSize * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    for (const uint32_t tint : kTints) {
      SCOPED_TRACE(::testing::Message() << (swapped ? "swapped, tint " : "tint ") << std::hex << tint);
      SDL_UpdateTexture(target, nullptr, sweep.under.data(), kSize * 4);
      SDL_SetRenderTarget(r, target);
      const SDL_Color c{static_cast<Uint8>(tint >> 16), static_cast<Uint8>(tint >> 8), static_cast<Uint8>(tint),
                        static_cast<Uint8>(tint >> 24)};
      const float s = kSize;
      const SDL_Vertex v[4] = {{{0, 0}, c, {0, 0}}, {{s, 0}, c, {1, 0}}, {{s, s}, c, {1, 1}}, {{0, s}, c, {0, 1}}};
      const int idx[6] = {0, 1, 2, 0, 2, 3};
      ASSERT_EQ(SDL_RenderGeometry(r, tex, v, 4, idx, 6), 0) << SDL_GetError();
      std::vector<uint32_t> drawn(sweep.src.size());
      ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB888, drawn.data(), kSize * 4), 0);
      SDL_SetRenderTarget(r, nullptr);
      std::vector<uint32_t> rows = sweep.under;
      for (int y = 0; y < kSize; ++y) {
        const size_t at = static_cast<size_t>(y) * kSize;
        BlendTinted(rows.data() + at, up.data() + at, kSize, tint, swapped);
      }
      long differ = 0;
      for (size_t i = 0; i < drawn.size(); ++i) differ += (drawn[i] & 0xFFFFFF) != (rows[i] & 0xFFFFFF) ? 1 : 0;
      EXPECT_EQ(differ, 0) << "pixels the renderer blends otherwise";
    }
    SDL_DestroyTexture(tex);
  }
  SDL_DestroyTexture(target);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(PixelBlend, EveryPixelOfARowFollowsTheRules) {
  // Rows of every length up to a few groups of four (so that groups and the pixels after them are
  // both met), from every offset, with groups wholly clear and wholly opaque among them.
  std::vector<uint32_t> src, under;
  for (uint32_t i = 0; i < 1024; ++i) {
    uint32_t a = i % 256;
    if (i >= 256 && i < 264) a = 0;
    if (i >= 512 && i < 520) a = 255;
    src.push_back((a << 24) | ((i * 37 % 256) << 16) | ((i * 101 % 256) << 8) | (255 - i % 256));
    under.push_back(0xFF000000u | ((i * 53 % 256) << 16) | ((i * 7 % 256) << 8) | (i * 211 % 256));
  }
  for (const bool swapped : {false, true})
    for (const uint32_t tint : kTints)
      for (int offset = 0; offset < 4; ++offset)
        for (const int n : {1, 3, 4, 5, 7, 8, 13, 1024 - 4}) {
          std::vector<uint32_t> d = under;
          BlendTinted(d.data() + offset, src.data() + offset, n, tint, swapped);
          for (int i = 0; i < static_cast<int>(d.size()); ++i) {
            const size_t k = static_cast<size_t>(i);
            const bool in = i >= offset && i < offset + n;
            ASSERT_EQ(d[k], in ? BlendPixel(under[k], src[k], tint, swapped) : under[k])
                << "pixel " << i << " of " << n << " from " << offset << ", tint " << std::hex << tint
                << (swapped ? ", swapped" : "");
          }
        }
}

TEST(PixelBlend, ARowShowsFromItsFirstToItsLastPixelThatIsNotClear) {
  constexpr int kW = 6, kPitch = 8;
  const uint32_t c = 0x00FFFFFFu, s = 0x01000000u;  // clear (whatever its colour); barely shown
  const std::vector<uint32_t> px = {
      c, c, c, c, c, c, 0, 0,  // nothing shows
      s, c, c, c, c, c, 0, 0,  // only the first
      c, c, s, c, s, c, s, s,  // two, with a clear one between; past the width does not count
      s, s, s, s, s, s, 0, 0,  // all
  };
  std::vector<RowSpan> spans;
  ShownSpans(px.data(), kW, 4, kPitch, spans);
  ASSERT_EQ(spans.size(), 4u);
  const RowSpan expected[] = {{0, 0}, {0, 1}, {2, 5}, {0, 6}};
  for (size_t y = 0; y < 4; ++y) {
    EXPECT_EQ(spans[y].first, expected[y].first) << "row " << y;
    EXPECT_EQ(spans[y].end, expected[y].end) << "row " << y;
  }
}

}  // namespace
}  // namespace ld::pixels
