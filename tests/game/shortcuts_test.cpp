// The desktop's keyboard shortcuts on the real screen, fed through the headless backend: undo and
// redo only while their buttons are shown, Ctrl+S opening the save window, Delete taking away the
// held item or the last one placed, and none of them while a text field or a window has the keys.
#include <gtest/gtest.h>

#include "catalogue/naming.h"
#include "engine/ui/input_field.h"
#include "game/dressing_fixture.h"

namespace ld::testing {
namespace {

class Shortcuts : public DressingTest {
 protected:
  void Key(Shortcut s) {
    backend.InputAt(0).shortcuts.push_back(s);
    Step();
  }
  void Delete() {
    backend.InputAt(0).editKeys.push_back(EditKey::Delete);
    Step();
  }
  std::string Shirt() { return SpriteOf(gc->GO_Shirt); }
};

TEST_F(Shortcuts, UndoAndRedoPressTheirButtonsOnlyWhileTheyAreShown) {
  const std::string a = Entry(category::Tops, 2).sCode, b = Entry(category::Tops, 5).sCode;
  Wear(category::Tops, 2);
  gc->OnClickItem(5);
  ASSERT_EQ(Shirt(), b);
  Key(Shortcut::Undo);
  EXPECT_EQ(Shirt(), a);
  Key(Shortcut::Redo);  // Ctrl+Y and Ctrl+Shift+Z alike
  EXPECT_EQ(Shirt(), b);

  // In the pets tab the buttons are hidden: the keys do nothing there.
  Key(Shortcut::Undo);
  ASSERT_EQ(Shirt(), a);
  Select(category::Pets);
  gc->OnClickMultiItems(0);
  const size_t clicks = backend.PlayedClips().size();
  Key(Shortcut::Redo);
  Key(Shortcut::Undo);
  EXPECT_EQ(backend.PlayedClips().size(), clicks);
  EXPECT_EQ(gc->L_Pet.size(), 1u);
}

TEST_F(Shortcuts, CtrlSOpensTheSaveWindow) {
  Key(Shortcut::Save);
  EXPECT_TRUE(gc->GetSaveLoad());
  // While it is open, undo stays out of reach as its button does.
  Key(Shortcut::Undo);
  EXPECT_TRUE(gc->GetSaveLoad());
}

TEST_F(Shortcuts, DeleteTakesTheLastPlacedItemsAwayOneByOne) {
  Select(category::Decorations);
  gc->OnClickMultiItems(0);
  gc->OnClickMultiItems(1);
  Select(category::Pets);
  gc->OnClickMultiItems(2);
  Step();
  Delete();
  EXPECT_TRUE(gc->L_Pet.empty());
  EXPECT_EQ(backend.PlayedClips().back(), "Delete");
  Delete();
  Step();
  ASSERT_EQ(gc->L_EtcFront.size(), 1u);
  EXPECT_EQ(WithoutCloneSuffix(SpriteOf(gc->L_EtcFront[0])), Entry(category::Decorations, 0).sCode);
  Delete();
  Delete();  // nothing left: nothing happens
  EXPECT_TRUE(gc->L_EtcFront.empty());
}

TEST_F(Shortcuts, DeleteTakesTheHeldItemFirst) {
  Wear(category::Tops, 1);
  Select(category::Pets);
  gc->OnClickMultiItems(0);
  Step();
  // A finger holds the shirt.
  backend.Press(gc->GO_Shirt->WorldPosition());
  Step(2);
  Delete();
  EXPECT_FALSE(gc->GO_Shirt->activeSelf()) << "gone, as into the trash";
  EXPECT_EQ(gc->L_Pet.size(), 1u);
  backend.Release(gc->GO_Shirt->WorldPosition());
  Step(2);
  EXPECT_FALSE(gc->GO_Shirt->activeSelf());
  EXPECT_TRUE(gc->GO_MenuCategory->activeSelf()) << "the tab row is back";
}

TEST_F(Shortcuts, TheKeysBelongToATextFieldOrAnOpenWindow) {
  Select(category::SpeechBubbles);
  gc->OnClickMultiItems(0);
  Step();
  auto* field = gc->L_SpeechBubble[0]->GetComponentInChildren<InputField>(true);
  ASSERT_NE(field, nullptr);
  field->SetEnabled(true);
  field->Focus();
  Step();
  Delete();
  Key(Shortcut::Save);
  EXPECT_EQ(gc->L_SpeechBubble.size(), 1u);
  EXPECT_FALSE(gc->GetSaveLoad());
  field->EndEdit();
  Step();

  gc->OnClickSetting();
  Delete();
  EXPECT_EQ(gc->L_SpeechBubble.size(), 1u);
}

}  // namespace
}  // namespace ld::testing
