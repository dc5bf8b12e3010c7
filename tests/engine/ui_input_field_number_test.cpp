// Input fields that take whole numbers only, and fields that select their text when they get the
// focus so that typing replaces it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace ld {
namespace {

using testing_ui::UiTest;

// The field sits at the centre, and the second box at y 400 gives a tap somewhere to land that
// ends the edit. `changes` keeps the reported texts in order, so a test sees in-between values as
// well as the last one.
class NumberFieldTest : public UiTest {
 protected:
  void SetUp() override {
    GameObject& box = Box("Page", {0, 0}, {300, 80});
    field = &box.AddComponent<InputField>();
    field->onValueChanged = [this](const std::string& t) { changes.push_back(t); };
    Box("Elsewhere", {0, 400}, {200, 100});
  }
  void Tap(Vec2 at = {0, 0}) {
    backend.Tap(at);
    Steps(2);
  }
  // One frame with this typing and these editing keys.
  void Frame(std::string typed, std::vector<EditKey> keys = {}) {
    Input& in = backend.InputAt(0);
    in.text = std::move(typed);
    in.editKeys = std::move(keys);
    Steps(1);
  }
  // The selection object may be null, which counts as not shown.
  bool SelectionShown() const { return field->selectionObject() && field->selectionObject()->activeSelf(); }

  InputField* field = nullptr;
  std::vector<std::string> changes;
};

TEST_F(NumberFieldTest, AnIntegerFieldTakesDigitsAndALeadingMinusOnly) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // Refused characters drop out one by one and the rest stays: "3.5" loses its point and becomes
  // "35", and "--3" loses one minus. Full-width digits and the full-width minus turn into ASCII,
  // while the Arabic digit and the plus are refused.
  const Case cases[] = {
      {"42", "42"},   {"1abc", "1"},       {"abc", ""},  {"-5", "-5"},  {"5-", "5"},    {"--3", "-3"},
      {"3.5", "35"},  {" 7 ", "7"},        {"１２", "12"}, {"－８", "-8"}, {"٣", ""},      {"+9", "9"},
  };
  field->contentType = InputField::ContentType::Integer;
  Tap();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed '") + c.typed + "'");
    // The field keeps its focus from the one tap above, so each case must start from empty text;
    // leftover digits would end up in the next result.
    field->SetText("");
    Frame(c.typed);
    EXPECT_EQ(field->text(), c.kept);
  }
}

TEST_F(NumberFieldTest, TheMinusSignGoesOnlyInFrontAndNothingGoesBeforeIt) {
  field->contentType = InputField::ContentType::Integer;
  field->SetText("12");
  Tap();
  // Left moves the caret in between 1 and 2, where a minus is refused. After Home it is accepted,
  // and the later 3 is refused because it would give "3-12".
  Frame("", {EditKey::Left});
  Frame("-");
  EXPECT_EQ(field->text(), "12") << "not inside the number";
  Frame("", {EditKey::Home});
  Frame("-");
  EXPECT_EQ(field->text(), "-12");
  Frame("", {EditKey::Home});
  Frame("3");
  EXPECT_EQ(field->text(), "-12") << "nothing before the sign";
  // Text set by code is taken as it is.
  field->SetText("x1");
  EXPECT_EQ(field->text(), "x1");
}

TEST_F(NumberFieldTest, TheFocusingTapSelectsAllAndTypingReplacesIt) {
  field->contentType = InputField::ContentType::Integer;
  field->selectAllOnFocus = true;
  // Set without notifying, so that `changes` holds just the typed edits at the end.
  field->SetTextWithoutNotify("417");
  Tap({-100, 0});  // anywhere in the field
  ASSERT_TRUE(field->focused());
  EXPECT_TRUE(field->allSelected());
  EXPECT_TRUE(SelectionShown());
  EXPECT_GT(field->selectionObject()->size().x, 0);
  EXPECT_FALSE(field->caretObject()->activeSelf()) << "the selection shows instead of the caret";

  Frame("x");  // refused: the number stays selected
  EXPECT_EQ(field->text(), "417");
  EXPECT_TRUE(field->allSelected());
  // Replacing the selection counts as a single edit: `changes` gets "2" with no empty text before
  // it.
  Frame("2");
  EXPECT_EQ(field->text(), "2");
  EXPECT_FALSE(field->allSelected());
  EXPECT_FALSE(SelectionShown());
  Frame("5");
  EXPECT_EQ(field->text(), "25");
  EXPECT_EQ(changes, (std::vector<std::string>{"2", "25"})) << "one change per edit";
}

TEST_F(NumberFieldTest, KeysAndTapsOnASelection) {
  struct Case {
    const char* name;
    std::vector<EditKey> keys;
    bool second_tap;
    const char* typed;
    const char* result;
  };
  // Left and Home collapse the selection to its start, so typing 1 gives "1417"; End collapses it
  // to the end and gives "4171". Backspace and Delete remove the whole selection.
  const Case cases[] = {
      {"backspace clears", {EditKey::Backspace}, false, "", ""},
      {"delete clears", {EditKey::Delete}, false, "9", "9"},
      {"left goes to the start", {EditKey::Left}, false, "1", "1417"},
      {"home goes to the start", {EditKey::Home}, false, "1", "1417"},
      {"end keeps the end", {EditKey::End}, false, "1", "4171"},
      {"a second tap places the caret", {}, true, "", "417"},
  };
  field->selectAllOnFocus = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    field->SetText("417");
    Tap();
    ASSERT_TRUE(field->allSelected());
    if (!c.keys.empty()) Frame("", c.keys);
    if (c.second_tap) Tap();
    EXPECT_FALSE(field->allSelected());
    if (*c.typed) Frame(c.typed);
    EXPECT_EQ(field->text(), c.result);
    // If the focus stayed, the next case's tap would be a second tap, which places the caret
    // instead of selecting all.
    Tap({0, 400});  // elsewhere: ends the edit
    ASSERT_FALSE(field->focused());
  }
}

TEST_F(NumberFieldTest, NoSelectionWithoutTextOrAfterTheEdit) {
  field->selectAllOnFocus = true;
  Tap();
  EXPECT_FALSE(field->allSelected()) << "an empty field has nothing to select";
  Frame("ab");
  Tap({0, 400});
  EXPECT_FALSE(field->allSelected());
  EXPECT_FALSE(SelectionShown());
  Tap();
  EXPECT_TRUE(field->allSelected()) << "each new focus selects again";
  // Without the setting a tap puts the caret and selects nothing.
  Tap({0, 400});
  field->selectAllOnFocus = false;
  Tap();
  EXPECT_FALSE(field->allSelected());
  Frame("c");
  // Just the length is checked: "ab" plus one letter makes three wherever the tap put the caret.
  EXPECT_EQ(field->text().size(), 3u);
}

TEST_F(NumberFieldTest, ACompositionOverASelectionReplacesIt) {
  field->selectAllOnFocus = true;
  field->SetText("old");
  Tap();
  ASSERT_TRUE(field->allSelected());
  engine.input().composition = "にほ";
  Steps(1);
  // The selected text goes as soon as composing starts, but the composed characters show in the
  // label alone; text() stays empty until they are committed.
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(field->textLabel()->text(), "にほ");
  engine.input().composition.clear();
  Frame("日本");
  EXPECT_EQ(field->text(), "日本");
}

}  // namespace
}  // namespace ld
