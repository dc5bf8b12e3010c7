// Picture files of the content: QOI (what the content build writes: it decodes several times
// faster than PNG at about the same size) or PNG (hand-made pictures, test fixtures).
#pragma once

#include <array>
#include <filesystem>
#include <string_view>

namespace ld {

// The extensions a picture may have, in the order a lookup tries them.
inline constexpr std::array<std::string_view, 2> kPictureExtensions{".qoi", ".png"};

// The file of the picture at `stem` (a path without extension): the first extension that
// exists, or an empty path when there is none.
std::filesystem::path FindPictureFile(const std::filesystem::path& stem);

// Width and height from a QOI or PNG header; false when the file is neither or is cut short.
bool ReadPictureSize(const std::filesystem::path& file, int& width, int& height);

}  // namespace ld
