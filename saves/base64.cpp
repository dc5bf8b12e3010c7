// Base64 encoding, and decoding as .NET reads it.
#include "saves/base64.h"

#include <array>

namespace ld::base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each alphabet character, -1 for every other byte.
constexpr std::array<int8_t, 256> MakeValues() {
  std::array<int8_t, 256> v{};
  for (auto& x : v) x = -1;
  for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return v;
}
constexpr auto kValues = MakeValues();

}  // namespace

std::string Encode(std::span<const uint8_t> bytes) {
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  char* o = out.data();
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3, o += 4) {
    const uint32_t v = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    o[0] = kAlphabet[v >> 18 & 63];
    o[1] = kAlphabet[v >> 12 & 63];
    o[2] = kAlphabet[v >> 6 & 63];
    o[3] = kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = uint32_t{bytes[i]} << 16;
    if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
    o[0] = kAlphabet[v >> 18 & 63];
    o[1] = kAlphabet[v >> 12 & 63];
    if (rest == 2) o[2] = kAlphabet[v >> 6 & 63];
  }
  return out;
}

std::optional<std::vector<uint8_t>> Decode(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t group = 0;  // the values of the group's characters so far, 6 bits each
  int in_group = 0;    // alphabet characters of the current group
  int pad = 0;         // "=" seen; only whitespace and "=" may follow the first
  for (const char ch : text) {
    if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') continue;
    if (ch == '=') {
      // Padding completes a group of two or three characters, and ends the text.
      if (++pad > 2 || in_group + pad > 4 || in_group < 2) return std::nullopt;
      continue;
    }
    const int v = kValues[static_cast<unsigned char>(ch)];
    if (v < 0 || pad > 0) return std::nullopt;
    group = group << 6 | static_cast<uint32_t>(v);
    if (++in_group == 4) {
      out.push_back(static_cast<uint8_t>(group >> 16));
      out.push_back(static_cast<uint8_t>(group >> 8));
      out.push_back(static_cast<uint8_t>(group));
      group = 0;
      in_group = 0;
    }
  }
  if (in_group == 0) return pad == 0 ? std::optional(std::move(out)) : std::nullopt;
  if (in_group + pad != 4) return std::nullopt;
  group <<= 6 * pad;
  out.push_back(static_cast<uint8_t>(group >> 16));
  if (in_group == 3) out.push_back(static_cast<uint8_t>(group >> 8));
  return out;
}

}  // namespace ld::base64
