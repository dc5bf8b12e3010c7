// Input fields: focus, typing and editing on code points, the character limit, ending an edit
// exactly once, IME composition and the caret.
#include "engine/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace ld {
namespace {

using testing_ui::UiTest;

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
  void Focus() {
    backend.Tap({0, 0});
    Steps(2);
  }
  void Type(std::string text) {
    backend.InputAt(0).text = std::move(text);
    Steps(1);
  }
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
  EXPECT_FLOAT_EQ(events().textInputRect.size.x, 400);
  Type("Mia");
  EXPECT_EQ(field->textLabel()->text(), "Mia");
  EXPECT_FALSE(field->placeholderLabel()->gameObject().activeSelf());
  EXPECT_TRUE(ended.empty());
}

struct Edit {
  std::string text;
  std::vector<EditKey> keys;
};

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
  EXPECT_EQ(field->textLabel()->text(), c.text);
}

using K = EditKey;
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
  for (Case c : {Case{"on a button", {0, 400}, 1}, Case{"on nothing", {300, -500}, 0}}) {
    SCOPED_TRACE(c.name);
    ended.clear();
    otherClicks = 0;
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
  engine.input().composition = "にほ";
  Steps(1);
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(field->textLabel()->text(), "aにほb");
  EXPECT_TRUE(field->compositionObject()->activeSelf());
  EXPECT_GT(field->compositionObject()->size().x, 0);
  EXPECT_GT(field->compositionObject()->localPosition().x, field->caretObject()->localPosition().x);
  EXPECT_FALSE(field->placeholderLabel()->gameObject().activeSelf());

  engine.input().composition.clear();
  Type("日本");
  EXPECT_EQ(field->text(), "a日本b");
  EXPECT_EQ(field->textLabel()->text(), "a日本b");
  EXPECT_FALSE(field->compositionObject()->activeSelf());
}

TEST_F(InputFieldTest, CaretBlinksOnRealTimeAndTypingShowsIt) {
  engine.time().timeScale = 0;
  Focus();
  EXPECT_TRUE(field->caretObject()->activeSelf());
  Steps(33);  // past half a second
  EXPECT_FALSE(field->caretObject()->activeSelf());
  Steps(30);
  EXPECT_TRUE(field->caretObject()->activeSelf());
  Steps(30);
  ASSERT_FALSE(field->caretObject()->activeSelf());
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
  backend.Tap({-200 + field->padding + letter * 1.2f, 0});
  Steps(2);
  EXPECT_EQ(field->caretPosition(), 1);
}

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
  field->gameObject().SetActive(false);
  Steps(2);
  EXPECT_EQ(ended, std::vector<std::string>{"Zoe"});
  EXPECT_FALSE(events().textInputWanted);
  EXPECT_EQ(events().selected(), nullptr);
}

TEST_F(InputFieldTest, SetTextRespectsTheLimit) {
  field->characterLimit = 2;
  field->SetText("ñañu");
  EXPECT_EQ(field->text(), "ña");
}

}  // namespace
}  // namespace ld

namespace ld {
namespace {

// A speech bubble's field: wrapped, centred and fitted between edits; one line that scrolls to
// keep the caret inside the box while edited.
TEST_F(InputFieldTest, WrapWhenIdleSwitchesBetweenFittedTextAndOneScrollingLine) {
  field->wrapWhenIdle = true;
  field->SetText("a long sentence that is far wider than the box it is typed into");
  Steps(1);
  Text* label = field->gameObject().FindChild("Text")->GetComponent<Text>();
  GameObject* caret = field->gameObject().FindChild("Caret");
  EXPECT_TRUE(label->wrap);
  EXPECT_TRUE(label->bestFit);
  EXPECT_EQ(label->align, TextAlign::Center);

  Focus();
  ASSERT_TRUE(field->focused());
  Keys({EditKey::End});
  EXPECT_FALSE(label->wrap);
  EXPECT_EQ(label->align, TextAlign::Left);
  const float half = field->gameObject().size().x / 2;
  EXPECT_LE(caret->localPosition().x, half) << "the caret at the end stays inside the box";
  EXPECT_LT(label->gameObject().localPosition().x, 0.f) << "the line scrolled left";

  Keys({EditKey::Enter});
  EXPECT_FALSE(field->focused());
  EXPECT_TRUE(label->wrap);
  EXPECT_FLOAT_EQ(label->gameObject().localPosition().x, 0.f);
}

}  // namespace
}  // namespace ld
