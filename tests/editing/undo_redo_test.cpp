// Undo, redo and the mirror toggle on the real game screen: the one-step swap in every slot
// category, the button sprites, what a new choice, an empty slot and a category switch do to the
// steps, mirrored steps, dragged positions, animated and recoloured items, and the mirror flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/naming.h"
#include "engine/ui/button.h"
#include "game/dressing_fixture.h"

namespace ld::testing {
namespace {

class UndoRedo : public DressingTest {
 protected:
  GameObject& Slot(int c) { return *gc->SlotObject(c); }
  // The code the slot of category c shows, read from its art as undo reads it.
  std::string Shows(int c) { return CodeOfDisplayed(SpriteOf(Slot(c)), ControllerOf(Slot(c))); }
  // Whether the slot shows entry i of its catalogue (hair by the first five characters).
  bool ShowsEntry(int c, int i) {
    const std::string& code = Entry(c, i).sCode;
    const bool hair = c >= category::HairFront && c <= category::HairAdd;
    return Shown(gc->SlotObject(c)->handle()) && (hair ? HairKey(Shows(c)) == HairKey(code) : Shows(c) == code);
  }
  void Press(const Handle<GameObject>& button) {
    ASSERT_TRUE(button && button->activeInHierarchy()) << "the button is not shown";
    button->GetComponent<Button>()->Click();
  }
  void Undo() { Press(gc->GO_ButtonUndo); }
  void Redo() { Press(gc->GO_ButtonRedo); }
  void Mirror() { Press(gc->GO_ButtonMirror); }
  // The UI atlas sprite a button shows (atlas lookups hand out named copies).
  static std::string UiSprite(const Handle<GameObject>& button) { return WithoutCloneSuffix(SpriteOf(button)); }
  // The undo and redo button sprites, e.g. "95/96".
  std::string Buttons() { return UiSprite(gc->GO_ButtonUndo) + "/" + UiSprite(gc->GO_ButtonRedo); }
  Vec3 CataloguePosition(int c, int i, bool mirrored = false) {
    const Contents& e = Entry(c, i);
    return {static_cast<float>(mirrored ? -e.iXPosition : e.iXPosition), static_cast<float>(e.iYPosition),
            Slot(c).localPosition().z};
  }
  void MarkSounds() { soundMark = backend.PlayedClips().size(); }
  std::vector<std::string> SoundsSinceMark() const {
    auto all = backend.PlayedClips();
    return {all.begin() + static_cast<long>(soundMark), all.end()};
  }

  size_t soundMark = 0;
};

bool AlwaysWorn(int c) {
  return c == category::Eyebrows || c == category::Eyes || c == category::Mouth || c == category::HairFront;
}

TEST_F(UndoRedo, UndoAndRedoSwapTheLastTwoItemsInEverySlotCategory) {
  const int a = 2, b = 3;
  for (int c = 0; c < kSingleSlotCount; ++c) {
    SCOPED_TRACE("category " + std::to_string(c));
    Select(c);
    EXPECT_EQ(Buttons(), "94/96") << "a new category starts without steps";
    Wear(c, a);
    // An always-worn slot records the item it showed (the opening outfit's entry 0); an empty
    // slot records nothing, nor does the lower-body slot dressed in the other lower-body category.
    EXPECT_EQ(Buttons(), AlwaysWorn(c) ? "95/96" : "94/96");
    if (AlwaysWorn(c)) {
      EXPECT_EQ(gc->iUndo, 0);
    }
    Wear(c, b);
    EXPECT_EQ(Buttons(), "95/96");

    Undo();
    EXPECT_TRUE(ShowsEntry(c, a)) << Shows(c);
    EXPECT_EQ(Buttons(), "94/97");
    Redo();
    EXPECT_TRUE(ShowsEntry(c, b)) << Shows(c);
    EXPECT_EQ(Buttons(), "95/96");
    Undo();
    EXPECT_TRUE(ShowsEntry(c, a)) << "a second undo without a new choice swaps back: " << Shows(c);
    EXPECT_EQ(Buttons(), "94/97");
  }
}

TEST_F(UndoRedo, WithoutAStepTheButtonsOnlyClick) {
  for (bool undo : {true, false}) {
    SCOPED_TRACE(undo ? "undo" : "redo");
    Select(category::Eyes);
    const std::string before = Shows(category::Eyes);
    MarkSounds();
    undo ? Undo() : Redo();
    ASSERT_EQ(SoundsSinceMark().size(), 1u);
    EXPECT_NE(SoundsSinceMark()[0].find("Click"), std::string::npos);
    EXPECT_EQ(Shows(category::Eyes), before);
    EXPECT_EQ(Buttons(), "94/96");
    EXPECT_FALSE(gc->bMirrorToggle);
  }
}

TEST_F(UndoRedo, ASecondUndoInARowDoesNothing) {
  // One step each way: the second press finds no step, so it only clicks; the item, its place,
  // the mirror toggle and the redo step all stay as the first press left them.
  for (int c : {category::Eyes, category::Tops}) {
    SCOPED_TRACE("category " + std::to_string(c));
    Select(c);
    Wear(c, 1);
    Wear(c, 2);
    Undo();
    ASSERT_TRUE(ShowsEntry(c, 1)) << Shows(c);
    const Vec3 place = Slot(c).localPosition();
    const float scale = Slot(c).localScale().x;
    MarkSounds();
    Undo();
    ASSERT_EQ(SoundsSinceMark().size(), 1u);
    EXPECT_NE(SoundsSinceMark()[0].find("Click"), std::string::npos);
    EXPECT_TRUE(ShowsEntry(c, 1)) << Shows(c);
    EXPECT_EQ(Slot(c).localPosition(), place);
    EXPECT_EQ(Slot(c).localScale().x, scale);
    EXPECT_EQ(Buttons(), "94/97");
    EXPECT_EQ(gc->iRedo, 2) << "the redo step still brings back the later item";
    Redo();
    EXPECT_TRUE(ShowsEntry(c, 2)) << Shows(c);
  }
}

TEST_F(UndoRedo, ANewChoiceClearsTheRedoStep) {
  Wear(category::Tops, 1);
  gc->OnClickItem(2);
  Undo();
  ASSERT_EQ(Buttons(), "94/97");
  gc->OnClickItem(3);
  EXPECT_EQ(Buttons(), "95/96") << "the choice records item 1 and forgets item 2";
  EXPECT_FALSE(gc->bRedo);
  Redo();
  EXPECT_TRUE(ShowsEntry(category::Tops, 3)) << "redo has nothing left to bring back";
  Undo();
  EXPECT_TRUE(ShowsEntry(category::Tops, 1));
}

TEST_F(UndoRedo, ASwitchToAnotherCategoryForgetsBothSteps) {
  struct Case {
    int target;
    bool buttonsShown;
  };
  const Case cases[] = {{category::Shoes, true},    {category::Eyebrows, true}, {category::Pets, false},
                        {category::Letters, false}, {category::Backgrounds, false}};
  for (const Case& k : cases) {
    for (bool redo_stored : {false, true}) {
      SCOPED_TRACE("to category " + std::to_string(k.target) + (redo_stored ? " with redo" : " with undo"));
      Wear(category::Tops, 1);
      gc->OnClickItem(2);
      if (redo_stored) Undo();
      ASSERT_EQ(Buttons(), redo_stored ? "94/97" : "95/96");
      // A second tap on the current tab only scrolls its grid.
      gc->OnClickCategory(category::Tops);
      EXPECT_EQ(Buttons(), redo_stored ? "94/97" : "95/96");

      const std::string shirt = Shows(category::Tops);
      gc->OnClickCategory(k.target);
      EXPECT_EQ(Buttons(), "94/96");
      EXPECT_FALSE(gc->bUndo);
      EXPECT_FALSE(gc->bRedo);
      EXPECT_EQ(Shown(gc->GO_ButtonUndo), k.buttonsShown);
      EXPECT_EQ(Shown(gc->GO_ButtonRedo), k.buttonsShown);
      if (k.buttonsShown) {
        const std::string before = Shows(k.target);
        Undo();
        Redo();
        EXPECT_EQ(Shows(k.target), before);
      }
      EXPECT_EQ(Shows(category::Tops), shirt);
    }
  }
}

TEST_F(UndoRedo, AChoiceOnAnEmptySlotKeepsTheEarlierStep) {
  Wear(category::Socks, 1);
  EXPECT_EQ(Buttons(), "94/96") << "no socks were worn, nothing to undo";

  Wear(category::Tops, 1);
  gc->OnClickItem(2);
  gc->OnClickDelete();
  ASSERT_FALSE(Shown(gc->GO_Shirt));
  gc->OnClickItem(3);
  EXPECT_EQ(gc->iUndo, 1) << "the step stored before the shirt was taken off stays";
  Undo();
  EXPECT_TRUE(ShowsEntry(category::Tops, 1));
  EXPECT_EQ(gc->iRedo, 3);

  // Undo onto an empty slot shows the item again and has nothing to keep for redo.
  gc->OnClickItem(4);
  gc->OnClickDelete();
  Undo();
  EXPECT_TRUE(ShowsEntry(category::Tops, 1));
  EXPECT_EQ(Buttons(), "94/96");
}

TEST_F(UndoRedo, TheOtherLowerBodyCategorysItemIsNoStep) {
  Wear(category::LowerB, 1);
  Wear(category::LowerA, 1);
  EXPECT_EQ(Buttons(), "94/96") << "undo could not put the other category's item back";
  Undo();
  EXPECT_TRUE(ShowsEntry(category::LowerA, 1));
  gc->OnClickItem(2);
  Undo();
  EXPECT_TRUE(ShowsEntry(category::LowerA, 1));
}

TEST_F(UndoRedo, AStepBringsBackTheMirrorStateAndSetsTheToggle) {
  Select(category::Glasses);
  Mirror();
  Wear(category::Glasses, 1);
  gc->OnClickItem(2);
  Mirror();
  gc->OnClickItem(3);
  ASSERT_EQ(Slot(category::Glasses).localScale().x, 1.f);

  Undo();
  EXPECT_TRUE(ShowsEntry(category::Glasses, 2));
  EXPECT_EQ(Slot(category::Glasses).localScale(), (Vec3{-1, 1, 0}));
  EXPECT_EQ(Slot(category::Glasses).localPosition(), CataloguePosition(category::Glasses, 2, /*mirrored=*/true));
  EXPECT_TRUE(gc->bMirrorToggle) << "undo turns the toggle on again";
  EXPECT_EQ(UiSprite(gc->GO_ButtonMirror), "90");
  EXPECT_TRUE(gc->GetMirror(category::Glasses));

  Redo();
  EXPECT_TRUE(ShowsEntry(category::Glasses, 3));
  EXPECT_EQ(Slot(category::Glasses).localScale(), (Vec3{1, 1, 0}));
  EXPECT_FALSE(gc->bMirrorToggle);
  EXPECT_EQ(UiSprite(gc->GO_ButtonMirror), "91");
  EXPECT_FALSE(gc->GetMirror(category::Glasses));
  EXPECT_TRUE(gc->bUndoMirror) << "the flipped pair is the undo step now";
}

TEST_F(UndoRedo, TheMirrorToggleChangesOnlyTheNextItem) {
  EXPECT_EQ(UiSprite(gc->GO_ButtonMirror), "91") << "the toggle starts off";
  Wear(category::Tops, 1);
  const Vec3 scale = Slot(category::Tops).localScale();
  MarkSounds();
  Mirror();
  EXPECT_TRUE(gc->bMirrorToggle);
  EXPECT_EQ(UiSprite(gc->GO_ButtonMirror), "90");
  ASSERT_EQ(SoundsSinceMark().size(), 1u);
  EXPECT_NE(SoundsSinceMark()[0].find("Click"), std::string::npos);
  EXPECT_EQ(Slot(category::Tops).localScale(), scale) << "the worn shirt stays as it is";
  EXPECT_FALSE(gc->GetMirror(category::Tops));
  EXPECT_EQ(Buttons(), "94/96");

  gc->OnClickItem(2);
  EXPECT_EQ(Slot(category::Tops).localScale(), (Vec3{-1, 1, 0}));
  Mirror();
  EXPECT_FALSE(gc->bMirrorToggle);
  EXPECT_EQ(UiSprite(gc->GO_ButtonMirror), "91");
}

TEST_F(UndoRedo, DraggableSlotsGetTheirDraggedPositionBack) {
  const Vec3 dragged{50, -40, 0};
  for (int c = 0; c < kSingleSlotCount; ++c) {
    if (AlwaysWorn(c)) continue;
    SCOPED_TRACE("category " + std::to_string(c));
    Wear(c, 1);
    Slot(c).SetLocalPosition(dragged.x, dragged.y);
    gc->OnClickItem(2);
    Undo();
    ASSERT_TRUE(ShowsEntry(c, 1));
    const Vec3 at = Slot(c).localPosition();
    if (Category(c).draggable) {
      EXPECT_FLOAT_EQ(at.x, dragged.x);
      EXPECT_FLOAT_EQ(at.y, dragged.y);
    } else {
      EXPECT_EQ(at, CataloguePosition(c, 1));
    }
    Redo();
    EXPECT_EQ(Slot(c).localPosition(), CataloguePosition(c, 2)) << "the second item had not been moved";
  }
}

TEST_F(UndoRedo, TheDepthStaysInTheLayerOrder) {
  Wear(category::Tops, 1);
  gc->OnClickItem(2);
  const float recorded = gc->V_Undo.z;
  gc->OnClickLayer();  // the shirt goes under the lower-body clothing: renumbered
  const float renumbered = Slot(category::Tops).localPosition().z;
  ASSERT_NE(renumbered, recorded);
  Undo();
  EXPECT_FLOAT_EQ(Slot(category::Tops).localPosition().z, renumbered);
}

TEST_F(UndoRedo, AnAnimatedItemIsKnownByItsCodeWhileItShowsAnotherFrame) {
  for (int c : {category::Eyes, category::Mouth, category::HairBack, category::HairAdd, category::Coats}) {
    SCOPED_TRACE("category " + std::to_string(c));
    const int animated = Find(c, Animated);
    Wear(c, animated);
    const std::string code = Entry(c, animated).sCode;
    for (int i = 0; i < 600 && SpriteOf(Slot(c)).substr(0, 5) == code.substr(0, 5); ++i) Step();
    ASSERT_NE(SpriteOf(Slot(c)).substr(0, 5), code.substr(0, 5)) << "the animation never left its first frame";
    const int other = Find(c, Still);
    gc->OnClickItem(other);
    EXPECT_EQ(gc->iUndo, animated);
    Undo();
    EXPECT_EQ(ControllerOf(Slot(c)), code);
  }
}

TEST_F(UndoRedo, RecolouredHairIsKnownByTheFirstFiveCharactersOfItsCode) {
  Select(category::HairFront);
  gc->OnClickColorItem(3);
  gc->OnClickItem(4);
  gc->OnClickItem(5);
  ASSERT_NE(SpriteOf(Slot(category::HairFront)), Entry(category::HairFront, 5).sCode) << "shows recoloured art";
  Undo();
  EXPECT_TRUE(ShowsEntry(category::HairFront, 4)) << Shows(category::HairFront);
  EXPECT_EQ(gc->iRedo, 5);
  EXPECT_EQ(TintOf(gc->GO_HairFrontBase), HairColor(4)) << "still in hair colour 3";
}

TEST_F(UndoRedo, MirrorFlagsAreSetAndReadForSlotCategoriesOnly) {
  struct Case {
    int category;
    bool kept;
  };
  const Case cases[] = {{-1, false}, {0, true}, {9, true}, {17, true}, {18, false}, {25, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE("category " + std::to_string(k.category));
    gc->SetMirror(k.category, true);
    EXPECT_EQ(gc->GetMirror(k.category), k.kept);
    gc->SetMirror(k.category, false);
    EXPECT_FALSE(gc->GetMirror(k.category));
  }
  gc->SetMirror(category::LowerB, true);
  EXPECT_FALSE(gc->GetMirror(category::LowerA)) << "the two lower-body categories keep a flag each";
  EXPECT_EQ(gc->bMirror.size(), static_cast<size_t>(kSingleSlotCount));
}

}  // namespace
}  // namespace ld::testing
