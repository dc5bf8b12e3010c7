// Blending rows of pixels: four at a time with SSE2 where there is, one by one elsewhere and for
// the last few of a row. Runs of four wholly clear pixels are skipped and (untinted) wholly
// opaque ones copied, which is much of a picture of a few items in a corner of a tile.
#include "engine/backend/sdl/pixel_blend.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ld::pixels {

namespace {

#if defined(__SSE2__)
// Two pixels in 16-bit lanes (blue, green, red, alpha each, or red and blue swapped).
inline __m128i Alphas(__m128i px) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
inline __m128i Swap(__m128i px) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
}
// x / 255 rounded down, for x up to 255 * 255.
inline __m128i Div255(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(1));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}
inline __m128i Over(__m128i s, __m128i d, bool swapped) {
  const __m128i a = Alphas(s);
  if (swapped) return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(256), a))), 8);
  return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, a), 8),
                       _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)), 8));
}
inline __m128i OverTinted(__m128i s, __m128i d, __m128i tint) {
  s = Div255(_mm_mullo_epi16(s, tint));
  const __m128i a = Alphas(s);
  return _mm_add_epi16(Div255(_mm_mullo_epi16(s, a)), Div255(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), a), d)));
}
#endif

template <bool kTinted, bool kSwapped>
void Rows(uint32_t* dst, const uint32_t* src, int n, uint32_t tint) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i t16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(tint)), zero);
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i sa = _mm_and_si128(s, alpha);
    const __m128i clear = _mm_cmpeq_epi32(sa, zero);
    if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
    __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
    if (kSwapped) lo = Swap(lo), hi = Swap(hi);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
    __m128i out;
    if constexpr (kTinted) {
      out = _mm_packus_epi16(OverTinted(lo, dlo, t16), OverTinted(hi, dhi, t16));
    } else {
      const __m128i opaque = _mm_cmpeq_epi32(sa, alpha);
      const __m128i own = _mm_packus_epi16(lo, hi);  // the picture, in the frame's order
      if (_mm_movemask_epi8(opaque) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), own);
        continue;
      }
      out = _mm_packus_epi16(Over(lo, dlo, kSwapped), Over(hi, dhi, kSwapped));
      // Opaque pixels are the picture's, clear ones what was under.
      out = _mm_or_si128(_mm_and_si128(opaque, own), _mm_andnot_si128(opaque, out));
      out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(out, alpha));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t s = src[i];
    if ((s >> 24) == 0) continue;
    dst[i] = BlendPixel(dst[i], s, kTinted ? tint : 0xFFFFFFFFu, kSwapped);
  }
}

}  // namespace

void ShownSpans(const uint32_t* px, int w, int h, int pitch, std::vector<RowSpan>& out) {
  out.assign(static_cast<size_t>(h), RowSpan{});
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = px + static_cast<ptrdiff_t>(y) * pitch;
    int first = 0, end = w;
    while (first < w && (row[first] >> 24) == 0) ++first;
    while (end > first && (row[end - 1] >> 24) == 0) --end;
    if (first < end) out[static_cast<size_t>(y)] = {static_cast<uint16_t>(first), static_cast<uint16_t>(end)};
  }
}

void Blend(uint32_t* dst, const uint32_t* src, int n, bool swapped) {
  if (swapped)
    Rows<false, true>(dst, src, n, 0xFFFFFFFFu);
  else
    Rows<false, false>(dst, src, n, 0xFFFFFFFFu);
}

void BlendTinted(uint32_t* dst, const uint32_t* src, int n, uint32_t tint, bool swapped) {
  if (tint == 0xFFFFFFFFu)
    Blend(dst, src, n, swapped);
  else if (swapped)
    Rows<true, true>(dst, src, n, tint);
  else
    Rows<true, false>(dst, src, n, tint);
}

}  // namespace ld::pixels
