// A picture of the doll without its background, with real transparency.
//
// The screen is drawn twice with the background replaced by plain black and then plain white.
// Where nothing of the doll covers it, the two differ by the full 255; under an opaque part they
// are the same; under a soft edge the difference is exactly how much of the background shows
// through (1 - alpha). The black drawing is the doll's colour already multiplied by its alpha,
// so dividing by alpha gives the straight colour a PNG holds: put back over any background, the
// edge blends as it did on screen, with no dark or light fringe.
#pragma once

#include <cstdint>
#include <vector>

namespace ld {

// `on_black` and `on_white`: the same screen (8-bit RGBA rows) over plain black and plain white.
// Writes the doll's straight-alpha RGBA into `out` (which may be either input). false when the
// two are not of one size.
bool MatteFromBlackAndWhite(const std::vector<uint8_t>& on_black, const std::vector<uint8_t>& on_white,
                            std::vector<uint8_t>& out);

}  // namespace ld
