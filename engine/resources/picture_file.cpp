/*
 * Picks the first existing picture file for a stem, and reads a QOI or PNG size from the header
 * alone, decoding no pixels.
 */
#include "engine/resources/picture_file.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace ld {

namespace fs = std::filesystem;

fs::path FindPictureFile(const fs::path& stem) {
  std::error_code ec;
  for (std::string_view ext : kPictureExtensions) {
    fs::path f = stem;
    // Appends rather than replaces, so a stem like "hair.2" keeps its ".2".
    f += std::string(ext);
    if (fs::is_regular_file(f, ec)) return f;
  }
  return {};
}

bool ReadPictureSize(const fs::path& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), 14)) return false;
  auto be32 = [&h](int at) {
    return static_cast<int>((static_cast<unsigned>(h[at]) << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]);
  };
  static constexpr unsigned char qoi[4] = {'q', 'o', 'i', 'f'};
  static constexpr unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  int at = 0;
  if (std::equal(qoi, qoi + 4, h)) {
    at = 4;
  } else if (std::equal(png, png + 8, h) && in.read(reinterpret_cast<char*>(h) + 14, 10)) {
    // Signature 8, chunk length 4 and type 4 bytes: width starts at 16.
    at = 16;
  } else {
    return false;
  }
  width = be32(at);
  height = be32(at + 4);
  // A side of 2^31 or more comes out of be32 negative and fails here, after both outputs are
  // written.
  return width > 0 && height > 0;
}

}  // namespace ld
