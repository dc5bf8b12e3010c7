// The outfit inside a picture: written by the real encoders, found by libpng and giflib (so every
// viewer still reads the file), read back by our reader, and hostile files handled within bounds.
#include "capture/picture_outfit.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "capture/gif_encode.h"
#include "capture/png_encode.h"
#include "outfit_readers.h"

namespace ld::testing {
namespace {

namespace fs = std::filesystem;

// Puts one long text record into small encoded pictures and checks that separate decoder helpers
// and ReadPictureOutfit get the same text back. SmallPng and SmallGif make the clean pictures,
// AddOutfitToPng and AddOutfitToGif then change the byte vector in place, and WriteTempPicture
// puts the result on disk so that the path overload of the reader is tried as well as the byte
// overload. The damaged cases patch fixed offsets in those bytes, so they depend on the layout the
// encoders write. The record is over 3000 characters, far above the 255 bytes one GIF sub-block
// can hold.
const std::string kRecord = std::string("AAEAAAD/////AQAAAAAAAAAMAgAAAA") + std::string(3000, 'Q') + "==";

std::vector<uint8_t> SmallPng() {
  std::vector<uint8_t> rgba(16 * 8 * 4, 200), png;
  EXPECT_TRUE(EncodePng(rgba, 16, 8, png));
  return png;
}

std::vector<uint8_t> SmallGif() {
  std::vector<std::vector<uint8_t>> frames(2, std::vector<uint8_t>(16 * 8 * 4, 90));
  // One changed byte makes the second frame differ from the first, so the picture has two distinct
  // frames for the later count of 2.
  frames[1][0] = 250;
  GifOptions options;
  options.width = 16;
  options.height = 8;
  std::vector<uint8_t> gif;
  std::string error;
  EXPECT_TRUE(EncodeGif(frames, options, gif, error)) << error;
  return gif;
}

// The process id keeps test processes running side by side from sharing a file. The unnamed stream
// closes at the end of its statement, so the bytes are on disk before the path is returned.
// Reusing a name overwrites the file, and the caller removes it.
fs::path WriteTempPicture(const std::string& name, const std::vector<uint8_t>& bytes) {
  const fs::path path = fs::temp_directory_path() / ("ld_outfit_" + std::to_string(getpid()) + "_" + name);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST(PictureOutfit, APngKeepsTheRecordForViewersAndForTheGame) {
  std::vector<uint8_t> png = SmallPng();
  ASSERT_TRUE(AddOutfitToPng(png, kRecord));
  const fs::path file = WriteTempPicture("round.png", png);
  // Viewers still decode every pixel, and libpng reports the chunk.
  png_image image{};
  // libpng's simplified reader refuses an image whose version is not set, and expects the other
  // fields zeroed, hence the braces above.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  // Chosen after the header is read, because that call fills in the file's own format.
  // PNG_IMAGE_SIZE then gives 16 * 8 * 4 = 512 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  // The chunk's text begins with a version line that ReadPictureOutfit strips: below, the same
  // picture yields the bare record.
  EXPECT_EQ(PngOutfitText(file), "version=1\n" + kRecord);

  std::string text;
  EXPECT_EQ(ReadPictureOutfit(png, text), PictureOutfit::kFound);
  EXPECT_EQ(text, kRecord);
  // Emptied so that the path overload cannot pass on text left by the byte overload.
  text.clear();
  EXPECT_EQ(ReadPictureOutfit(file, text), PictureOutfit::kFound);
  EXPECT_EQ(text, kRecord);
  fs::remove(file);
}

TEST(PictureOutfit, AGifKeepsTheRecordForViewersAndForTheGame) {
  std::vector<uint8_t> gif = SmallGif();
  ASSERT_TRUE(AddOutfitToGif(gif, kRecord));
  const fs::path file = WriteTempPicture("round.gif", gif);
  int frames = 0;
  EXPECT_EQ(GifOutfitText(file, &frames), kRecord);
  EXPECT_EQ(frames, 2);

  std::string text;
  EXPECT_EQ(ReadPictureOutfit(file, text), PictureOutfit::kFound);
  EXPECT_EQ(text, kRecord);
  fs::remove(file);
}

// Hostile and foreign files: every one gives its answer without a crash and without keeping
// more than the bound (the reader skips what it does not need, so a chunk announced as 100 MB in
// a small file is not allocated).
TEST(PictureOutfit, ForeignAndDamagedPicturesGiveAnAnswerWithinBounds) {
  const std::vector<uint8_t> plain_png = SmallPng(), plain_gif = SmallGif();
  std::vector<uint8_t> png = plain_png, gif = plain_gif;
  ASSERT_TRUE(AddOutfitToPng(png, kRecord));
  ASSERT_TRUE(AddOutfitToGif(gif, kRecord));
  // 8 signature bytes plus the IHDR chunk, with 4 length, 4 type, 13 data and 4 CRC bytes, make
  // 33.
  const size_t chunk_at = 33;  // our chunk follows IHDR

  struct Case {
    const char* name;
    // The makers capture the local pictures by reference and run in the loop below, so those
    // vectors must stay alive and unchanged until then.
    std::function<std::vector<uint8_t>()> make;
    PictureOutfit expected;
  };
  const std::vector<Case> cases = {
      {"empty file", [] { return std::vector<uint8_t>{}; }, PictureOutfit::kNotAPicture},
      {"text file", [] { return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!'}; }, PictureOutfit::kNotAPicture},
      {"png without outfit", [&] { return plain_png; }, PictureOutfit::kNoOutfit},
      {"gif without outfit", [&] { return plain_gif; }, PictureOutfit::kNoOutfit},
      {"png signature only", [&] { return std::vector<uint8_t>(png.begin(), png.begin() + 8); }, PictureOutfit::kNoOutfit},
      {"png cut inside the outfit",
       [&] { return std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(chunk_at) + 500); },
       PictureOutfit::kDamaged},
      {"png outfit with a wrong crc",
       [&] {
         auto b = png;
         // Skips the 4 length and 4 type bytes, then flips a bit 40 bytes into the data. The
         // stored CRC stays as it was and no longer matches.
         b[chunk_at + 8 + 40] ^= 1;
         return b;
       },
       PictureOutfit::kDamaged},
      {"png outfit announced as 100 MB",
       [&] {
         auto b = png;
         const uint32_t huge = 100u << 20;
         // Chunk lengths are big-endian: 100 << 20 is 0x06400000, written as 06 40 00 00. The type
         // is still ours, so the answer is damaged rather than no outfit.
         for (int i = 0; i < 4; ++i) b[chunk_at + static_cast<size_t>(i)] = static_cast<uint8_t>(huge >> (24 - 8 * i));
         return b;
       },
       PictureOutfit::kDamaged},
      {"png chunk longer than the format allows",
       [&] {
         auto b = plain_png;
         // Offset 8 is the length field of IHDR. 0xFFFFFFFF is above the PNG limit of 2^31 - 1,
         // and no outfit has been seen by then.
         for (int i = 0; i < 4; ++i) b[8 + static_cast<size_t>(i)] = 0xFF;
         return b;
       },
       PictureOutfit::kNoOutfit},
      {"png with a foreign 100 MB chunk announced",
       [&] {
         auto b = plain_png;
         // The same 100 MB length under a type that is not ours, so running out of data here
         // counts as no outfit, not as a damaged one.
         const std::vector<uint8_t> head = {0x06, 0x40, 0x00, 0x00, 'z', 'z', 'Z', 'z'};
         b.insert(b.begin() + 33, head.begin(), head.end());
         return b;
       },
       PictureOutfit::kNoOutfit},
      {"png with an empty iTXt chunk",
       [&] {
         auto b = plain_png;
         // Zero length, the type, then the CRC: a chunk with no data has no keyword to compare,
         // and the reader must not look for one.
         const std::vector<uint8_t> chunk = {0, 0, 0, 0, 'i', 'T', 'X', 't', 0x29, 0xD5, 0x83, 0x80};
         b.insert(b.begin() + 33, chunk.begin(), chunk.end());
         return b;
       },
       PictureOutfit::kNoOutfit},
      {"gif cut inside the outfit",
       [&] { return std::vector<uint8_t>(gif.begin(), gif.begin() + 13 + 3 * 256 + 600); }, PictureOutfit::kDamaged},
      {"gif header only", [&] { return std::vector<uint8_t>(gif.begin(), gif.begin() + 8); }, PictureOutfit::kNotAPicture},
      {"gif with a colour table past the end",
       [&] {
         auto b = std::vector<uint8_t>(plain_gif.begin(), plain_gif.begin() + 20);
         // Byte 10 is the packed field of the screen descriptor. 0x80 announces a global colour
         // table and the low bits 7 give it 2^8 = 256 entries, or 768 bytes, while only 20 - 13 =
         // 7 bytes follow.
         b[10] |= 0x87;
         return b;
       },
       PictureOutfit::kNotAPicture},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> bytes = c.make();
    std::string text;
    EXPECT_EQ(ReadPictureOutfit(bytes, text), c.expected) << c.name;
    const fs::path file = WriteTempPicture("case", bytes);
    std::string from_file;
    EXPECT_EQ(ReadPictureOutfit(file, from_file), c.expected) << c.name << " (file)";
    EXPECT_LE(from_file.size(), kMaxOutfitText) << c.name;
    fs::remove(file);
  }
  std::string text;
  EXPECT_EQ(ReadPictureOutfit(fs::path("/no/such/picture.png"), text), PictureOutfit::kNotAPicture);
}

TEST(PictureOutfit, WritingRefusesWhatIsNotAPictureOrTooLong) {
  std::vector<uint8_t> not_png = {1, 2, 3};
  EXPECT_FALSE(AddOutfitToPng(not_png, kRecord));
  EXPECT_EQ(not_png.size(), 3u);
  std::vector<uint8_t> gif = SmallGif();
  const size_t size = gif.size();
  // One character over the limit. A refusal must leave the picture at its old size, with nothing
  // half added.
  EXPECT_FALSE(AddOutfitToGif(gif, std::string(kMaxOutfitText + 1, 'A')));
  EXPECT_EQ(gif.size(), size);
}

}  // namespace
}  // namespace ld::testing
