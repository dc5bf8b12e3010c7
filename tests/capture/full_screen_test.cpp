// Full-screen mode: what it hides and brings back, the character group's movement, the back key.
#include "capture_fixture.h"
#include "game/game_controller.h"

namespace ld::testing {
namespace {

using Ref = Handle<GameObject> GameController::*;

// The editing interface full-screen mode hides.
const Ref kHidden[] = {&GameController::GO_ButtonDelete, &GameController::GO_ButtonUndo,
                       &GameController::GO_ButtonRedo,   &GameController::GO_ButtonMenu,
                       &GameController::GO_WindowColor,  &GameController::GO_ButtonColor,
                       &GameController::GO_ButtonLayer,  &GameController::GO_ButtonToggle,
                       &GameController::GO_ButtonMirror, &GameController::GO_MenuCategory,
                       &GameController::GO_MenuClothes,  &GameController::GO_MenuPanel,
                       &GameController::GO_SubMenu,      &GameController::GO_BannerAds};

// These tests drive the game controller's own handlers and read the result in two ways: the height
// of the character group, and which interface objects are shown.
class FullScreenTest : public CaptureTest {
 protected:
  // The group rests at 155 with the clothes menu shown, and at 30 with it hidden or in full-screen
  // mode, so a movement shows as a change between these two values.
  float GroupY() const { return gc->GO_GameObjects->localPosition().y; }
  void ExpectInterfaceHidden() {
    // The handle is tested before its name is read, so a failure on an unset one prints "?"
    // instead of dereferencing null.
    for (Ref r : kHidden) EXPECT_FALSE(Shown(gc->*r)) << (gc->*r ? (gc->*r)->name() : "?");
  }
};

TEST_F(FullScreenTest, EnteringWithTheClothesMenuShownMovesTheCharacterAndHidesTheEditingInterface) {
  OpenScreen();
  gc->OnClickMenu();  // entered from the open side menu
  ASSERT_EQ(gc->iMenuClothes, 1);
  ASSERT_FLOAT_EQ(GroupY(), 155);
  // The mark is taken after the side menu was opened, so the sound of that click is not counted.
  const size_t mark = SoundMark();
  gc->OnClickFullScreen();
  EXPECT_EQ(SoundsSince(mark).size(), 1u) << "one click";
  EXPECT_TRUE(gc->bFullScreen);
  EXPECT_FALSE(gc->bMenu);
  ExpectInterfaceHidden();
  EXPECT_TRUE(Shown(gc->GO_ButtonPicture));
  EXPECT_TRUE(Shown(gc->GO_ButtonMovie));
  EXPECT_FALSE(Shown(gc->GO_ButtonFullScreenCancel)) << "the cancel button waits for the movement";
  // Half a second is enough for the whole way from 155 to 30; the cancel button is checked on both
  // sides of it.
  Run(0.5f);
  EXPECT_FLOAT_EQ(GroupY(), 30);
  EXPECT_TRUE(Shown(gc->GO_ButtonFullScreenCancel));

  // Leaving moves the group back and then restores the interface.
  gc->OnClickFullScreenCancel();
  // The flag, the two capture buttons and the banner change inside the call itself, while the rest
  // of the interface waits until the group is back at 155.
  EXPECT_FALSE(gc->bFullScreen);
  EXPECT_FALSE(Shown(gc->GO_ButtonPicture));
  EXPECT_FALSE(Shown(gc->GO_ButtonMovie));
  EXPECT_TRUE(Shown(gc->GO_BannerAds));
  EXPECT_TRUE(Shown(gc->GO_ButtonFullScreenCancel)) << "until the movement ends";
  EXPECT_FALSE(Shown(gc->GO_MenuClothes));
  Run(0.5f);
  EXPECT_FLOAT_EQ(GroupY(), 155);
  EXPECT_FALSE(Shown(gc->GO_ButtonFullScreenCancel));
  // The layer button is not in this list because its return depends on the current category, which
  // a later test goes through.
  for (Ref r : {&GameController::GO_ButtonDelete, &GameController::GO_ButtonUndo, &GameController::GO_ButtonRedo,
                &GameController::GO_ButtonMenu, &GameController::GO_ButtonColor, &GameController::GO_ButtonToggle,
                &GameController::GO_ButtonMirror, &GameController::GO_MenuCategory, &GameController::GO_MenuClothes})
    EXPECT_TRUE(Shown(gc->*r)) << (gc->*r)->name();
  EXPECT_FALSE(Shown(gc->GO_WindowColor)) << "the colour window was not wanted open";
  EXPECT_FALSE(Shown(gc->GO_MenuPanel));
}

TEST_F(FullScreenTest, WithTheClothesMenuHiddenNothingMovesAndTheInterfaceReturnsAtOnce) {
  OpenScreen();
  // Hiding the clothes menu moves the group to 30, the height full-screen mode uses, so entering
  // afterwards has no distance to cover.
  gc->OnClickToggleMenu();
  Run(1);
  ASSERT_EQ(gc->iMenuClothes, 0);
  ASSERT_FLOAT_EQ(GroupY(), 30);
  gc->OnClickFullScreen();
  EXPECT_TRUE(Shown(gc->GO_ButtonFullScreenCancel)) << "no movement to wait for";
  ExpectInterfaceHidden();
  Run(0.5f);
  EXPECT_FLOAT_EQ(GroupY(), 30);
  gc->OnClickFullScreenCancel();
  // No time runs between the cancel click and these checks, so the interface has to be back before
  // the call returns.
  EXPECT_FALSE(Shown(gc->GO_ButtonFullScreenCancel));
  EXPECT_TRUE(Shown(gc->GO_MenuClothes));
  EXPECT_TRUE(Shown(gc->GO_ButtonMenu));
  // Time runs once more to catch a movement that would start late.
  Run(0.5f);
  EXPECT_FLOAT_EQ(GroupY(), 30);
}

// Which category-dependent buttons come back, by the current category.
TEST_F(FullScreenTest, LeavingRestoresTheButtonsOfTheCurrentCategory) {
  struct Case {
    int category;
    // One flag covers both the colour button and the colour window, since the test wants the
    // window open in each round.
    bool undo, color, layer;
  };
  // Categories 17 and 18 stand on either side of a change: undo and redo come back for 17 but not
  // for 18.
  const Case cases[] = {
      {0, true, true, false},    // eyebrows: skin colours
      {4, true, true, false},    // front hair: hair colours
      {7, true, false, true},    // tops: layer
      {10, true, true, false},   // coat: colours
      {12, true, false, true},   // shoes: layer
      {13, true, false, true},   // necklace: layer
      {17, true, false, false},  // last slot category
      {18, false, false, false}, // multi items: no undo
      {23, false, false, false}, // backgrounds
  };
  OpenScreen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    gc->OnClickCategory(c.category);
    // Without this wish the colour window would stay closed on leaving, even for a category with
    // colours such as 0.
    gc->bColorToggle = true;
    EnterFullScreen();
    ExpectInterfaceHidden();
    gc->OnClickFullScreenCancel();
    Run(0.5f);
    EXPECT_EQ(Shown(gc->GO_ButtonUndo), c.undo);
    EXPECT_EQ(Shown(gc->GO_ButtonRedo), c.undo);
    EXPECT_EQ(Shown(gc->GO_ButtonColor), c.color);
    EXPECT_EQ(Shown(gc->GO_WindowColor), c.color) << "the colour window was wanted open";
    EXPECT_EQ(Shown(gc->GO_ButtonLayer), c.layer);
  }
}

TEST_F(FullScreenTest, TheBackKeyLeavesFullScreenUnlessAPictureOrGifIsBeingMade) {
  struct Case {
    const char* name;
    bool picture, movie, leaves;
  };
  const Case cases[] = {{"idle", false, false, true}, {"picture", true, false, false}, {"gif", false, true, false}};
  OpenScreen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnterFullScreen();
    // The flags are set by hand and no capture runs, so only the rule that reads them is tested.
    gc->bPicture = c.picture;
    gc->bMovie = c.movie;
    backend.PressBack();
    // The key press is acted on in a frame, so one has to pass before the flag is read.
    Step();
    EXPECT_EQ(gc->bFullScreen, !c.leaves);
    // In the idle case full-screen mode is already left here, and a second cancel must not turn it
    // on again; in the other two it must still refuse.
    gc->OnClickFullScreenCancel();  // the cancel button obeys the same rule
    EXPECT_EQ(gc->bFullScreen, !c.leaves);
    // With both flags cleared the cancel button works again, which takes each case back to the
    // normal screen before the next one enters.
    gc->bPicture = gc->bMovie = false;
    gc->OnClickFullScreenCancel();
    Run(0.5f);
    ASSERT_FALSE(gc->bFullScreen);
  }
}

TEST_F(FullScreenTest, TheBackKeyOutsideFullScreenChangesNothing) {
  OpenScreen();
  backend.PressBack();
  Step();
  EXPECT_FALSE(gc->bFullScreen);
  EXPECT_TRUE(Shown(gc->GO_MenuClothes));
  EXPECT_FALSE(Shown(gc->GO_ButtonFullScreenCancel));
}

TEST_F(FullScreenTest, LeavingDuringTheEntryMovementEndsWithTheEditingInterface) {
  OpenScreen();
  gc->OnClickFullScreen();
  // A tenth of a second is meant to stop the group part way between 155 and 30.
  Run(0.1f);
  gc->OnClickFullScreenCancel();
  // This is long enough for both movements, so a cancel button brought up late by the interrupted
  // entry would be seen below.
  Run(1);
  EXPECT_FALSE(gc->bFullScreen);
  EXPECT_FALSE(Shown(gc->GO_ButtonFullScreenCancel));
  EXPECT_TRUE(Shown(gc->GO_MenuClothes));
  EXPECT_FLOAT_EQ(GroupY(), 155);
}

}  // namespace
}  // namespace ld::testing
