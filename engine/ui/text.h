// Text label: a UTF-8 string drawn in its object's rectangle. The renderer picks the font face
// from the text's script and the language hint (CJK faces differ between Japanese, Korean,
// Simplified and Traditional Chinese), wraps at the rectangle's width and caches the rasterised
// result until the text, size, colour, wrap width or language changes.
//
// Also here: the greedy line breaker the renderer wraps with (its break places come from ICU,
// engine/core/unicode.h), the layout of a text as a label
// draws it (for carets in wrapped text and for fitting), and TextFitGroup, which gives the
// captions of one group of buttons one common size.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/unicode.h"
#include "engine/ui/graphic.h"

namespace ld {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// The lines of a text laid out at a width, as a wrapped label draws them.
struct TextLines {
  struct Line {
    int begin = 0, end = 0;  // code points of the text; spaces at the line's end left out
    float width = 0;         // canvas units
  };
  std::vector<Line> lines;
  float lineHeight = 0;  // canvas units
  // Some line ends inside a word or phrase (one too wide for a line by itself).
  bool cutInsidePhrase = false;
  float height() const { return lineHeight * static_cast<float>(lines.size()); }
  float width() const;
};

class Text : public Graphic {
 public:
  Text() : version_(NextVersion()) {
    color = {0.2f, 0.2f, 0.25f, 1};
    raycastTarget = false;
  }
  void SetText(std::string t) {
    if (t != text_) {
      text_ = std::move(t);
      version_ = NextVersion();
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
  // A line `outlineWidth` canvas units wide round every glyph, drawn under the glyphs in
  // `outlineColor` (its alpha times the label's); 0: none. The line may reach past the rectangle.
  float outlineWidth = 0;
  Color outlineColor = Color::Clear();
  // Changes with every change of the text, so renderers can cache; no two labels of a run share
  // one, so a label made where another was destroyed never passes for it.
  int version() const { return version_; }
  // The label draws again, its text as it is: a font it was drawn without has arrived.
  void Redraw() { version_ = NextVersion(); }

  // Fonts that arrive after the start (the browser fetches some after it) change how texts lay
  // out. The renderer that takes them calls FontsArrived, after Redraw of the labels they change;
  // layouts measured before (the captions of a fit group, a text field's lines) are measured
  // again. fontGeneration() counts the arrivals.
  static void FontsArrived() { ++font_generation_; }
  static int fontGeneration() { return font_generation_; }

  // Lays `text` out at `font_size` wrapped at `width` canvas units (<= 0: breaks only at line
  // feeds) with the faces a label of that boldness and language draws with. Without fonts the
  // widths are guessed from the code points; a renderer with fonts replaces this while it runs.
  using LayoutFn = std::function<TextLines(std::string_view text, float font_size, float width, bool bold, int language)>;
  static LayoutFn layout;
  static TextLines GuessLayout(std::string_view text, float font_size, float width);
  // This label's text laid out in its own rectangle at `font_size`.
  TextLines LayOut(float font_size) const;

 private:
  static int NextVersion() {
    static int last = 0;
    return ++last;
  }
  std::string text_;
  int version_;
  static inline int font_generation_ = 0;
};

// The rules and widths a paragraph is broken with, by character index of the text.
struct LineBreaker {
  std::function<LineBreak(size_t i)> breakBefore;  // before character i (0 < i < size)
  std::function<bool(size_t i)> clusterEdge;       // i lies between two grapheme clusters
  std::function<bool(size_t i)> trailing;          // character i is left out at a line's end (spaces)
  std::function<float(size_t b, size_t e)> width;  // characters [b, e) drawn as one line
};

struct LineSpan {
  size_t begin = 0, end = 0;  // trailing spaces left out
  bool cut = false;           // the line ends inside a phrase
};

// Greedy line breaking of [begin, end) (no line feeds inside) at `max_width` (<= 0: one line).
// Lines break at phrase breaks. Only a phrase wider than a line by itself is cut inside: at its
// word breaks when it has some, filling lines from where it starts; a word wider than a line at
// its character breaks likewise (the rules leave no break before a closing mark); and a piece with
// neither at grapheme cluster edges, starting on a line of its own.
std::vector<LineSpan> BreakParagraph(const LineBreaker& rules, size_t begin, size_t end, float max_width);

// Keeps the captions of a group of buttons at one size. Each frame it checks its captions; when a
// text or rectangle changed it picks the largest size, at most each caption's own size when it
// joined, at which every caption fits its rectangle in at most `maxLines` lines broken between
// words, and gives it to all of them. When none down to `minFontSize` fits, they all take
// `minFontSize` and a caption that still overflows shrinks alone (the label's best fit).
class TextFitGroup : public Component {
 public:
  int maxLines = 2;
  float minFontSize = 20;
  // Adds a caption; its current font size is the most it gets.
  void Add(Text& caption);
  // The size given to the captions at the last fit (0 before the first).
  float fontSize() const { return fontSize_; }
  // Fits now, whatever changed.
  void Fit();

 protected:
  void OnShow() override { Refit(); }
  void OnLateFrame() override { Refit(); }

 private:
  void Refit();
  struct Member {
    Handle<Text> text;
    float ownSize = 0;
  };
  std::vector<Member> members_;
  std::string signature_;
  float fontSize_ = 0;
};

}  // namespace ld
