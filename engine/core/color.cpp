// HTML colour notation parser.
#include "engine/core/color.h"

#include <array>
#include <cctype>
#include <string>

namespace ld {
namespace {

// Returns 0 to 15, or -1 for any other character, which ParseHtmlColor takes as the sign to reject
// the text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  const char* name;
  Color color;
};

// Names must be lower case, because the input is lowered before the comparison. Channels are
// divided by 255 just as in the hex path, so "navy" and "#000080" give the same colour.
constexpr std::array kNames = {
    NamedColor{"red", {1, 0, 0, 1}},          NamedColor{"cyan", {0, 1, 1, 1}},
    NamedColor{"blue", {0, 0, 1, 1}},         NamedColor{"darkblue", {0, 0, 160 / 255.f, 1}},
    NamedColor{"lightblue", {173 / 255.f, 216 / 255.f, 230 / 255.f, 1}},
    NamedColor{"purple", {128 / 255.f, 0, 128 / 255.f, 1}},
    NamedColor{"yellow", {1, 1, 0, 1}},       NamedColor{"lime", {0, 1, 0, 1}},
    NamedColor{"fuchsia", {1, 0, 1, 1}},      NamedColor{"magenta", {1, 0, 1, 1}},
    NamedColor{"white", {1, 1, 1, 1}},        NamedColor{"silver", {192 / 255.f, 192 / 255.f, 192 / 255.f, 1}},
    NamedColor{"grey", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
    NamedColor{"gray", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
    NamedColor{"black", {0, 0, 0, 1}},        NamedColor{"orange", {1, 165 / 255.f, 0, 1}},
    NamedColor{"brown", {165 / 255.f, 42 / 255.f, 42 / 255.f, 1}},
    NamedColor{"maroon", {128 / 255.f, 0, 0, 1}},
    NamedColor{"green", {0, 128 / 255.f, 0, 1}},
    NamedColor{"olive", {128 / 255.f, 128 / 255.f, 0, 1}},
    NamedColor{"navy", {0, 0, 128 / 255.f, 1}},
    NamedColor{"teal", {0, 128 / 255.f, 128 / 255.f, 1}},
    NamedColor{"aqua", {0, 1, 1, 1}},
    NamedColor{"pink", {1, 192 / 255.f, 203 / 255.f, 1}},
    NamedColor{"clear", {0, 0, 0, 0}},
};

}  // namespace

bool ParseHtmlColor(std::string_view text, Color& out) {
  // Set before any check, so that the early returns below can leave it alone.
  out = Color::White();
  if (text.empty()) return false;
  if (text[0] != '#') {
    std::string lower(text);
    // std::tolower is undefined for negative values other than EOF, so bytes above 127 go through
    // unsigned char first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& n : kNames) {
      if (lower == n.name) {
        out = n.color;
        return true;
      }
    }
    return false;
  }
  std::string_view digits = text.substr(1);
  std::array<int, 8> v{};
  for (size_t i = 0; i < digits.size(); ++i) {
    // A ninth digit ends the parse before it can be written past the end of v.
    if (i >= v.size()) return false;
    v[i] = HexDigit(digits[i]);
    if (v[i] < 0) return false;
  }
  // Alpha starts at 255, so the three- and six-digit forms, which never write channel[3], come out
  // opaque.
  std::array<int, 4> channel{0, 0, 0, 255};
  switch (digits.size()) {
    case 3:
    case 4:
      // d * 17 equals d * 16 + d, the digit repeated: 8 becomes 136, which is 0x88.
      for (size_t i = 0; i < digits.size(); ++i) channel[i] = v[i] * 17;
      break;
    case 6:
    case 8:
      for (size_t i = 0; i < digits.size() / 2; ++i) channel[i] = v[2 * i] * 16 + v[2 * i + 1];
      break;
    default:
      return false;
  }
  out = {channel[0] / 255.f, channel[1] / 255.f, channel[2] / 255.f, channel[3] / 255.f};
  return true;
}

Color HtmlColor(std::string_view text) {
  Color c;
  // The result can be ignored, as a failed parse has already put white in c.
  ParseHtmlColor(text, c);
  return c;
}

}  // namespace ld
