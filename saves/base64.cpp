// Base64 encoding, and decoding as .NET reads it.
#include "saves/base64.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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

// The four characters of a group at once: each character's value in its place of the group's 24
// bits, and bit 24 set for a byte outside the alphabet (whitespace and "=" included).
constexpr uint32_t kNotAlphabet = 1u << 24;
constexpr std::array<uint32_t, 256> MakeShifted(int shift) {
  std::array<uint32_t, 256> v{};
  for (int c = 0; c < 256; ++c)
    v[static_cast<size_t>(c)] = kValues[static_cast<size_t>(c)] < 0 ? kNotAlphabet
                                                                    : static_cast<uint32_t>(kValues[static_cast<size_t>(c)]) << shift;
  return v;
}
constexpr auto kAt0 = MakeShifted(18), kAt1 = MakeShifted(12), kAt2 = MakeShifted(6), kAt3 = MakeShifted(0);

// Two characters for every 12 bits.
constexpr std::array<uint16_t, 4096> MakePairs() {
  std::array<uint16_t, 4096> v{};
  for (int i = 0; i < 4096; ++i)  // first character in the low byte: the pair is stored as it is in memory
    v[static_cast<size_t>(i)] = static_cast<uint16_t>(static_cast<unsigned char>(kAlphabet[i >> 6]) |
                                                      static_cast<unsigned char>(kAlphabet[i & 63]) << 8);
  return v;
}
constexpr auto kPairs = MakePairs();

}  // namespace

std::string Encode(std::span<const uint8_t> bytes, size_t zeros_from) {
  static_assert(std::endian::native == std::endian::little, "the character pairs are laid out for little-endian");
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  char* o = out.data();
  size_t i = 0;
  // Whole groups up to the zeros, then every whole group of zeros is "AAAA".
  const size_t coded = std::min(bytes.size(), (std::min(zeros_from, bytes.size()) + 2) / 3 * 3) / 3 * 3;
  for (; i < coded; i += 3, o += 4) {
    const uint32_t v = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    const uint16_t hi = kPairs[v >> 12], lo = kPairs[v & 4095];
    std::memcpy(o, &hi, 2);
    std::memcpy(o + 2, &lo, 2);
  }
  const size_t whole = bytes.size() / 3 * 3;
  if (i < whole) {
    std::memset(o, 'A', (whole - i) / 3 * 4);
    o += (whole - i) / 3 * 4;
    i = whole;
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

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// 32 characters to 24 bytes at a time with AVX2: each character's 6 bits found by its nibbles
// (a character outside the alphabet shows as a nonzero AND of two nibble lookups), then the bits
// packed. Returns the groups of four characters it decoded; it stops before the last 32
// characters it could not store 32 bytes for, and at the first block with a character outside
// the alphabet, both left to the caller.
__attribute__((target("avx2"))) size_t DecodeBlocksAvx2(const unsigned char* in, size_t groups, uint8_t* out,
                                                       size_t out_room) {
  const __m256i lut_lo = _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B,
                                          0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                          0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
  const __m256i lut_hi = _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10,
                                          0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10,
                                          0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
  const __m256i lut_roll = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 19, 4, -65,
                                            -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i mask_2f = _mm256_set1_epi8(0x2f);
  const __m256i pack_pairs = _mm256_set1_epi32(0x01400140);
  const __m256i pack_quads = _mm256_set1_epi32(0x00011000);
  const __m256i bytes_order = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6, 5, 4,
                                               10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  const __m256i lanes_order = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, -1, -1);
  size_t g = 0;
  // Each block writes 32 bytes of which 24 count.
  for (; g + 8 <= groups && g * 3 + 32 <= out_room; g += 8) {
    __m256i str = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + g * 4));
    const __m256i hi_nibbles = _mm256_and_si256(_mm256_srli_epi32(str, 4), mask_2f);
    const __m256i lo_nibbles = _mm256_and_si256(str, mask_2f);
    const __m256i lo = _mm256_shuffle_epi8(lut_lo, lo_nibbles);
    const __m256i eq_2f = _mm256_cmpeq_epi8(str, mask_2f);
    const __m256i hi = _mm256_shuffle_epi8(lut_hi, hi_nibbles);
    if (!_mm256_testz_si256(lo, hi)) break;
    const __m256i roll = _mm256_shuffle_epi8(lut_roll, _mm256_add_epi8(eq_2f, hi_nibbles));
    str = _mm256_add_epi8(str, roll);
    str = _mm256_maddubs_epi16(str, pack_pairs);
    str = _mm256_madd_epi16(str, pack_quads);
    str = _mm256_shuffle_epi8(str, bytes_order);
    str = _mm256_permutevar8x32_epi32(str, lanes_order);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + g * 3), str);
  }
  return g;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

namespace {
std::optional<std::vector<uint8_t>> DecodeCarefully(std::string_view text);
}  // namespace

bool DecodeInto(std::string_view text, std::vector<uint8_t>& out) {
  // The common text: no whitespace, whole groups. Every group but a padded last one is decoded
  // 32 or four characters at once; anything unusual goes the careful way below.
  if (text.size() % 4 == 0 && !text.empty()) {
    const size_t pad = text.back() != '=' ? 0 : text[text.size() - 2] == '=' ? 2 : 1;
    const size_t groups = text.size() / 4 - (pad ? 1 : 0);
    out.resize(text.size() / 4 * 3 - pad);  // every byte is written below
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    uint8_t* o = out.data();
    uint32_t seen = 0;
    size_t g = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasAvx2()) {
      g = DecodeBlocksAvx2(p, groups, o, out.size());
      p += g * 4;
      o += g * 3;
    }
#endif
    for (; g < groups; ++g, p += 4, o += 3) {
      const uint32_t v = kAt0[p[0]] | kAt1[p[1]] | kAt2[p[2]] | kAt3[p[3]];
      seen |= v;
      o[0] = static_cast<uint8_t>(v >> 16);
      o[1] = static_cast<uint8_t>(v >> 8);
      o[2] = static_cast<uint8_t>(v);
    }
    if (!(seen & kNotAlphabet)) {
      if (!pad) return true;
      const uint32_t v = kAt0[p[0]] | kAt1[p[1]] | (pad == 1 ? kAt2[p[2]] : 0);
      if (!(v & kNotAlphabet)) {
        o[0] = static_cast<uint8_t>(v >> 16);
        if (pad == 1) o[1] = static_cast<uint8_t>(v >> 8);
        return true;
      }
    }
  }
  auto careful = DecodeCarefully(text);
  if (!careful) return false;
  out = std::move(*careful);
  return true;
}

std::optional<std::vector<uint8_t>> Decode(std::string_view text) {
  std::vector<uint8_t> out;
  if (!DecodeInto(text, out)) return std::nullopt;
  return out;
}

namespace {

// Any text .NET reads: whitespace anywhere, groups checked one character at a time.
std::optional<std::vector<uint8_t>> DecodeCarefully(std::string_view text) {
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

}  // namespace

std::string_view WithoutZeroTail(std::string_view text) {
  // The tail must be whole groups of "A" with at most "==" at the very end, as the full text's
  // decoding would accept it; then cutting it changes nothing but the zeros.
  if (text.size() % 4 != 0) return text;
  size_t end = text.size();
  size_t pads = 0;
  while (pads < 2 && end > 0 && text[end - 1] == '=') --end, ++pads;
  // Eight characters at a time over the long run of zeros.
  size_t scan = end;
  uint64_t word;
  constexpr uint64_t kEightA = 0x4141414141414141ull;
  while (scan >= 8 && (std::memcpy(&word, text.data() + scan - 8, 8), word == kEightA)) scan -= 8;
  while (scan > 0 && text[scan - 1] == 'A') --scan;
  const size_t keep = (scan + 3) / 4 * 4;
  // A padded last group needs two alphabet characters of its own, which the kept part has then;
  // and a "=" just before the cut would end the kept part where the whole text has more.
  if (pads && keep >= text.size() - 4) return text;
  if (keep > 0 && keep < text.size() && text[keep - 1] == '=') return text;
  return text.substr(0, keep);
}

}  // namespace ld::base64
