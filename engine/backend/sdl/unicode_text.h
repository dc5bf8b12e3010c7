// Unicode helpers for laying out labels: the script of a character (which font family draws
// it), grapheme cluster edges and line break opportunities (UTF-8 decoding: engine/core/utf8.h).
// No SDL here, so these rules can be tested on their own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/utf8.h"
#include "engine/ui/text.h"

namespace ld::text {

// The writing system a character belongs to, as far as the choice of font cares. Common
// characters (spaces, digits, punctuation) and Inherited ones (combining marks) take the script
// of the text around them.
enum class Script { Common, Inherited, Latin, Cyrillic, Greek, Thai, Han, Kana, Hangul, Other };
Script ScriptOf(char32_t cp);

// The four-letter script tag text shaping wants ("Latn", "Thai", "Hani", ...), or nullptr for
// Common and Inherited.
const char* ScriptTag(Script s);

// True for characters drawn by the CJK font family: Han, kana, Hangul, CJK punctuation and
// full-width forms.
bool IsCjk(char32_t cp);

// True when `cp` attaches to the character before it (combining marks, Thai vowel and tone
// marks, joiners, variation selectors): no font change and no line break in front of it.
bool IsMark(char32_t cp);

bool IsSpace(char32_t cp);

// How a line may break between text[i-1] and text[i]: between phrases after spaces and after a
// zero-width space (Thai marks its word edges so); between characters inside CJK text and where
// CJK meets other scripts, except before closing punctuation, small kana and the prolonged sound
// mark, or after opening brackets. Thai words have no such places; see IsClusterEdge.
LineBreak BreakBefore(std::u32string_view text, size_t i);
inline bool CanBreakBefore(std::u32string_view text, size_t i) { return BreakBefore(text, i) != LineBreak::None; }

// Whether position i (0 < i < size) lies between two grapheme clusters, so that a word too long
// for its line can be cut there.
bool IsClusterEdge(std::u32string_view text, size_t i);

}  // namespace ld::text
