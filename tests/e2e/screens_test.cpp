// The real game screen in the real SDL backend, driven by platform input, compared with reference
// screenshots made by the game itself (canvas only, 360 x 640 window).
//
// When the look of the screen changes on purpose, regenerate the references and review them:
//   LD_UPDATE_REFERENCES=1 ctest --test-dir <build> -R GameScreens
// (they are written to tests/e2e/references/). On a mismatch the frame drawn is saved next to the
// test binary, in output/, as <name>.actual.png.
#include "e2e/game_screen_sdl.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"

namespace ld::testing {
namespace {

using GameScreens = SdlGameScreen;

TEST_F(GameScreens, TheScreenAsItOpens) {
  ASSERT_NE(gc, nullptr);
  Step(20);
  ExpectLooksLike("game_first_frame");
}

TEST_F(GameScreens, SwitchingTabsAndScrollingALongGrid) {
  ASSERT_NE(gc, nullptr);
  Step(5);
  for (int tab : {2, 5, 6}) {
    ASSERT_TRUE(gc->Img_Category[static_cast<size_t>(tab)]) << tab;
    Click(gc->Img_Category[static_cast<size_t>(tab)]->gameObject());
    Step(10);
    ASSERT_TRUE(gc->GO_Category[static_cast<size_t>(tab)]->activeSelf()) << "tab " << tab << " shows its grid";
  }
  ScrollView* grid = gc->SR_Clothes.get();
  ASSERT_NE(grid, nullptr);
  const float before = grid->normalizedPosition().y;
  backend->PushMouseWheel(-6, backend->CanvasToWindow(grid->gameObject().WorldPosition()));
  Step(90);
  EXPECT_LT(grid->normalizedPosition().y, before) << "the wheel scrolled the grid down";
  ExpectLooksLike("game_tabs_scrolled");
}

TEST_F(GameScreens, TheSideMenuOpensAndClosesAgain) {
  ASSERT_NE(gc, nullptr);
  Step(5);
  Frame closed;
  ASSERT_TRUE(backend->CaptureFrame(closed.rgba, closed.width, closed.height, CaptureArea::Canvas));
  Click(*gc->GO_ButtonMenu);
  Step(30);
  EXPECT_TRUE(gc->bMenu);
  ExpectLooksLike("game_side_menu");
  backend->PushBackKey();
  Step(30);
  EXPECT_FALSE(gc->bMenu);
  Frame again;
  ASSERT_TRUE(backend->CaptureFrame(again.rgba, again.width, again.height, CaptureArea::Canvas));
  EXPECT_TRUE(again.rgba == closed.rgba) << "closing the menu restores the screen";
}

}  // namespace
}  // namespace ld::testing
