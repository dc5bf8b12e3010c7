// Unicode helpers for label layout: scripts, cluster edges, break opportunities.
#include "engine/backend/sdl/unicode_text.h"

namespace ld::text {

namespace {
bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool IsThaiMark(char32_t c) { return c == 0x0E31 || In(c, 0x0E33, 0x0E3A) || In(c, 0x0E47, 0x0E4E); }

bool IsHan(char32_t c) {
  return In(c, 0x2E80, 0x2FDF) || In(c, 0x3005, 0x3007) || In(c, 0x3021, 0x3029) || In(c, 0x3038, 0x303B) ||
         In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FFF) || In(c, 0xF900, 0xFAFF) || In(c, 0x20000, 0x3FFFF);
}
bool IsKana(char32_t c) { return In(c, 0x3041, 0x30FF) || In(c, 0x31F0, 0x31FF) || In(c, 0xFF66, 0xFF9F); }
bool IsHangul(char32_t c) {
  return In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F) || In(c, 0xA960, 0xA97F) || In(c, 0xAC00, 0xD7FF);
}
// CJK punctuation, enclosed and compatibility forms, full-width forms.
bool IsCjkSymbol(char32_t c) {
  return In(c, 0x3000, 0x303F) || In(c, 0x3200, 0x33FF) || In(c, 0xFE30, 0xFE4F) || In(c, 0xFF00, 0xFF65) ||
         In(c, 0xFFE0, 0xFFEF);
}

// Characters that must not start a line in CJK text (closing punctuation, small kana, marks).
bool NoBreakBefore(char32_t c) {
  static const char32_t kList[] = U"、。，．：；！？）］｝〉》」』】〕〗〙〛’”ー…‥・ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ々〻゛゜ゝゞヽヾ)]},.:;!?%";
  for (char32_t k : kList)
    if (k && k == c) return true;
  return false;
}
// Characters that must not end a line in CJK text (opening brackets and quotes).
bool NoBreakAfter(char32_t c) {
  static const char32_t kList[] = U"（［｛〈《「『【〔〖〘〚‘“([{";
  for (char32_t k : kList)
    if (k && k == c) return true;
  return false;
}
}  // namespace

bool IsMark(char32_t c) {
  return In(c, 0x0300, 0x036F) || In(c, 0x0483, 0x0489) || In(c, 0x1AB0, 0x1AFF) || In(c, 0x1DC0, 0x1DFF) ||
         In(c, 0x20D0, 0x20FF) || In(c, 0xFE00, 0xFE0F) || In(c, 0xFE20, 0xFE2F) || c == 0x200C || c == 0x200D ||
         In(c, 0x3099, 0x309A) || In(c, 0xE0100, 0xE01EF) || IsThaiMark(c) || In(c, 0x1160, 0x11FF);
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x00A0 || c == 0x3000 || In(c, 0x2000, 0x200A); }

bool IsCjk(char32_t c) { return IsHan(c) || IsKana(c) || IsHangul(c) || IsCjkSymbol(c); }

Script ScriptOf(char32_t c) {
  if (IsMark(c) && !In(c, 0x0E00, 0x0E7F) && !In(c, 0x1160, 0x11FF)) return Script::Inherited;
  if (c < 0x80) return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? Script::Latin : Script::Common;
  if (In(c, 0x00C0, 0x024F)) return (c == 0xD7 || c == 0xF7) ? Script::Common : Script::Latin;
  if (In(c, 0x0250, 0x02AF) || In(c, 0x1E00, 0x1EFF) || In(c, 0x2C60, 0x2C7F) || In(c, 0xA720, 0xA7FF) ||
      In(c, 0xAB30, 0xAB6F) || In(c, 0xFB00, 0xFB06))
    return Script::Latin;
  if (In(c, 0x0370, 0x03FF) || In(c, 0x1F00, 0x1FFF)) return Script::Greek;
  if (In(c, 0x0400, 0x052F) || In(c, 0x1C80, 0x1C8F) || In(c, 0x2DE0, 0x2DFF) || In(c, 0xA640, 0xA69F))
    return Script::Cyrillic;
  if (In(c, 0x0E00, 0x0E7F)) return Script::Thai;
  if (IsHangul(c)) return Script::Hangul;
  if (IsKana(c)) return Script::Kana;
  if (IsHan(c)) return Script::Han;
  if (IsCjkSymbol(c) || In(c, 0x0080, 0x00BF) || In(c, 0x02B0, 0x02FF) || In(c, 0x2000, 0x2BFF) ||
      In(c, 0xFE50, 0xFE6F) || In(c, 0xFFF0, 0xFFFF))
    return Script::Common;
  return Script::Other;
}

const char* ScriptTag(Script s) {
  switch (s) {
    case Script::Latin: return "Latn";
    case Script::Cyrillic: return "Cyrl";
    case Script::Greek: return "Grek";
    case Script::Thai: return "Thai";
    case Script::Han: return "Hani";
    case Script::Kana: return "Kana";
    case Script::Hangul: return "Hang";
    case Script::Common:
    case Script::Inherited:
    case Script::Other: return nullptr;
  }
  return nullptr;
}

bool IsClusterEdge(std::u32string_view t, size_t i) {
  if (i == 0 || i >= t.size()) return false;
  char32_t prev = t[i - 1], cur = t[i];
  if (IsMark(cur)) return false;
  if (prev == 0x200D) return false;                  // zero-width joiner binds both sides
  if (In(prev, 0x0E40, 0x0E44)) return false;        // a Thai leading vowel goes with the consonant after it
  if (prev == '\r' && cur == '\n') return false;
  // Regional indicator pairs (flags) stay together.
  if (In(prev, 0x1F1E6, 0x1F1FF) && In(cur, 0x1F1E6, 0x1F1FF)) {
    size_t run = 0;
    for (size_t k = i; k > 0 && In(t[k - 1], 0x1F1E6, 0x1F1FF); --k) ++run;
    return run % 2 == 0;
  }
  if (In(cur, 0x1F3FB, 0x1F3FF)) return false;      // skin tone modifiers
  return true;
}

LineBreak BreakBefore(std::u32string_view t, size_t i) {
  if (i == 0 || i >= t.size()) return LineBreak::None;
  char32_t prev = t[i - 1], cur = t[i];
  if (!IsClusterEdge(t, i)) return LineBreak::None;
  if (IsSpace(cur)) return LineBreak::None;  // spaces stay at the end of the line they follow
  if (IsSpace(prev) && prev != 0x00A0) return LineBreak::Phrase;
  if (prev == 0x200B) return LineBreak::Phrase;  // zero-width space: an explicit break opportunity
  bool cjkPrev = IsHan(prev) || IsKana(prev) || IsCjkSymbol(prev);
  bool cjkCur = IsHan(cur) || IsKana(cur) || IsCjkSymbol(cur);
  if (cjkPrev || cjkCur) {
    if (NoBreakBefore(cur) || NoBreakAfter(prev)) return LineBreak::None;
    // Latin next to CJK may break too (mixed strings like "音楽Music").
    return LineBreak::Character;
  }
  return LineBreak::None;
}

}  // namespace ld::text
