// Difference matting of two drawings of the screen.
#include "capture/transparent.h"

#include <algorithm>

namespace ld {

bool MatteFromBlackAndWhite(const std::vector<uint8_t>& on_black, const std::vector<uint8_t>& on_white,
                            std::vector<uint8_t>& out) {
  if (on_black.size() != on_white.size() || on_black.size() % 4 != 0) return false;
  const size_t n = on_black.size();
  std::vector<uint8_t> result(n);
  for (size_t i = 0; i < n; i += 4) {
    // How much of the background shows through, from the three channels together (each says the
    // same up to rounding).
    int through = 0;
    for (int c = 0; c < 3; ++c) through += std::clamp(on_white[i + c] - on_black[i + c], 0, 255);
    const int alpha = 255 - (through + 1) / 3;
    uint8_t* d = result.data() + i;
    if (alpha <= 0) {
      d[0] = d[1] = d[2] = d[3] = 0;
      continue;
    }
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::min(255, (on_black[i + c] * 255 + alpha / 2) / alpha));
    d[3] = static_cast<uint8_t>(alpha);
  }
  out = std::move(result);
  return true;
}

}  // namespace ld
