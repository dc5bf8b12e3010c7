// The outfit a picture of the game carries: the same text as a save slot (the Base64 of the save
// record) stored where every viewer ignores it, so that opening the picture can dress the doll
// again.
//
// - PNG: an uncompressed iTXt chunk right after IHDR, keyword kOutfitKeyword, text
//   "version=1\n" followed by the record text.
// - GIF: an application extension block right after the screen descriptor (and its colour
//   table), identifier "LUMEODIR", authentication code "OF1" (outfit, version 1), the record text
//   in data sub-blocks.
//
// The reader walks a file's chunks or blocks without reading what it skips, keeps at most
// kMaxOutfitText bytes of record text and never more, and treats any damage (a chunk running past
// the end, a wrong CRC, a block chain cut short) as "no readable outfit". It reads only the text:
// whether that text is a record is the save reader's decision.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ld {

// The iTXt keyword of the game's outfit chunk (Latin-1, at most 79 bytes by the PNG rules).
inline constexpr std::string_view kOutfitKeyword = "LumeoDiru outfit";
// The version the writer puts in front of the text, and the only one the reader takes.
inline constexpr int kOutfitVersion = 1;
// The longest record text a picture may carry: far above the largest save record the game
// writes (a full outfit is well under 1 MB of text), so a picture is never cut short, and the
// bound on what a hostile picture can make the reader keep.
inline constexpr size_t kMaxOutfitText = 8u << 20;

enum class PictureOutfit {
  kFound,        // the text is in `text`
  kNoOutfit,     // a well-formed PNG or GIF without the game's outfit
  kDamaged,      // the outfit's chunk or block is there but cut short, too long or fails its CRC
  kNotAPicture,  // neither a PNG nor a GIF, or the file cannot be read
};

// Puts `text` into the PNG or GIF in `bytes` (after IHDR, or after the screen descriptor). false,
// with `bytes` unchanged, when they are not a PNG or GIF or the text is longer than
// kMaxOutfitText.
bool AddOutfitToPng(std::vector<uint8_t>& bytes, std::string_view text);
bool AddOutfitToGif(std::vector<uint8_t>& bytes, std::string_view text);

// The outfit text of the picture in `bytes` or in the file at `path` (PNG or GIF, told apart by
// their signatures, not by the file's name).
PictureOutfit ReadPictureOutfit(const std::vector<uint8_t>& bytes, std::string& text);
PictureOutfit ReadPictureOutfit(const std::filesystem::path& path, std::string& text);

}  // namespace ld
