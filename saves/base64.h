// Base64 (RFC 4648, standard alphabet, "=" padding, no line breaks) for the stored save texts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ld::base64 {

std::string Encode(std::span<const uint8_t> bytes);

// Strict: the text must be whole groups of four alphabet characters, "=" only as the last one or
// two, unused bits of the last group zero, nothing else (no spaces, no line breaks). Anything
// else yields nullopt.
std::optional<std::vector<uint8_t>> Decode(std::string_view text);

}  // namespace ld::base64
