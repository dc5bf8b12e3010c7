// Fonts that arrive while the game runs (the browser fetches the CJK fonts and the colour emoji
// after the start): what was laid out with a stand-in is laid out again with the font, and the
// screen, even one left undrawn while nothing changed, shows it at once.
#include <gtest/gtest.h>

#include "engine/core/utf8.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"

namespace ld {
namespace {

using testing::EngineTest;

// One line per text; a character is half the font size wide in the stand-in face and the whole
// size in the real one, as kana are.
class FontsArriving : public EngineTest {
 protected:
  FontsArriving() : saved_(Text::layout) {
    backend.sleepWhenIdle = true;
    Text::layout = [this](std::string_view utf8, float size, float, bool, int) {
      TextLines l;
      l.lineHeight = size;
      const int n = static_cast<int>(text::DecodeUtf8(utf8).size());
      l.lines.push_back({0, n, static_cast<float>(n) * size * (fontIn ? 1.f : 0.5f)});
      return l;
    };
  }
  ~FontsArriving() override {
    engine.reset();
    Text::layout = saved_;
  }
  // What the renderer does when it finds the font: the label it drew without it draws again,
  // and every layout is measured again.
  void FontArrives(Text& drawn_without) {
    fontIn = true;
    drawn_without.Redraw();
    Text::FontsArrived();
  }

  bool fontIn = false;

 private:
  Text::LayoutFn saved_;
};

TEST_F(FontsArriving, LabelsAndFieldsLaidOutWithAStandInTakeTheFontInTheNextFrame) {
  GameObject& button = scene().CreateObject("button");
  button.SetSize({200, 100});
  Text& caption = button.AddComponent<Text>();
  caption.SetText("ねこねこ");
  caption.fontSize = 60;
  auto& group = scene().CreateObject("group").AddComponent<TextFitGroup>();
  group.maxLines = 1;
  group.minFontSize = 20;
  group.Add(caption);

  GameObject& bubble = scene().CreateObject("bubble");
  bubble.SetSize({220, 100});
  auto& field = bubble.AddComponent<InputField>();
  field.wrapLines = true;
  field.fontSize = 60;
  field.SetText("いぬいぬ");

  for (int i = 0; i < 3; ++i) engine->Step();
  ASSERT_FLOAT_EQ(group.fontSize(), 60) << "four stand-in characters fit at the full size";
  ASSERT_FLOAT_EQ(field.textLabel()->fontSize, 60);
  const int drawn = backend.drawnFrames;
  const int version = caption.version();
  engine->Step();
  ASSERT_EQ(backend.drawnFrames, drawn) << "nothing changed, nothing drawn";

  FontArrives(caption);
  engine->Step();
  EXPECT_EQ(backend.drawnFrames, drawn + 1) << "the frame with the font is drawn";
  EXPECT_NE(caption.version(), version);
  EXPECT_LT(group.fontSize(), 60) << "the captions of the group fit again, with the font";
  EXPECT_LE(4 * group.fontSize(), 200);
  EXPECT_LT(field.textLabel()->fontSize, 60) << "so does a field not being edited";
  EXPECT_LE(4 * field.textLabel()->fontSize, 220 - 2 * field.padding);
}

}  // namespace
}  // namespace ld
