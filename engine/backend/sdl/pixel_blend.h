// Blending rows of pixels (colours not premultiplied, alpha in the top byte) over a picture
// without alpha (0xXXRRGGBB, the top byte left as it comes), to the level the software renderer
// blends them, so that a tile blended here is the tile that renderer draws:
// - a picture in the same channel order (0xAARRGGBB): each colour (s * a >> 8) + (d * (255 - a) >> 8),
//   the picture itself where it is opaque and what was under where it is clear;
// - a picture with red and blue swapped (0xAABBGGRR in a word): (s * a + d * (256 - a)) >> 8,
//   again the picture where it is opaque;
// - a tinted picture (a vertex colour modulating it), either order: the colours and alpha first
//   multiplied by the tint's (/ 255, rounded down), then s * a / 255 + (255 - a) * d / 255.
// e2e/pixel_blend_test.cpp checks these against the renderer itself.
#pragma once

#include <cstdint>
#include <vector>

namespace ld::pixels {

// `n` pixels of `src` over those of `dst`; `swapped`: red and blue of `src` are swapped.
void Blend(uint32_t* dst, const uint32_t* src, int n, bool swapped = false);
// The same with `src` modulated by `tint` (0xAARRGGBB; 0xFFFFFFFF is the plain blend).
void BlendTinted(uint32_t* dst, const uint32_t* src, int n, uint32_t tint, bool swapped = false);

// The part of a row of a picture that is not wholly clear: pixels [first, end).
struct RowSpan {
  uint16_t first = 0, end = 0;
};
// Those of the `h` rows of `w` pixels at `px` (`pitch` pixels from one row to the next).
void ShownSpans(const uint32_t* px, int w, int h, int pitch, std::vector<RowSpan>& out);

// One pixel by the rules above (the rows give the same); the top byte of the result is 0xFF.
constexpr uint32_t Swapped(uint32_t p) { return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16); }
constexpr uint32_t BlendPixel(uint32_t under, uint32_t src, uint32_t tint = 0xFFFFFFFFu, bool swapped = false) {
  if (swapped) src = Swapped(src);
  uint32_t out = 0xFF000000u;
  if (tint != 0xFFFFFFFFu) {
    const uint32_t a = (src >> 24) * (tint >> 24) / 255;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t s = ((src >> shift) & 255) * ((tint >> shift) & 255) / 255 * a / 255;
      out |= (s + (255 - a) * ((under >> shift) & 255) / 255) << shift;
    }
    return out;
  }
  const uint32_t a = src >> 24;
  if (a == 0) return under | 0xFF000000u;
  if (a == 255) return src;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t s = (src >> shift) & 255, d = (under >> shift) & 255;
    out |= (swapped ? (s * a + d * (256 - a)) >> 8 : ((s * a) >> 8) + ((d * (255 - a)) >> 8)) << shift;
  }
  return out;
}

}  // namespace ld::pixels
