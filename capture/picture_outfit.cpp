#include "capture/picture_outfit.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <optional>

namespace ld {
namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::string_view kVersionLine = "version=1\n";
constexpr std::string_view kGifApplication = "LUMEODIROF1";  // identifier + authentication code
// PNG chunk lengths are at most 2^31 - 1.
constexpr uint32_t kMaxPngChunk = 0x7FFFFFFFu;

uint32_t ReadBigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void AppendBigEndian32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Bytes read front to back from memory or a file, with skips that never read what they pass.
class Source {
 public:
  explicit Source(const std::vector<uint8_t>& bytes) : bytes_(&bytes), size_(bytes.size()) {}
  explicit Source(const std::filesystem::path& path) : file_(path, std::ios::binary) {
    if (!file_) return;
    file_.seekg(0, std::ios::end);
    const auto end = file_.tellg();
    file_.seekg(0, std::ios::beg);
    if (end > 0) size_ = static_cast<uint64_t>(end);
  }

  bool ok() const { return bytes_ || static_cast<bool>(file_); }

  bool Read(void* to, uint64_t n) {
    if (n == 0) return true;  // an empty chunk's data may have no storage at all (memcpy wants some)
    if (n > size_ - pos_) return false;
    if (bytes_) {
      std::memcpy(to, bytes_->data() + pos_, static_cast<size_t>(n));
    } else if (!file_.read(static_cast<char*>(to), static_cast<std::streamsize>(n))) {
      return false;
    }
    pos_ += n;
    return true;
  }

  std::optional<uint8_t> Byte() {
    uint8_t b = 0;
    if (!Read(&b, 1)) return std::nullopt;
    return b;
  }

  bool Skip(uint64_t n) {
    if (n > size_ - pos_) return false;
    pos_ += n;
    if (!bytes_) file_.seekg(static_cast<std::streamoff>(pos_), std::ios::beg);
    return true;
  }

 private:
  const std::vector<uint8_t>* bytes_ = nullptr;
  std::ifstream file_;
  uint64_t size_ = 0;
  uint64_t pos_ = 0;
};

// The iTXt chunk's data: keyword, no compression, empty language tag and translated keyword.
std::vector<uint8_t> OutfitChunkData(std::string_view text) {
  std::vector<uint8_t> data(kOutfitKeyword.begin(), kOutfitKeyword.end());
  for (uint8_t b : {0, 0, 0, 0, 0}) data.push_back(b);  // NUL, flag, method, language NUL, translated NUL
  data.insert(data.end(), kVersionLine.begin(), kVersionLine.end());
  data.insert(data.end(), text.begin(), text.end());
  return data;
}

// The text of an iTXt chunk's data when it is the game's outfit; nullopt when the chunk is
// another program's. Sets `damaged` when it is ours but unreadable.
std::optional<std::string> OutfitFromChunk(const std::vector<uint8_t>& data, bool& damaged) {
  const auto keyword_end = std::find(data.begin(), data.end(), uint8_t{0});
  if (std::string_view(reinterpret_cast<const char*>(data.data()), static_cast<size_t>(keyword_end - data.begin())) !=
      kOutfitKeyword)
    return std::nullopt;
  damaged = true;
  auto p = keyword_end;
  if (data.end() - p < 3 || p[1] != 0) return std::nullopt;  // compressed: the game never writes it
  p += 3;
  for (int field = 0; field < 2; ++field) {  // language tag, translated keyword
    p = std::find(p, data.end(), uint8_t{0});
    if (p == data.end()) return std::nullopt;
    ++p;
  }
  const std::string_view rest(reinterpret_cast<const char*>(&*p), static_cast<size_t>(data.end() - p));
  if (!rest.starts_with(kVersionLine)) return std::nullopt;
  damaged = false;
  return std::string(rest.substr(kVersionLine.size()));
}

PictureOutfit ReadPngOutfit(Source& in, std::string& text) {
  for (;;) {
    uint8_t head[8];
    if (!in.Read(head, sizeof head)) return PictureOutfit::kNoOutfit;  // ends without IEND
    const uint32_t length = ReadBigEndian32(head);
    const std::string_view type(reinterpret_cast<const char*>(head + 4), 4);
    if (length > kMaxPngChunk) return PictureOutfit::kNoOutfit;
    if (type == "IEND") return PictureOutfit::kNoOutfit;
    if (type != "iTXt") {
      if (!in.Skip(uint64_t{length} + 4)) return PictureOutfit::kNoOutfit;
      continue;
    }
    // Look at the keyword before deciding to keep a chunk whole.
    const uint32_t peek = std::min<uint32_t>(length, static_cast<uint32_t>(kOutfitKeyword.size() + 1));
    std::vector<uint8_t> data(peek);
    if (!in.Read(data.data(), peek)) return PictureOutfit::kNoOutfit;
    const bool ours = peek == kOutfitKeyword.size() + 1 && data.back() == 0 &&
                      std::equal(kOutfitKeyword.begin(), kOutfitKeyword.end(), data.begin());
    if (!ours) {
      if (!in.Skip(uint64_t{length - peek} + 4)) return PictureOutfit::kNoOutfit;
      continue;
    }
    if (length > kMaxOutfitText + 64) return PictureOutfit::kDamaged;
    data.resize(length);
    uint8_t crc_bytes[4];
    if (!in.Read(data.data() + peek, length - peek) || !in.Read(crc_bytes, 4)) return PictureOutfit::kDamaged;
    uLong crc = crc32(0L, head + 4, 4);
    crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
    if (crc != ReadBigEndian32(crc_bytes)) return PictureOutfit::kDamaged;
    bool damaged = false;
    auto found = OutfitFromChunk(data, damaged);
    if (!found) return PictureOutfit::kDamaged;
    text = std::move(*found);
    return PictureOutfit::kFound;
  }
}

// Skips a chain of GIF data sub-blocks up to its zero-length terminator.
bool SkipSubBlocks(Source& in) {
  for (;;) {
    const auto size = in.Byte();
    if (!size) return false;
    if (*size == 0) return true;
    if (!in.Skip(*size)) return false;
  }
}

uint64_t ColorTableBytes(uint8_t packed) { return (packed & 0x80) ? 3u << ((packed & 7) + 1) : 0; }

PictureOutfit ReadGifOutfit(Source& in, std::string& text) {
  uint8_t screen[7];
  if (!in.Read(screen, sizeof screen) || !in.Skip(ColorTableBytes(screen[4]))) return PictureOutfit::kNotAPicture;
  for (;;) {
    const auto introducer = in.Byte();
    if (!introducer || *introducer == 0x3B) return PictureOutfit::kNoOutfit;
    if (*introducer == 0x2C) {  // image: descriptor, local colour table, LZW code size, data
      uint8_t descriptor[9];
      if (!in.Read(descriptor, sizeof descriptor) || !in.Skip(ColorTableBytes(descriptor[8]) + 1) || !SkipSubBlocks(in))
        return PictureOutfit::kNoOutfit;
      continue;
    }
    if (*introducer != 0x21) return PictureOutfit::kNoOutfit;
    const auto label = in.Byte();
    if (!label) return PictureOutfit::kNoOutfit;
    if (*label == 0xFF) {
      const auto size = in.Byte();
      if (!size) return PictureOutfit::kNoOutfit;
      char id[255];
      if (!in.Read(id, *size)) return PictureOutfit::kNoOutfit;
      if (std::string_view(id, *size) == kGifApplication) {
        std::string found;
        for (;;) {
          const auto block = in.Byte();
          if (!block) return PictureOutfit::kDamaged;
          if (*block == 0) break;
          if (found.size() + *block > kMaxOutfitText) return PictureOutfit::kDamaged;
          const size_t at = found.size();
          found.resize(at + *block);
          if (!in.Read(found.data() + at, *block)) return PictureOutfit::kDamaged;
        }
        text = std::move(found);
        return PictureOutfit::kFound;
      }
    }
    if (!SkipSubBlocks(in)) return PictureOutfit::kNoOutfit;
  }
}

PictureOutfit ReadOutfit(Source& in, std::string& text) {
  if (!in.ok()) return PictureOutfit::kNotAPicture;
  uint8_t signature[8];
  if (!in.Read(signature, 6)) return PictureOutfit::kNotAPicture;
  if (std::memcmp(signature, "GIF87a", 6) == 0 || std::memcmp(signature, "GIF89a", 6) == 0)
    return ReadGifOutfit(in, text);
  if (!in.Read(signature + 6, 2) || !std::equal(kPngSignature.begin(), kPngSignature.end(), signature))
    return PictureOutfit::kNotAPicture;
  return ReadPngOutfit(in, text);
}

}  // namespace

bool AddOutfitToPng(std::vector<uint8_t>& bytes, std::string_view text) {
  // Signature, then IHDR: length 13, type, data, CRC.
  constexpr size_t kAfterHeader = 8 + 8 + 13 + 4;
  if (text.size() > kMaxOutfitText || bytes.size() < kAfterHeader ||
      !std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin()) || ReadBigEndian32(&bytes[8]) != 13 ||
      std::memcmp(&bytes[12], "IHDR", 4) != 0)
    return false;
  const std::vector<uint8_t> data = OutfitChunkData(text);
  std::vector<uint8_t> chunk;
  chunk.reserve(data.size() + 12);
  AppendBigEndian32(chunk, static_cast<uint32_t>(data.size()));
  for (char c : std::string_view("iTXt")) chunk.push_back(static_cast<uint8_t>(c));
  chunk.insert(chunk.end(), data.begin(), data.end());
  AppendBigEndian32(chunk, static_cast<uint32_t>(crc32(0L, chunk.data() + 4, static_cast<uInt>(data.size() + 4))));
  bytes.insert(bytes.begin() + kAfterHeader, chunk.begin(), chunk.end());
  return true;
}

bool AddOutfitToGif(std::vector<uint8_t>& bytes, std::string_view text) {
  constexpr size_t kScreenEnd = 6 + 7;
  if (text.size() > kMaxOutfitText || bytes.size() < kScreenEnd ||
      (std::memcmp(bytes.data(), "GIF87a", 6) != 0 && std::memcmp(bytes.data(), "GIF89a", 6) != 0))
    return false;
  const size_t after = kScreenEnd + static_cast<size_t>(ColorTableBytes(bytes[10]));
  if (bytes.size() < after) return false;
  std::vector<uint8_t> block = {0x21, 0xFF, static_cast<uint8_t>(kGifApplication.size())};
  block.insert(block.end(), kGifApplication.begin(), kGifApplication.end());
  for (size_t at = 0; at < text.size(); at += 255) {
    const size_t n = std::min<size_t>(255, text.size() - at);
    block.push_back(static_cast<uint8_t>(n));
    block.insert(block.end(), text.begin() + static_cast<std::ptrdiff_t>(at),
                 text.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  block.push_back(0);
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(after), block.begin(), block.end());
  std::memcpy(bytes.data() + 3, "89a", 3);  // extensions are a GIF89a feature
  return true;
}

PictureOutfit ReadPictureOutfit(const std::vector<uint8_t>& bytes, std::string& text) {
  Source in(bytes);
  return ReadOutfit(in, text);
}

PictureOutfit ReadPictureOutfit(const std::filesystem::path& path, std::string& text) {
  Source in(path);
  return ReadOutfit(in, text);
}

}  // namespace ld
