// Input fields: focus, typing and editing on code points, the character limit, ending an edit
// exactly once, IME composition and the caret.
#include "engine/ui/input_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace ld {
namespace {

using testing_ui::UiTest;

// The field covers 400 x 80 around the origin. The button at y 400 counts its own clicks, which
// shows whether a tap that ends an edit still does its normal work. `ended` keeps the text of each
// finished edit, so its size tells how often the end was reported.
class InputFieldTest : public UiTest {
 protected:
  void SetUp() override {
    GameObject& box = Box("Name", {0, 0}, {400, 80});
    field = &box.AddComponent<InputField>();
    field->SetPlaceholder("Your name");
    field->onEndEdit = [this](const std::string& t) { ended.push_back(t); };
    field->onValueChanged = [this](const std::string&) { ++changes; };
    GameObject& other = Box("Other", {0, 400}, {200, 100});
    other.AddComponent<Button>().onClick = [this] { ++otherClicks; };
  }
  // Taps the middle of the field. A short text ends left of that point, so the caret lands after
  // its last character.
  void Focus() {
    backend.Tap({0, 0});
    Steps(2);
  }
  // Fills in the input of the next frame and runs that frame; the field takes it only while it has
  // the focus.
  void Type(std::string text) {
    backend.InputAt(0).text = std::move(text);
    Steps(1);
  }
  // Several keys given together are all handled in the same frame, in the order of the list.
  void Keys(std::vector<EditKey> keys) {
    backend.InputAt(0).editKeys = std::move(keys);
    Steps(1);
  }
  EventSystem& events() { return engine.events(); }

  InputField* field = nullptr;
  std::vector<std::string> ended;
  int changes = 0, otherClicks = 0;
};

TEST_F(InputFieldTest, TapFocusesAndAsksForTheKeyboard) {
  EXPECT_FALSE(field->focused());
  EXPECT_FALSE(events().textInputWanted);
  EXPECT_TRUE(field->placeholderLabel()->gameObject().activeSelf());
  Focus();
  EXPECT_TRUE(field->focused());
  EXPECT_EQ(events().selected(), field);
  EXPECT_TRUE(events().textInputWanted);
  // The reported rectangle is as wide as the field itself.
  EXPECT_FLOAT_EQ(events().textInputRect.size.x, 400);
  Type("Mia");
  EXPECT_EQ(field->textLabel()->text(), "Mia");
  EXPECT_FALSE(field->placeholderLabel()->gameObject().activeSelf());
  EXPECT_TRUE(ended.empty());
}

// The input of one frame. The text goes in before the keys act: "ab" with Home and Backspace
// leaves "ab" with the caret at 0.
struct Edit {
  std::string text;
  std::vector<EditKey> keys;
};

// A limit of 0 means no limit. The caret counts code points, not bytes: after "añ" it is 2,
// although the text takes 3 bytes in UTF-8.
struct EditCase {
  const char* name;
  int limit;
  std::vector<Edit> edits;
  std::string text;
  int caret;
};

class InputFieldEdits : public InputFieldTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(InputFieldEdits, EditsWorkOnCodePoints) {
  const EditCase& c = GetParam();
  field->characterLimit = c.limit;
  Focus();
  for (const Edit& e : c.edits) {
    backend.InputAt(0).text = e.text;
    backend.InputAt(0).editKeys = e.keys;
    Steps(1);
  }
  EXPECT_EQ(field->text(), c.text);
  EXPECT_EQ(field->caretPosition(), c.caret);
  // With no composition going on, the label shows exactly the stored text.
  EXPECT_EQ(field->textLabel()->text(), c.text);
}

using K = EditKey;
// The limit applies to the text as it stands at each edit. With limit 4, "ab" leaves room for two,
// so "cdef" adds "cd"; with limit 2, "éé" is full, Backspace frees one place and "ü" fills it.
// Keys that have nothing to act on, such as Delete at the end, leave text and caret alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputFieldEdits,
    ::testing::Values(
        EditCase{"Typing", 0, {{"ab", {}}, {"c", {}}}, "abc", 3},
        EditCase{"BackspaceRemovesWholeCharacters", 0, {{"añ日🙂", {}}, {"", {K::Backspace, K::Backspace}}}, "añ", 2},
        EditCase{"BackspaceAtTheStartDoesNothing", 0, {{"ab", {K::Home, K::Backspace}}}, "ab", 0},
        EditCase{"DeleteAfterArrows", 0, {{"héllo", {K::Home, K::Right, K::Delete}}}, "hllo", 1},
        EditCase{"DeleteAtTheEndDoesNothing", 0, {{"ab", {K::Delete}}}, "ab", 2},
        EditCase{"InsertAtTheCaret", 0, {{"ac", {K::Left}}, {"日本", {}}}, "a日本c", 3},
        EditCase{"HomeAndEnd", 0, {{"xyz", {K::Home}}, {"a", {K::End}}, {"b", {}}}, "axyzb", 5},
        EditCase{"ArrowsStopAtTheEnds", 0, {{"ab", {K::Right, K::Right, K::Left, K::Left, K::Left}}}, "ab", 0},
        EditCase{"LimitCountsCodePoints", 3, {{"日本語です", {}}, {"x", {}}}, "日本語", 3},
        EditCase{"LimitCutsAPaste", 4, {{"ab", {}}, {"cdef", {}}}, "abcd", 4},
        EditCase{"LimitRoomAfterBackspace", 2, {{"éé", {K::Backspace}}, {"ü", {}}}, "éü", 2},
        EditCase{"LineBreaksAndTabsAreDropped", 0, {{"a\nb\tc\r", {}}}, "abc", 3}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(InputFieldTest, EnterEndsEditingOnce) {
  Focus();
  Type("Leo");
  Keys({EditKey::Enter});
  EXPECT_EQ(ended, std::vector<std::string>{"Leo"});
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(events().selected(), nullptr);
  EXPECT_FALSE(events().textInputWanted);
  EXPECT_FALSE(field->caretObject()->activeSelf());
  // The field has lost its focus, so neither this text, nor another Enter, nor a tap on empty
  // space may change it or report the end again.
  Type("more");
  Keys({EditKey::Enter});
  backend.Tap({300, -500});
  Steps(5);
  EXPECT_EQ(ended, std::vector<std::string>{"Leo"});
  EXPECT_EQ(field->text(), "Leo");
}

TEST_F(InputFieldTest, APressElsewhereEndsEditingOnce) {
  struct Case {
    const char* name;
    Vec2 at;
    int otherClicks;
  };
  // The tap that ends the edit is not swallowed: on the button it also clicks it once, on empty
  // space it clicks nothing.
  for (Case c : {Case{"on a button", {0, 400}, 1}, Case{"on nothing", {300, -500}, 0}}) {
    SCOPED_TRACE(c.name);
    ended.clear();
    otherClicks = 0;
    // Both cases share one field, so the "Ana" left by the first has to go before the second types
    // it again.
    field->SetTextWithoutNotify("");
    Focus();
    Type("Ana");
    backend.Tap(c.at);
    Steps(4);
    EXPECT_EQ(ended, std::vector<std::string>{"Ana"});
    EXPECT_FALSE(field->focused());
    EXPECT_FALSE(events().textInputWanted);
    EXPECT_EQ(otherClicks, c.otherClicks);
    Type("x");
    EXPECT_EQ(field->text(), "Ana");
  }
}

TEST_F(InputFieldTest, MovingToAnotherFieldKeepsTheKeyboard) {
  GameObject& box = Box("Second", {0, -200}, {400, 80});
  auto& second = box.AddComponent<InputField>();
  Focus();
  backend.Tap({0, -200});
  Steps(3);
  // The first field reports its end although nothing was typed. That end must not withdraw the
  // keyboard request, which the second field needs from now on.
  EXPECT_EQ(ended.size(), 1u);
  EXPECT_TRUE(second.focused());
  EXPECT_TRUE(events().textInputWanted);
  Type("z");
  EXPECT_EQ(second.text(), "z");
  EXPECT_EQ(field->text(), "");
}

TEST_F(InputFieldTest, ValueChangesAreReportedPerEdit) {
  Focus();
  Type("ab");
  // Both keys fall in one frame and make one change, "ab" to "b", the second after typing.
  // Backspace at the start changes nothing, and so does setting "b" over "b"; "new" is the third
  // change.
  Keys({EditKey::Left, EditKey::Backspace});
  Keys({EditKey::Home, EditKey::Backspace});  // nothing to delete
  EXPECT_EQ(changes, 2);
  field->SetText("b");
  field->SetText("new");
  EXPECT_EQ(changes, 3);
}

TEST_F(InputFieldTest, CompositionShowsAfterTheCaretUntilCommitted) {
  Focus();
  Type("ab");
  Keys({EditKey::Left});
  // The caret stands between a and b, so the composed characters show there, as "aにほb", while
  // text() stays "ab".
  engine.input().composition = "にほ";
  Steps(1);
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(field->textLabel()->text(), "aにほb");
  EXPECT_TRUE(field->compositionObject()->activeSelf());
  EXPECT_GT(field->compositionObject()->size().x, 0);
  EXPECT_GT(field->compositionObject()->localPosition().x, field->caretObject()->localPosition().x);
  EXPECT_FALSE(field->placeholderLabel()->gameObject().activeSelf());

  // Cleared before the commit, so the label shows the committed characters once and the
  // composition object is hidden again.
  engine.input().composition.clear();
  Type("日本");
  EXPECT_EQ(field->text(), "a日本b");
  EXPECT_EQ(field->textLabel()->text(), "a日本b");
  EXPECT_FALSE(field->compositionObject()->activeSelf());
}

TEST_F(InputFieldTest, CaretBlinksOnRealTimeAndTypingShowsIt) {
  // With game time stopped, the caret can only blink on real time.
  engine.time().timeScale = 0;
  Focus();
  EXPECT_TRUE(field->caretObject()->activeSelf());
  Steps(33);  // past half a second
  EXPECT_FALSE(field->caretObject()->activeSelf());
  // Each further 30 frames flips the caret here, so these counts depend on how much real time one
  // step stands for.
  Steps(30);
  EXPECT_TRUE(field->caretObject()->activeSelf());
  Steps(30);
  ASSERT_FALSE(field->caretObject()->activeSelf());
  // The caret is in its hidden phase at this point, so its showing again comes from the typing and
  // not from the blinking.
  Type("a");
  EXPECT_TRUE(field->caretObject()->activeSelf());
  float before = field->caretObject()->localPosition().x;
  Type("b");
  EXPECT_GT(field->caretObject()->localPosition().x, before);
}

TEST_F(InputFieldTest, TapPutsTheCaretNearestTheTap) {
  field->SetTextWithoutNotify("abcdef");
  Focus();
  EXPECT_EQ(field->caretPosition(), 6);  // a tap right of the text puts the caret at its end
  float letter = InputField::measure("a", field->fontSize);
  // The text starts at the field's left edge, -200, plus the padding. A tap 1.2 letters in is
  // nearer to the gap after the first letter than to the one after the second, so the caret goes
  // to 1.
  backend.Tap({-200 + field->padding + letter * 1.2f, 0});
  Steps(2);
  EXPECT_EQ(field->caretPosition(), 1);
}

// A read-only field can still be focused and ended with Enter, but it asks for no keyboard and
// ignores typing and deleting. One that is not interactable does not take the focus at all.
TEST_F(InputFieldTest, ReadOnlyAndNotInteractable) {
  field->SetTextWithoutNotify("fixed");
  field->readOnly = true;
  Focus();
  EXPECT_TRUE(field->focused());
  EXPECT_FALSE(events().textInputWanted);
  Keys({EditKey::Backspace});
  Type("x");
  EXPECT_EQ(field->text(), "fixed");
  Keys({EditKey::Enter});
  EXPECT_EQ(ended, std::vector<std::string>{"fixed"});

  field->interactable = false;
  Focus();
  EXPECT_FALSE(field->focused());
}

TEST_F(InputFieldTest, HidingAFocusedFieldEndsEditing) {
  Focus();
  Type("Zoe");
  // Hiding has to finish the edit like any other end: the text is reported once, the keyboard
  // request is withdrawn and nothing stays selected.
  field->gameObject().SetActive(false);
  Steps(2);
  EXPECT_EQ(ended, std::vector<std::string>{"Zoe"});
  EXPECT_FALSE(events().textInputWanted);
  EXPECT_EQ(events().selected(), nullptr);
}

TEST_F(InputFieldTest, SetTextRespectsTheLimit) {
  field->characterLimit = 2;
  // Four code points are cut to two. "ña" is three bytes long, so a cut by bytes would have split
  // or lost a character.
  field->SetText("ñañu");
  EXPECT_EQ(field->text(), "ña");
}

}  // namespace
}  // namespace ld

namespace ld {
namespace {

// A speech bubble's field: wrapped and centred in the box, while typed exactly as afterwards, and
// full when no more fits at the least size.
class WrappedField : public InputFieldTest {
 protected:
  void SetUp() override {
    // The base set-up creates `field`, so it has to run before the settings below. The font may
    // then shrink from 32 down to 16 to make the text fit.
    InputFieldTest::SetUp();
    field->wrapLines = true;
    field->fontSize = 32;
    field->minFontSize = 16;
  }
  Text* label() { return field->textLabel(); }
  GameObject* caret() { return field->caretObject(); }
  // Types one character a frame until the field refuses one; returns how many it took.
  int TypeUntilFull(const std::string& pattern) {
    // Feeds the pattern in a cycle and takes an unchanged text as the refusal, so n is the number
    // of characters accepted before it. The pattern is cut byte by byte and must therefore be
    // ASCII. The bound ends the loop with -1 if nothing is ever refused.
    for (int n = 0; n < 1000; ++n) {
      const std::string before = field->text();
      Type(std::string(1, pattern[static_cast<size_t>(n) % pattern.size()]));
      if (field->text() == before) return n;
    }
    return -1;
  }
};

TEST_F(WrappedField, ShowsWhileTypingTheLinesItShowsAfterwards) {
  Focus();
  Type("a sentence long enough to need two lines in the box");
  ASSERT_TRUE(field->focused());
  EXPECT_TRUE(label()->wrap);
  EXPECT_EQ(label()->align, TextAlign::Center);
  EXPECT_FLOAT_EQ(label()->gameObject().localPosition().x, 0.f) << "no scrolling";
  EXPECT_EQ(label()->gameObject().size(), (Vec2{400 - 2 * field->padding, 80}));
  const float typing_size = label()->fontSize;
  // Lays the text out at the size the label uses right now, so the line count and height below are
  // those on screen.
  const TextLines lines = label()->LayOut(typing_size);
  EXPECT_GE(lines.lines.size(), 2u);
  EXPECT_LE(lines.height(), 80.f) << "the text fits the box while typed";
  EXPECT_LT(typing_size, 32.f) << "it shrank to fit";
  EXPECT_GE(typing_size, 16.f);
  // The caret at the end sits on the last line, below the middle of the box, inside it.
  EXPECT_LT(caret()->localPosition().y, 0.f);
  EXPECT_LE(std::abs(caret()->localPosition().x), 200.f);
  Keys({EditKey::Home});
  EXPECT_GT(caret()->localPosition().y, 0.f) << "at the start it is on the first line";

  Keys({EditKey::Enter});
  EXPECT_FALSE(field->focused());
  EXPECT_TRUE(label()->wrap);
  // The size and position from while typing are compared with those after Enter, so the text must
  // not jump when the focus goes.
  EXPECT_FLOAT_EQ(label()->fontSize, typing_size) << "ending the edit changes nothing on screen";
  EXPECT_FLOAT_EQ(label()->gameObject().localPosition().x, 0.f);
}

TEST_F(WrappedField, StopsTakingTextWhenTheBoxIsFullAndShowsIt) {
  Focus();
  const int taken = TypeUntilFull("ab ");
  // The pattern has spaces, so the lines can wrap between words. More than 20 characters must go
  // in, or the checks below would say little about a full box.
  ASSERT_GT(taken, 20);
  const std::string full = field->text();
  EXPECT_TRUE(field->atLimit());
  EXPECT_LE(label()->LayOut(16).height(), 80.f) << "what was taken fits at the least size";
  EXPECT_FLOAT_EQ(label()->fontSize, 16.f);
  EXPECT_TRUE(caret()->activeSelf()) << "the caret stays on while it shows the refusal";
  EXPECT_NE(caret()->GetComponent<Image>()->color, field->textColor) << "and changes colour";

  Type("more words");
  EXPECT_EQ(field->text(), full) << "nothing is cut later: it never went in";
  // A deletion clears the limit state at once, and the freed place takes the x: the text is the
  // full one with its last character swapped.
  Keys({EditKey::Backspace});
  EXPECT_FALSE(field->atLimit());
  Type("x");
  EXPECT_EQ(field->text(), full.substr(0, full.size() - 1) + "x") << "room again after a deletion";

  // Pasted text goes in as far as it fits.
  field->SetText("");
  // All 500 letters come in one frame without a space. The part that fits is kept instead of the
  // whole paste being refused, and the cut-off rest counts as a refusal, so atLimit() is true.
  Type(std::string(500, 'w'));
  EXPECT_FALSE(field->text().empty());
  EXPECT_LT(field->text().size(), 500u);
  EXPECT_TRUE(field->atLimit());
}

TEST_F(InputFieldTest, ReachingTheCharacterLimitShowsOnTheCaret) {
  field->characterLimit = 3;
  Focus();
  Type("abc");
  // Being exactly full is not yet the limit state: "abc" fills all three places and atLimit() is
  // still false. It takes a refused character, the d, to set it and to change the caret's colour.
  EXPECT_FALSE(field->atLimit());
  Type("d");
  EXPECT_EQ(field->text(), "abc");
  EXPECT_TRUE(field->atLimit());
  EXPECT_NE(field->caretObject()->GetComponent<Image>()->color, field->textColor);
}

}  // namespace
}  // namespace ld
