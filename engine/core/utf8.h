// UTF-8 to code points and back, for text layout.
#pragma once

#include <string>
#include <string_view>

namespace ld::text {

// Decodes UTF-8; each malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
// Appends the UTF-8 encoding of `cp` to `out`.
void AppendUtf8(std::string& out, char32_t cp);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace ld::text
