// Text layout with the real fonts: spaced Japanese breaks between its phrases, captions of a group
// share one size, and a wrapped text field draws its caret where its text ends.
#include <algorithm>
#include <string>
#include <vector>

#include "e2e/sdl_fixture.h"
#include "engine/core/unicode.h"
#include "engine/core/utf8.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace ld::testing {
namespace {

bool ClosingMark(char32_t c) { return std::u32string_view(U"。、」』）！？").find(c) != std::u32string_view::npos; }
// A phrase ends at a space or after an ideographic comma or full stop.
bool EndsPhrase(char32_t c) { return text::IsSpace(c) || std::u32string_view(U"、。，．！？").find(c) != std::u32string_view::npos; }

TEST_F(SdlEngineTest, SpacedJapaneseBreaksBetweenPhrasesAtEveryWidth) {
  const char* texts[] = {
      "セーブしていない データは きえてしまうよ。 ゲームを おわりにしても いい？",
      "しゃしんを つぎの フォルダに ほぞんしたよ。",
      "1から 999までの かずを いれてね。",
      "よかったら レビューを かいてね！ ルメオディルを もっと たのしくしたり、もっと すてきな ゲームを つくったりする",
  };
  for (const char* utf8 : texts) {
    const std::u32string s = text::DecodeUtf8(utf8);
    for (float width = 200; width <= 640; width += 20) {
      const TextLines l = Text::layout(utf8, 32, width, false, 1);
      ASSERT_FALSE(l.lines.empty());
      for (size_t k = 1; k < l.lines.size(); ++k) {
        const size_t b = static_cast<size_t>(l.lines[k].begin);
        SCOPED_TRACE(std::string(utf8) + " at width " + std::to_string(width) + ", line " + std::to_string(k));
        EXPECT_FALSE(ClosingMark(s[b])) << "a closing mark starts a line";
        if (EndsPhrase(s[b - 1])) continue;
        // Inside a phrase: only when the phrase is wider than the line by itself.
        size_t pb = b, pe = b;
        while (pb > 0 && !EndsPhrase(s[pb - 1])) --pb;
        while (pe < s.size() && !text::IsSpace(s[pe]) && (pe == pb || !EndsPhrase(s[pe - 1]))) ++pe;
        const std::string phrase = text::EncodeUtf8(std::u32string_view(s).substr(pb, pe - pb));
        EXPECT_GT(Text::layout(phrase, 32, 0, false, 1).width(), width) << "cut inside \"" << phrase << "\"";
      }
      for (const TextLines::Line& line : l.lines) EXPECT_LE(line.width, width);
    }
  }
}

// A child types a sentence into a speech bubble's field (180 x 72, as the bubbles have) one
// character a frame: its lines start only where a phrase or a word starts, never inside a word.
TEST_F(SdlEngineTest, ATypedBubbleTextWrapsBetweenWordsInThaiJapaneseAndKorean) {
  struct Case {
    int language;
    const char* typed;
    std::vector<const char*> words;  // each on one line
  };
  const Case cases[] = {
      {10, "วันนี้ฉันไปเล่นกับเพื่อนที่สวนสนุก", {"วันนี้", "เพื่อน", "สนุก"}},
      {1, "今日は友達と公園で遊びました", {"今日", "友達", "公園", "遊び"}},
      {2, "오늘은 친구랑 공원에서 놀았어요", {"오늘은", "친구랑", "공원에서", "놀았어요"}},
  };
  GameObject& bubble = scene().CreateObject("bubble");
  bubble.SetSize({180, 72});
  auto& field = bubble.AddComponent<InputField>();
  field.wrapLines = true;
  field.fontSize = 30;
  Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    engine->uiLanguage = c.language;
    field.SetText("");
    field.Focus();
    const std::u32string typed = text::DecodeUtf8(c.typed);
    for (char32_t ch : typed) {
      backend->PushText(text::EncodeUtf8(std::u32string(1, ch)));
      Step();
    }
    EXPECT_EQ(field.text(), c.typed) << "all of it fits";
    const Text& label = *field.textLabel();
    const TextLines l = label.LayOut(label.fontSize);
    EXPECT_GE(l.lines.size(), 2u) << "the text wraps";
    const std::u32string s = text::DecodeUtf8(label.text());
    const text::Breaks breaks(s);
    for (size_t k = 1; k < l.lines.size(); ++k) {
      const auto at = static_cast<size_t>(l.lines[k].begin);
      EXPECT_TRUE(breaks.before(at) == LineBreak::Phrase || breaks.before(at) == LineBreak::Word)
          << "line " << k << " starts inside a word: "
          << text::EncodeUtf8(std::u32string_view(s).substr(at, s.size() - at));
    }
    for (const char* w : c.words) {
      const size_t p = s.find(text::DecodeUtf8(w));
      ASSERT_NE(p, std::u32string::npos) << w;
      size_t lines_over = 0;
      for (const TextLines::Line& line : l.lines)
        lines_over += static_cast<size_t>(line.begin) < p + text::DecodeUtf8(w).size() && static_cast<size_t>(line.end) > p;
      EXPECT_EQ(lines_over, 1u) << w << " is split";
    }
    field.EndEdit();
  }
}

// Emoji come from the colour emoji font, drawn in their own colours whatever the label's colour,
// scaled from the font's 109-pixel strike to the label's size.
TEST_F(SdlEngineTest, EmojiDrawInColourAtTheLabelsSize) {
  GameObject& o = scene().CreateObject("label");
  o.SetSize({400, 100});
  Text& label = o.AddComponent<Text>();
  label.fontSize = 40;
  label.color = {0.2f, 0.2f, 0.25f, 1};
  label.SetText("ok \U0001F600");
  Frame f = Draw();
  int top = 1 << 30, bottom = -1, yellow = 0;
  for (int y = 640 - 50; y < 640 + 50; ++y)
    for (int x = 360 - 200; x < 360 + 200; ++x) {
      const Rgba c = f.At(x, y);
      if (c.r > 200 && c.g > 150 && c.b < 110) {
        ++yellow;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  SaveOutput(f, "emoji_label");
  ASSERT_GT(yellow, 100) << "the face is drawn in yellow, not tinted grey and not a box";
  EXPECT_GE(bottom - top + 1, 28) << "about the height of the text";
  EXPECT_LE(bottom - top + 1, 52) << "scaled down from the strike";
}

class CaptionGroup : public SdlEngineTest {
 public:
  Text& Caption(GameObject& parent, const std::string& s, Vec2 size, float font_size) {
    GameObject& o = scene().CreateObject("caption", &parent);
    o.SetSize(size);
    Text& t = o.AddComponent<Text>();
    t.fontSize = font_size;
    t.wrap = false;
    t.SetText(s);
    return t;
  }
};

TEST_F(CaptionGroup, ShareOneSizeAndWrapALongCaptionBeforeShrinking) {
  GameObject& menu = scene().CreateObject("menu");
  auto& group = menu.AddComponent<TextFitGroup>();
  const char* captions[] = {"Vollbild", "Speichern / Laden", "Einstellungen", "Spiel beenden"};
  std::vector<Text*> texts;
  for (const char* c : captions) {
    texts.push_back(&Caption(menu, c, {190, 76}, 30));
    group.Add(*texts.back());
  }
  Step(2);
  const float size = texts[0]->fontSize;
  for (Text* t : texts) EXPECT_FLOAT_EQ(t->fontSize, size) << t->text();
  EXPECT_GE(size, 24.f) << "a readable size, not the half that best fit gave the long ones";
  const TextLines save = texts[1]->LayOut(size);
  ASSERT_EQ(save.lines.size(), 2u) << "\"Speichern /\" above \"Laden\"";
  EXPECT_EQ(save.lines[1].begin, 12);
  EXPECT_FALSE(save.cutInsidePhrase);
  EXPECT_EQ(texts[2]->LayOut(size).lines.size(), 1u);

  // A new language refits the group: a caption no size fits takes the least size, all with it.
  texts[0]->SetText("Supercalifragilisticexpialidocious");
  Step(2);
  EXPECT_FLOAT_EQ(group.fontSize(), group.minFontSize);
  for (Text* t : texts) EXPECT_FLOAT_EQ(t->fontSize, group.minFontSize) << t->text();
  EXPECT_TRUE(texts[0]->bestFit) << "the one that still overflows shrinks alone";
  EXPECT_FALSE(texts[0]->wrap) << "on one line, never wrapped inside its word";
  EXPECT_TRUE(texts[1]->wrap) << "the others still wrap between their words";
}

// A long word with a soft hyphen, "Über­schreiben": one line where it fits, the soft hyphen unseen;
// where it does not, two lines at a large size, the first ending in a drawn hyphen.
TEST_F(CaptionGroup, ALongWordBreaksAtItsSoftHyphenBeforeShrinking) {
  const std::string word = "\u00DCber\u00ADschreiben";
  const float plain = Text::layout("\u00DCberschreiben", 30, 0, true, 6).width();
  const float hyphened = Text::layout("\u00DCber-", 30, 0, true, 6).width();
  const TextLines wide = Text::layout(word, 30, 400, true, 6);
  ASSERT_EQ(wide.lines.size(), 1u);
  EXPECT_FLOAT_EQ(wide.width(), plain) << "the soft hyphen takes no room inside a line";

  GameObject& button = scene().CreateObject("button");
  Text& caption = Caption(button, word, {176, 80}, 30);
  caption.bold = true;
  caption.language = 6;
  button.AddComponent<TextFitGroup>().Add(caption);
  Step(2);
  EXPECT_GE(caption.fontSize, 27.f) << "two lines rather than a small font";
  const TextLines l = caption.LayOut(caption.fontSize);
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_EQ(l.lines[0].end, 5) << "after the soft hyphen";
  EXPECT_FALSE(l.cutInsidePhrase);
  EXPECT_NEAR(l.lines[0].width, hyphened * caption.fontSize / 30, 2) << "the first line ends in a hyphen";
}

TEST_F(CaptionGroup, ACjkCaptionShrinksRatherThanBreakingInsideAWord) {
  GameObject& menu = scene().CreateObject("menu");
  auto& group = menu.AddComponent<TextFitGroup>();
  Text& full_screen = Caption(menu, "フルスクリーン", {150, 76}, 30);
  Text& share = Caption(menu, "シェア", {150, 76}, 30);
  full_screen.language = share.language = 1;
  group.Add(full_screen);
  group.Add(share);
  Step(2);
  EXPECT_LT(full_screen.fontSize, 30.f);
  EXPECT_FLOAT_EQ(share.fontSize, full_screen.fontSize);
  EXPECT_EQ(full_screen.LayOut(full_screen.fontSize).lines.size(), 1u);
}

TEST_F(SdlEngineTest, AWrappedFieldDrawsItsCaretWhereItsTextEnds) {
  GameObject& box = scene().CreateObject("bubble");
  box.SetSize({180, 72});
  auto& field = box.AddComponent<InputField>();
  field.fontSize = 30;
  field.wrapLines = true;
  field.textColor = {1, 0, 0, 1};  // the caret red
  Step();
  field.textLabel()->color = {1, 1, 1, 1};  // the text white
  field.Focus();
  field.SetText("Hello my friend!");
  field.SetCaretPosition(16);
  Frame f = Draw();
  // The text's ink: two lines, the last one ending just left of the caret.
  int lowest = 0, right = 0, caret_x = -1;
  for (int y = 640 - 36; y < 640 + 36; ++y)
    for (int x = 360 - 90; x < 360 + 90; ++x) {
      const Rgba c = f.At(x, y);
      if (c.r > 200 && c.g > 200) lowest = std::max(lowest, y);
      if (c.r > 200 && c.g < 60) caret_x = x;
    }
  for (int y = lowest - 10; y <= lowest; ++y)
    for (int x = 360 - 90; x < 360 + 90; ++x)
      if (f.At(x, y).r > 200 && f.At(x, y).g > 200) right = std::max(right, x);
  SaveOutput(f, "wrapped_field");
  EXPECT_GT(lowest, 640) << "two lines: the last one below the middle";
  ASSERT_GE(caret_x, 0) << "the caret is drawn";
  EXPECT_NEAR(caret_x, right, 8);
}

}  // namespace
}  // namespace ld::testing
