// The row of category tabs on the real game screen: after a reset or a loaded outfit the tab of
// the grid in sight is in sight too, wherever the player had scrolled the row.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "messages/info_controller.h"
#include "saves/save_load_window_fixture.h"

namespace ld::testing {
namespace {

class TabRow : public SaveLoadScreen {
 protected:
  ScrollView& Row() { return *gc->SR_Category; }
  // Whether tab c lies wholly inside the row's visible part.
  bool TabInSight(int c) {
    const Rect view = Row().gameObject().WorldRect();
    const Rect tab = gc->Img_Category[static_cast<size_t>(c)]->gameObject().WorldRect();
    return std::abs(tab.center.x - view.center.x) + tab.size.x / 2 <= view.size.x / 2 + 0.5f;
  }
  // Scrolls the row as a finger would, to `x` (0 its left end, 1 its right end).
  void ScrollRowTo(float x) {
    Row().SetNormalizedPosition({x, 1});
    Step();
  }
  // The side menu's reset, answered yes, until the popup has gone and the row has settled.
  void Reset() {
    gc->OnClickInit();
    ic->GO_ButtonAccept->GetComponent<Button>()->Click();
    Run(1);
  }
};

TEST_F(TabRow, TheRowIsWiredAndScrolls) {
  ASSERT_TRUE(gc->SR_Category);
  EXPECT_TRUE(TabInSight(0));
  ScrollRowTo(1);
  EXPECT_FALSE(TabInSight(0)) << "the row is longer than the screen";
  EXPECT_TRUE(TabInSight(kTabCategoryCount - 1));
}

TEST_F(TabRow, AfterAResetTheFirstTabIsInSight) {
  struct Case {
    int category;  // current before the reset
    float scrolled;
  };
  const Case cases[] = {{category::Letters, 1}, {category::Backgrounds, 1}, {category::Tops, 0.5f},
                        {category::Eyebrows, 1}, {category::Eyes, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("category " + std::to_string(c.category) + " scrolled to " + std::to_string(c.scrolled));
    Select(c.category);
    ScrollRowTo(c.scrolled);
    Reset();
    ASSERT_EQ(gc->iCurrentCategory, category::Eyebrows);
    EXPECT_TRUE(TabInSight(category::Eyebrows));
    EXPECT_FLOAT_EQ(Row().normalizedPosition().x, 0) << "as near the middle as the row's end allows";
  }
}

TEST_F(TabRow, ATabAlreadyInSightLeavesTheRowWhereItIs) {
  Select(category::Tops);
  ScrollRowTo(0.2f);
  ASSERT_TRUE(TabInSight(category::Tops));
  const float before = Row().normalizedPosition().x;
  gc->ShowCurrentTab();
  Run(0.5f);
  EXPECT_FLOAT_EQ(Row().normalizedPosition().x, before);
}

TEST_F(TabRow, ATabOutOfSightGlidesToTheMiddle) {
  Select(category::Glasses);
  ScrollRowTo(0);
  ASSERT_FALSE(TabInSight(category::Glasses));
  gc->ShowCurrentTab();
  Step();
  EXPECT_FALSE(TabInSight(category::Glasses)) << "a glide, not a jump";
  Run(0.3f);
  EXPECT_TRUE(TabInSight(category::Glasses));
  const Rect view = Row().gameObject().WorldRect();
  const Rect tab = gc->Img_Category[category::Glasses]->gameObject().WorldRect();
  EXPECT_NEAR(tab.center.x, view.center.x, 1);
}

TEST_F(TabRow, ATouchOnTheRowStopsTheGlide) {
  Select(category::Pets);
  ScrollRowTo(0);
  gc->ShowCurrentTab();
  Step();
  const Vec2 at = Row().gameObject().WorldPosition();
  backend.Press(at);
  Step();
  for (int i = 1; i <= 5; ++i) {
    backend.MoveTo({at.x + 20.f * static_cast<float>(i), at.y});
    Step();
  }
  ASSERT_TRUE(Row().dragging());
  const float held = Row().normalizedPosition().x;
  Run(0.5f);
  EXPECT_FLOAT_EQ(Row().normalizedPosition().x, held) << "the finger keeps the row";
  backend.Release({at.x + 100, at.y});
  Step();
}

TEST_F(TabRow, AfterLoadingAnOutfitTheCurrentTabIsInSight) {
  Store(0, FaceOnly());
  Select(category::Letters);
  ScrollRowTo(0);
  ASSERT_FALSE(TabInSight(category::Letters));
  OpenWindow();
  sl->iCurrentData = 0;
  sl->OnClickLoad();
  ASSERT_FALSE(PopupShown()) << PopupText();
  sl->OnClickSaveLoadExit();
  Run(0.5f);
  EXPECT_TRUE(TabInSight(gc->iCurrentCategory));
}

}  // namespace
}  // namespace ld::testing
