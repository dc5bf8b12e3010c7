// Unicode properties and break places for text layout, from ICU.
#include "engine/core/unicode.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utext.h>

#include <array>
#include <memory>

namespace ld::text {

namespace {

// Words ICU's Thai dictionary does not know or splits inside a syllable ("ไอเท็ม" came out as
// "ไอ|เท็|มออก", "เกมอื่นๆ" as "เก|มอื่นๆ", "การกลับ" as "การก|ลับ"): a line never breaks inside
// them, and they are cut from the words around them before the dictionary runs. Compounds the
// dictionary splits stay whole too: "(การ)กลับด้าน" ((the) flip), "ส่วนตัว" (private), "ลบออก" (remove).
constexpr std::u32string_view kWholeWords[] = {U"ไอเท็ม", U"เกม", U"กลับ", U"กลับด้าน", U"การกลับด้าน", U"ส่วนตัว", U"ลบออก"};

// A character-based break iterator per kind, made once per thread (ICU iterators are not
// thread-safe, and making one loads its rules).
icu::BreakIterator* Iterator(int kind) {
  thread_local std::array<std::unique_ptr<icu::BreakIterator>, 3> its;
  std::unique_ptr<icu::BreakIterator>& it = its[static_cast<size_t>(kind)];
  if (!it) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale& root = icu::Locale::getRoot();
    it.reset(kind == 0   ? icu::BreakIterator::createLineInstance(root, status)
             : kind == 1 ? icu::BreakIterator::createWordInstance(root, status)
                         : icu::BreakIterator::createCharacterInstance(root, status));
    if (U_FAILURE(status)) it.reset();
  }
  return it.get();
}
enum { kLine, kWord, kCharacter };

// UTF-16 of `text` with, for each UTF-16 unit and the end, the code point index it belongs to.
struct Utf16 {
  std::u16string units;
  std::vector<uint32_t> index;
  void Add(char32_t c, uint32_t i) {
    if (c >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD7C0 + (c >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
      index.push_back(i);
      index.push_back(i);
    } else {
      units.push_back(static_cast<char16_t>(c));
      index.push_back(i);
    }
  }
};

// Calls `fn(i)` for every boundary the iterator finds inside `s`, as a code point index.
template <class Fn>
void EachBoundary(int kind, const Utf16& s, uint32_t end_index, Fn fn) {
  icu::BreakIterator* found = Iterator(kind);
  if (!found || s.units.empty()) return;
  icu::BreakIterator& it = *found;
  UErrorCode status = U_ZERO_ERROR;
  UText* ut = utext_openUChars(nullptr, s.units.data(), static_cast<int64_t>(s.units.size()), &status);
  if (U_FAILURE(status)) return;
  it.setText(ut, status);
  if (U_SUCCESS(status))
    for (int32_t p = it.next(); p != icu::BreakIterator::DONE; p = it.next())
      fn(static_cast<size_t>(p) >= s.index.size() ? end_index : s.index[static_cast<size_t>(p)]);
  // The iterator keeps a pointer to the text: leave it on an empty one.
  it.setText(icu::UnicodeString());
  utext_close(ut);
}

// Thai, Lao, Khmer, Burmese: written without spaces between words.
bool IsComplexContext(char32_t c) { return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK) == U_LB_COMPLEX_CONTEXT; }

// The ideographic comma and full stop (and their full-width kin) end a clause as a space does in
// Japanese written with spaces between phrases: a list "まえがみ、うしろがみ" breaks after the comma
// rather than inside a word.
bool EndsClause(char32_t c) { return c == 0x3001 || c == 0x3002 || c == 0xFF0C || c == 0xFF0E || c == 0xFF01 || c == 0xFF1F; }

}  // namespace

Script ScriptOf(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  switch (uscript_getScript(static_cast<UChar32>(c), &status)) {
    case USCRIPT_COMMON: return Script::Common;
    case USCRIPT_INHERITED: return Script::Inherited;
    case USCRIPT_LATIN: return Script::Latin;
    case USCRIPT_CYRILLIC: return Script::Cyrillic;
    case USCRIPT_GREEK: return Script::Greek;
    case USCRIPT_THAI: return Script::Thai;
    case USCRIPT_HAN: return Script::Han;
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA: return Script::Kana;
    case USCRIPT_HANGUL: return Script::Hangul;
    default: return Script::Other;
  }
}

const char* ScriptTagOf(char32_t c, bool& rtl) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode code = uscript_getScript(static_cast<UChar32>(c), &status);
  rtl = false;
  if (U_FAILURE(status) || code == USCRIPT_COMMON || code == USCRIPT_INHERITED || code == USCRIPT_UNKNOWN) return nullptr;
  rtl = uscript_isRightToLeft(code) != 0;
  return uscript_getShortName(code);
}

bool IsCjk(char32_t c) {
  switch (ScriptOf(c)) {
    case Script::Han:
    case Script::Kana:
    case Script::Hangul: return true;
    case Script::Common: {
      if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EMOJI_PRESENTATION)) return false;
      const auto w = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
      return w == U_EA_WIDE || w == U_EA_FULLWIDTH || w == U_EA_HALFWIDTH;
    }
    default: {
      UErrorCode status = U_ZERO_ERROR;
      return uscript_getScript(static_cast<UChar32>(c), &status) == USCRIPT_BOPOMOFO;
    }
  }
}

bool IsSpace(char32_t c) { return c == '\t' || c == 0x200B || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; }

bool IsEmoji(std::u32string_view t, size_t b, size_t e) {
  if (b >= e || e > t.size()) return false;
  bool selector = false, text_selector = false, joined = false;
  for (size_t i = b + 1; i < e; ++i) {
    selector = selector || t[i] == 0xFE0F || t[i] == 0x20E3;
    text_selector = text_selector || t[i] == 0xFE0E;
    joined = joined || t[i] == 0x200D || u_hasBinaryProperty(static_cast<UChar32>(t[i]), UCHAR_EMOJI_MODIFIER);
  }
  if (text_selector) return false;
  const auto first = static_cast<UChar32>(t[b]);
  return u_hasBinaryProperty(first, UCHAR_EMOJI_PRESENTATION) || selector ||
         (joined && u_hasBinaryProperty(first, UCHAR_EXTENDED_PICTOGRAPHIC));
}

Breaks::Breaks(std::u32string_view t) {
  const size_t n = t.size();
  at_.assign(n + 1, 0);
  at_[0] = at_[n] = kEdge;
  if (n == 0) return;
  const auto end = static_cast<uint32_t>(n);

  Utf16 plain;
  for (size_t i = 0; i < n; ++i) plain.Add(t[i], static_cast<uint32_t>(i));
  EachBoundary(kCharacter, plain, end, [&](size_t i) { at_[i] |= kEdge; });
  // A Thai or Lao vowel written before its consonant belongs with it, though the cluster rules
  // make it a cluster of its own.
  for (size_t i = 1; i < n; ++i)
    if (u_hasBinaryProperty(static_cast<UChar32>(t[i - 1]), UCHAR_LOGICAL_ORDER_EXCEPTION)) at_[i] &= ~kEdge;

  // The words kept whole, where they stand as clusters of their own; the dictionary then sees
  // the text around them apart, as if zero-width spaces stood there.
  std::vector<uint8_t> inside(n + 1, 0);  // 1: a line may not break here; 2: a kept word starts
  bool any_whole = false;
  for (std::u32string_view w : kWholeWords)
    for (size_t p = t.find(w); p != std::u32string_view::npos; p = t.find(w, p + 1))
      if ((at_[p] & kEdge) && (at_[p + w.size()] & kEdge)) {
        for (size_t k = p + 1; k < p + w.size(); ++k) inside[k] = 1;
        inside[p] |= 2;
        inside[p + w.size()] |= 2;
        any_whole = true;
      }
  Utf16 marked;
  if (any_whole) {
    for (size_t i = 0; i < n; ++i) {
      if ((inside[i] & 2) && i > 0) marked.Add(0x200B, static_cast<uint32_t>(i));
      marked.Add(t[i], static_cast<uint32_t>(i));
    }
  }
  const Utf16& lines = any_whole ? marked : plain;

  std::vector<uint8_t> line(n + 1, 0), word(n + 1, 0);
  EachBoundary(kLine, lines, end, [&](size_t i) { line[i] = 1; });
  EachBoundary(kWord, lines, end, [&](size_t i) { word[i] = 1; });
  for (size_t i = 1; i < n; ++i) {
    if (!line[i] || (inside[i] & 1) || !(at_[i] & kEdge) || IsSpace(t[i])) continue;
    const char32_t prev = t[i - 1];
    LineBreak b;
    if (IsSpace(prev) || prev == kSoftHyphen || EndsClause(prev) || (IsComplexContext(prev) && IsComplexContext(t[i])))
      b = LineBreak::Phrase;
    else if (word[i])
      b = LineBreak::Word;
    else
      b = LineBreak::Character;
    at_[i] |= static_cast<uint8_t>(b);
  }
}

const Breaks& BreaksOf(std::u32string_view text) {
  struct Entry {
    std::u32string text;
    Breaks breaks;
  };
  constexpr size_t kKept = 8;
  thread_local std::array<Entry, kKept> cache;
  thread_local size_t next = 0;
  for (Entry& e : cache)
    if (e.breaks.size() == text.size() && e.text == text) return e.breaks;
  Entry& e = cache[next];
  next = (next + 1) % kKept;
  e.text = std::u32string(text);
  e.breaks = Breaks(text);
  return e.breaks;
}

}  // namespace ld::text
