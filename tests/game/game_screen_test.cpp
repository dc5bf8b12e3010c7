// The game screen's start-up, side menu, windows, clothes-menu slide and category switch, on the
// real scene built headless.
#include <gtest/gtest.h>

#include "support/game_scene_fixture.h"

namespace ld::testing {
namespace {

class GameScreen : public GameSceneTest {};

TEST_F(GameScreen, OpensWithEveryCatalogueAndTheFirstTab) {
  Open();
  for (int c = 0; c < kCategoryCount; ++c) {
    ASSERT_TRUE(gc->LD_Data[static_cast<size_t>(c)]) << "catalogue " << c;
    EXPECT_FALSE(gc->LD_Data[static_cast<size_t>(c)]->Llist.empty()) << "catalogue " << c;
  }
  EXPECT_EQ(gc->iCurrentCategory, 0);
  EXPECT_TRUE(gc->GO_Category[0]->activeSelf());
  EXPECT_FALSE(gc->GO_Category[1]->activeSelf());
}

}  // namespace
}  // namespace ld::testing
