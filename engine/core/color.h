// Colours as RGBA floats 0..1, and the HTML colour notation the catalogues use.
#pragma once

#include <string_view>

namespace ld {

struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  friend bool operator==(const Color&, const Color&) = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Parses "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case) and the usual colour
// names ("red", "cyan", "white", "black", "grey"/"gray", "yellow", "magenta", "blue", "green",
// "clear", ...). Short forms repeat each digit ("#F80" is "#FF8800"); a missing alpha is opaque.
//
// Returns false for anything else (empty text, a missing '#', a wrong number of digits, a stray
// character, leading or trailing spaces); `out` is then set to opaque white, so that art tinted with
// a bad catalogue colour is shown in its own colours instead of vanishing.
bool ParseHtmlColor(std::string_view text, Color& out);

// The same, returning the colour (opaque white when the text does not parse).
Color HtmlColor(std::string_view text);

}  // namespace ld
