// The pieces the slot previews and the loading of an outfit share: where a saved item's art lives
// and how a saved hair code is brought back to the code of its catalogue entry.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ld {

class Resources;
struct Sprite;

namespace slot_art {

// "Images/" + letter + "/" for a still code (position 4 is '0'), "ImagesAni/" + letter + "/"
// otherwise; the letter is that of category `category` (0..25).
std::string Folder(std::string_view code, int category);
// Whether `category` is one of the three hair categories (front, back, added hair).
bool IsHair(int category);
// A saved hair code may name the tinted base image ("E0030B"): its first five characters
// followed by "O" when such art exists, else followed by "S". Codes of other categories, and
// codes shorter than five characters, come back unchanged.
std::string NormalisedHairCode(const Resources& res, std::string_view code, int category);
// The still picture at `path`, or the first frame of the animation there; nullptr when neither
// exists. Nothing is logged for missing art.
std::shared_ptr<Sprite> PictureAt(Resources& res, const std::string& path);
// Character `i` of `code`, or '\0' past its end.
inline char CharAt(std::string_view code, size_t i) { return i < code.size() ? code[i] : '\0'; }

}  // namespace slot_art
}  // namespace ld
