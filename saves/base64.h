// Base64 (RFC 4648, standard alphabet, "=" padding) for the stored save texts. The writer puts no
// line breaks in; the reader takes whitespace as .NET does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ld::base64 {

// `zeros_from`: where the bytes are known to be zero up to the end (the whole stream buffer of a
// save), which are then written without being read.
std::string Encode(std::span<const uint8_t> bytes, size_t zeros_from = SIZE_MAX);

// Reads what .NET's Convert.FromBase64String reads, which the stored texts come from: alphabet
// characters in groups of four, the last group possibly ending in one or two "=", with tabs, line
// feeds, carriage returns and spaces ignored wherever they stand. Bits past the last whole byte
// are ignored too. Anything else (another character, a group cut short, "=" before the end, a
// third "=") yields nullopt.
std::optional<std::vector<uint8_t>> Decode(std::string_view text);
// The same into `out`, whose buffer is reused (its size becomes the bytes read); false, with `out`
// in any state, where Decode yields nullopt.
bool DecodeInto(std::string_view text, std::vector<uint8_t>& out);

// The text without its trailing groups of zero bytes ("AAAA", and a padded "AA==" or "AAA=" at the
// end): decoding it gives the same bytes less some trailing zeros, and accepts exactly when the
// whole text would. The text itself when there is nothing to cut.
std::string_view WithoutZeroTail(std::string_view text);

}  // namespace ld::base64
