// The Unicode rules label layout relies on: decoding, script of a character, where lines may break
// and how much each break is wanted, grapheme cluster edges, emoji, and paragraphs broken with them.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/unicode.h"
#include "engine/core/utf8.h"
#include "engine/ui/text.h"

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
      {U'a', Script::Latin, false},     {U'ệ', Script::Latin, false},    {U'Ж', Script::Cyrillic, false},
      {U'ก', Script::Thai, false},       {U'\u0E48', Script::Thai, false}, {U'漢', Script::Han, true},
      {U'か', Script::Kana, true},       {U'한', Script::Hangul, true},    {U'。', Script::Common, true},
      {U'！', Script::Common, true},     {U'1', Script::Common, false},   {U'\u0301', Script::Inherited, false},
      {U'😀', Script::Common, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScriptOf(c.cp), c.script) << std::hex << static_cast<uint32_t>(c.cp);
    EXPECT_EQ(IsCjk(c.cp), c.cjk) << std::hex << static_cast<uint32_t>(c.cp);
  }
  bool rtl = true;
  EXPECT_STREQ(ScriptTagOf(U'ก', rtl), "Thai");
  EXPECT_FALSE(rtl);
  EXPECT_STREQ(ScriptTagOf(U'ب', rtl), "Arab");
  EXPECT_TRUE(rtl);
  EXPECT_EQ(ScriptTagOf(U'1', rtl), nullptr);
}

// Where a line may break in `text`: '|' before a phrase break, '/' before a word break, '.'
// before a character break.
std::string Marked(std::u32string_view t) {
  const Breaks b(t);
  std::u32string out;
  for (size_t i = 0; i < t.size(); ++i) {
    switch (b.before(i)) {
      case LineBreak::Phrase: out += U'|'; break;
      case LineBreak::Word: out += U'/'; break;
      case LineBreak::Character: out += U'.'; break;
      case LineBreak::None: break;
    }
    out += t[i];
  }
  return EncodeUtf8(out);
}

TEST(LineBreaks, PhrasesAtSpacesAndThaiWordsThenWordsThenCharacters) {
  struct Case {
    std::u32string text;
    const char* breaks;
  };
  const Case cases[] = {
      {U"two words", "two |words"},
      {U"a  b", "a  |b"},
      {U"no\u00A0break", "no\u00A0break"},
      {U"LumeoDiru/Pictures", "LumeoDiru//Pictures"},
      {U"\u00DCber\u00ADschreiben", "\u00DCber\u00AD|schreiben"},  // a soft hyphen: like a space
      // Japanese and Chinese between dictionary words, else between characters; never before a
      // closing mark or a small kana, never after an opening bracket.
      {U"今日は友達と公園で", "今.日/は/友.達/と/公.園/で"},
      {U"見る。次", "見.る。|次"},  // after an ideographic full stop or comma: like a space
      {U"「本」だ", "「本」/だ"},
      {U"ちょっと", "ちょっ.と"},
      {U"向左右滑动", "向/左.右/滑/动"},
      // Thai between its words, found with its dictionary.
      {U"วันนี้ฉันไปเล่นกับเพื่อน", "วัน|นี้|ฉัน|ไป|เล่น|กับ|เพื่อน"},
      {U"ทดสอบ\u200Bคำ", "ทดสอบ\u200B|คำ"},
      // Words the dictionary splits inside a syllable stay whole.
      {U"ไอเท็มออก", "ไอเท็ม|ออก"},
      {U"เกมอื่นๆ", "เกม|อื่นๆ"},
      {U"การกลับด้าน", "การกลับด้าน"},
      {U"ความเป็นส่วนตัว", "ความ|เป็น|ส่วนตัว"},
      // Korean at its spaces, and between syllables only where a word must be cut.
      {U"한국어 문장", "한.국.어 |문.장"},
      // Emoji: between them, never inside a sequence or a flag.
      {U"a😀🎈", "a/😀/🎈"},
      {U"\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F1EF\U0001F1F5", "\U0001F468\u200D\U0001F469\u200D\U0001F467/\U0001F1EF\U0001F1F5"},
  };
  for (const Case& c : cases) EXPECT_EQ(Marked(c.text), c.breaks);
}

// The guessed layout (the headless backend's) measures a soft hyphen as a label draws it: nothing
// inside a line, a hyphen at a line's end.
TEST(LineBreaks, ASoftHyphenTakesNoRoomUnlessItEndsALine) {
  const std::string word = "\u00DCber\u00ADschreiben";  // 13 letters of 11 units at size 20
  EXPECT_FLOAT_EQ(Text::GuessLayout(word, 20, 0).width(), 13 * 11.f);
  const TextLines two = Text::GuessLayout(word, 20, 100);
  ASSERT_EQ(two.lines.size(), 2u);
  EXPECT_EQ(two.lines[0].end, 5);
  EXPECT_FLOAT_EQ(two.lines[0].width, 5 * 11.f) << "\"\u00DCber-\"";
  EXPECT_FALSE(two.cutInsidePhrase);
}

TEST(Clusters, KeepMarksAndLeadingVowelsWithTheirBase) {
  struct Case {
    std::u32string text;
    std::vector<size_t> edges;  // inside the text
  };
  const Case cases[] = {
      {U"กี่", {}},                                        // base, vowel above, tone mark
      {U"กเล", {1}},                                       // เ is written before the ล it is spoken after
      {U"e\u0301x", {2}},                                 // a combining accent
      {U"\U0001F1EF\U0001F1F5\U0001F1F0\U0001F1F7", {2}},  // two flags
      {U"\U0001F44B\U0001F3FD!", {2}},                     // a skin tone with its hand
      {U"\r\n", {}},
  };
  for (const Case& c : cases) {
    const Breaks b(c.text);
    std::vector<size_t> edges;
    for (size_t i = 1; i < c.text.size(); ++i)
      if (b.clusterEdge(i)) edges.push_back(i);
    EXPECT_EQ(edges, c.edges) << EncodeUtf8(c.text);
  }
}

TEST(Emoji, ClustersShownAsEmojiByDefaultOrByTheirSelector) {
  struct Case {
    std::u32string cluster;
    bool emoji;
  };
  const Case cases[] = {
      {U"😀", true},          {U"\U0001F1EF\U0001F1F5", true}, {U"\u2764\uFE0F", true}, {U"1\uFE0F\u20E3", true},
      {U"\u2764", false},     {U"\u263A\uFE0E", false},         {U"a", false},           {U"漢", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsEmoji(c.cluster, 0, c.cluster.size()), c.emoji) << EncodeUtf8(c.cluster);
}

// `text` broken into lines `width` units wide with the game's rules, every character one unit
// wide (a zero-width space none); the lines joined by '/'.
std::string Wrapped(std::u32string_view t, float width) {
  const Breaks& b = BreaksOf(t);
  LineBreaker rules;
  rules.breakBefore = [&](size_t i) { return b.before(i); };
  rules.clusterEdge = [&](size_t i) { return b.clusterEdge(i); };
  rules.trailing = [&](size_t i) { return IsSpace(t[i]); };
  rules.width = [&](size_t from, size_t to) {
    return static_cast<float>(std::count_if(t.begin() + from, t.begin() + to, [](char32_t c) { return c != 0x200B; }));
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
      // A list joined by ideographic commas breaks after a comma, not inside the next word.
      {U"かおのパーツと メイク、まえがみ、うしろがみ", 14, "かおのパーツと メイク、/まえがみ、うしろがみ"},
      // A phrase wider than a line fills the line it starts on, cut between words.
      {U"はい ひだりみぎにスクロールするとみられるよ", 8, "はい ひだりみぎ/にスクロール/するとみられるよ"},
      // No spaces (Chinese, typed Japanese): between words, a closing mark never starts a line.
      {U"向左右滑动可以查看更多类别。", 6, "向左右滑动/可以查看更多/类别。"},
      {U"今日は友達と公園で遊びました", 6, "今日は友達と/公園で遊びま/した"},
      // A word wider than a line is cut between its characters.
      {U"あいうえおかきくけこ。", 10, "あいうえおかきくけ/こ。"},
      // A Latin word too long for a line starts a line of its own and is cut there.
      {U"a Supercalifragilistic", 8, "a/Supercal/ifragili/stic"},
      {U"two words here", 9, "two words/here"},
      // Thai between its words, and inside a word only when it must.
      {U"วันนี้ฉันไปเล่นกับเพื่อน", 8, "วันนี้/ฉันไป/เล่นกับ/เพื่อน"},
      {U"ภาษาไทย", 3, "ภาษ/า/ไทย"},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrapped(c.text, c.width), c.lines) << EncodeUtf8(c.text);
}

}  // namespace
}  // namespace ld::text
