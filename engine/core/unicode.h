// What text layout needs to know about Unicode text, from ICU: where a line may break (UAX #14,
// with the Thai, Lao, Khmer and Burmese dictionaries for text written without spaces), where
// grapheme clusters end (UAX #29), which script a character belongs to and which clusters are
// emoji. On top of ICU's rules the game keeps three of its own: a line breaks first between the
// phrases a text spaces apart and between Thai words (found with ICU's Thai dictionary), then
// between the words inside a phrase (Chinese and Japanese ones found with ICU's dictionary), and
// only then between characters; a Thai leading vowel stays with the consonant after it; and a few
// words ICU's Thai dictionary splits wrongly stay whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ld {

// How a line may break in front of a character, from the most to the least wanted.
enum class LineBreak {
  None,
  Phrase,     // after a space, a soft hyphen or an ideographic comma or full stop, between the words
              // of a script without spaces (Thai)
  Word,       // between dictionary words inside a phrase (Chinese, Japanese), after a hyphen or slash
  Character,  // elsewhere where the rules allow it (between Han, kana or Hangul characters)
};

namespace text {

// A soft hyphen marks where a long word may break ("Über\u00ADschreiben"): a break after it ranks
// like one after a space. It is not drawn, but a line that ends after it ends in a hyphen.
inline constexpr char32_t kSoftHyphen = 0x00AD;

// The writing system a character belongs to, as far as the choice of font cares. Common
// characters (spaces, digits, punctuation) and Inherited ones (combining marks) take the script
// of the text around them.
enum class Script { Common, Inherited, Latin, Cyrillic, Greek, Thai, Han, Kana, Hangul, Other };
Script ScriptOf(char32_t cp);

// The four-letter script tag text shaping wants ("Latn", "Thai", "Arab", ...), or nullptr for
// Common and Inherited characters; `rtl` tells whether the script runs right to left.
const char* ScriptTagOf(char32_t cp, bool& rtl);

// True for characters drawn by the CJK font family: Han, kana, Hangul, and the wide and
// full-width punctuation and forms that go with them (not emoji).
bool IsCjk(char32_t cp);

// A space a line leaves out at its end (any space separator, a tab, a zero-width space).
bool IsSpace(char32_t cp);

// Whether the cluster [begin, end) of `text` is an emoji drawn in colour: a character shown as
// emoji by default, or one followed by the emoji variation selector, or a keycap or ZWJ sequence.
bool IsEmoji(std::u32string_view text, size_t begin, size_t end);

// The break places of one text, found once with ICU's line, word and character iterators.
class Breaks {
 public:
  Breaks() = default;
  explicit Breaks(std::u32string_view text);
  size_t size() const { return at_.empty() ? 0 : at_.size() - 1; }
  // How a line may break in front of character i (None at 0 and at the end).
  LineBreak before(size_t i) const { return i < at_.size() ? static_cast<LineBreak>(at_[i] & 3) : LineBreak::None; }
  // Whether i lies between two grapheme clusters (true at 0 and at the end).
  bool clusterEdge(size_t i) const { return i < at_.size() && (at_[i] & kEdge) != 0; }

 private:
  static constexpr uint8_t kEdge = 4;
  std::vector<uint8_t> at_;  // per position 0..size: the LineBreak in bits 0-1, kEdge
};

// The breaks of `text`, from a small cache of the texts analysed last on this thread (layout asks
// again for the same text at every size it tries).
const Breaks& BreaksOf(std::u32string_view text);

}  // namespace text
}  // namespace ld
