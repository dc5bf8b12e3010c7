// Text label: a UTF-8 string drawn in its object's rectangle. The renderer picks the font face
// from the text's script and the language hint (CJK faces differ between Japanese, Korean,
// Simplified and Traditional Chinese), wraps at the rectangle's width and caches the rasterised
// result until the text, size, colour, wrap width or language changes.
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace ld {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Graphic {
 public:
  Text() {
    color = {0.2f, 0.2f, 0.25f, 1};
    raycastTarget = false;
  }
  void SetText(std::string t) {
    if (t != text_) {
      text_ = std::move(t);
      ++version_;
    }
  }
  const std::string& text() const { return text_; }
  float fontSize = 32;    // canvas units
  TextAlign align = TextAlign::Center;
  bool wrap = true;
  bool bold = false;
  // Shrinks the font (down to half) until the text fits the rectangle.
  bool bestFit = true;
  // Language index of the text (0..13), for the choice of CJK face; -1 follows the game language.
  int language = -1;
  // Bumped on every change of the text, so renderers can cache.
  int version() const { return version_; }

 private:
  std::string text_;
  int version_ = 0;
};

}  // namespace ld
