// The Unicode rules label layout relies on: decoding, script of a character, line break
// opportunities and grapheme cluster edges.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/backend/sdl/unicode_text.h"

namespace ld::text {
namespace {

TEST(Utf8, DecodesAndReplacesEachMalformedByte) {
  EXPECT_EQ(DecodeUtf8("aé한😀"), U"aé한😀");
  EXPECT_EQ(EncodeUtf8(U"aé한😀"), "aé한😀");
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string decoded;
  };
  const Case cases[] = {
      {"lone continuation", "a\x80"
                            "b",
       U"a\uFFFDb"},
      {"cut sequence", "\xE3\x81", U"\uFFFD\uFFFD"},
      {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded) << c.name;
}

TEST(Scripts, PickTheFontFamilyOfEachCharacter) {
  struct Case {
    char32_t cp;
    Script script;
    bool cjk;
  };
  const Case cases[] = {
      {U'a', Script::Latin, false},   {U'ệ', Script::Latin, false},    {U'Ж', Script::Cyrillic, false},
      {U'ก', Script::Thai, false},     {U'\u0E48', Script::Thai, false}, {U'漢', Script::Han, true},
      {U'か', Script::Kana, true},     {U'한', Script::Hangul, true},    {U'。', Script::Common, true},
      {U'1', Script::Common, false},   {U'\u0301', Script::Inherited, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScriptOf(c.cp), c.script) << std::hex << static_cast<uint32_t>(c.cp);
    EXPECT_EQ(IsCjk(c.cp), c.cjk) << std::hex << static_cast<uint32_t>(c.cp);
  }
}

// Where a line may break in `text`: a '|' before every allowed position.
std::string Breaks(std::u32string_view t) {
  std::u32string out;
  for (size_t i = 0; i < t.size(); ++i) {
    if (CanBreakBefore(t, i)) out += U'|';
    out += t[i];
  }
  return EncodeUtf8(out);
}

TEST(LineBreaks, AtSpacesBetweenCjkCharactersAndAtZeroWidthSpaces) {
  EXPECT_EQ(BreakBefore(U"a b", 2), LineBreak::Phrase);
  EXPECT_EQ(BreakBefore(U"漢字", 1), LineBreak::Character);
  struct Case {
    std::u32string text;
    const char* breaks;
  };
  const Case cases[] = {
      {U"two words", "two |words"},
      {U"a  b", "a  |b"},
      {U"no\u00A0break", "no\u00A0break"},
      {U"漢字かな", "漢|字|か|な"},
      {U"見る。次", "見|る。|次"},
      {U"「本」だ", "「本」|だ"},
      {U"ทดสอบ\u200Bคำ", "ทดสอบ\u200B|คำ"},
      {U"ภาษาไทย", "ภาษาไทย"},
      {U"한국어 문장", "한국어 |문장"},
  };
  for (const Case& c : cases) EXPECT_EQ(Breaks(c.text), c.breaks);
}

// `text` broken into lines `width` units wide with the game's rules, every character one unit
// wide (a zero-width space none); the lines joined by '/'.
std::string Wrapped(std::u32string_view t, float width) {
  LineBreaker rules;
  rules.breakBefore = [&](size_t i) { return BreakBefore(t, i); };
  rules.clusterEdge = [&](size_t i) { return IsClusterEdge(t, i); };
  rules.trailing = [&](size_t i) { return IsSpace(t[i]) || t[i] == 0x200B; };
  rules.width = [&](size_t b, size_t e) {
    return static_cast<float>(std::count_if(t.begin() + b, t.begin() + e, [](char32_t c) { return c != 0x200B; }));
  };
  std::u32string out;
  for (const LineSpan& l : BreakParagraph(rules, 0, t.size(), width)) {
    if (!out.empty()) out += U'/';
    out += t.substr(l.begin, l.end - l.begin);
  }
  return EncodeUtf8(out);
}

TEST(LineBreaks, UseTheSpacesBetweenPhrasesAndCutOnlyAPhraseTooWideForALine) {
  struct Case {
    std::u32string text;
    float width;
    const char* lines;
  };
  const Case cases[] = {
      // Spaced Japanese: a phrase that fits a line is never split.
      {U"セーブしていない データは きえてしまうよ。", 16, "セーブしていない データは/きえてしまうよ。"},
      {U"1から 999までの かずを いれてね。", 17, "1から 999までの かずを/いれてね。"},
      {U"よかったら レビューを かいてね！ ルメオディルを もっと", 19, "よかったら レビューを かいてね！/ルメオディルを もっと"},
      // A phrase wider than a line fills the line it starts on, cut between characters.
      {U"はい ひだりみぎにスクロールするとみられるよ", 8, "はい ひだりみぎ/にスクロールする/とみられるよ"},
      // No spaces (Chinese): character breaks, a closing mark never starts a line.
      {U"向左右滑动可以查看更多类别。", 6, "向左右滑动可/以查看更多类/别。"},
      {U"あいうえおかきくけこ。", 10, "あいうえおかきくけ/こ。"},
      // A Latin word too long for a line starts a line of its own and is cut there.
      {U"a Supercalifragilistic", 8, "a/Supercal/ifragili/stic"},
      {U"two words here", 9, "two words/here"},
      // Thai breaks at its zero-width spaces, and inside a word only when it must.
      {U"ทดสอบ\u200Bคำ", 5, "ทดสอบ/คำ"},
      {U"ภาษาไทย", 3, "ภาษ/าไท/ย"},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrapped(c.text, c.width), c.lines) << EncodeUtf8(c.text);
}

TEST(Clusters, KeepMarksWithTheirBase) {
  const std::u32string thai = U"กี่";  // base, vowel above, tone mark
  EXPECT_FALSE(IsClusterEdge(thai, 1));
  EXPECT_FALSE(IsClusterEdge(thai, 2));
  const std::u32string leading = U"กเล";  // เ is written before the consonant ล it is spoken after
  EXPECT_TRUE(IsClusterEdge(leading, 1));
  EXPECT_FALSE(IsClusterEdge(leading, 2));
  const std::u32string latin = U"e\u0301x";
  EXPECT_FALSE(IsClusterEdge(latin, 1));
  EXPECT_TRUE(IsClusterEdge(latin, 2));
  const std::u32string flags = U"\U0001F1EF\U0001F1F5\U0001F1F0\U0001F1F7";  // two flags
  EXPECT_FALSE(IsClusterEdge(flags, 1));
  EXPECT_TRUE(IsClusterEdge(flags, 2));
  EXPECT_FALSE(IsClusterEdge(flags, 3));
}

}  // namespace
}  // namespace ld::text
