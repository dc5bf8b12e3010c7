// Placed pets and decorations drawn by the real SDL backend (canvas only, 360 x 640 window), one
// of them held by the mouse and dragged: the trash area stands in for the tab row meanwhile.
// Compared with a reference screenshot made by the game itself.
//
// After an intended change of the look, regenerate and review the reference:
//   LD_UPDATE_REFERENCES=1 ctest --test-dir <build> -R PlacedItems
#include "catalogue/category.h"
#include "e2e/game_screen_sdl.h"

namespace ld::testing {
namespace {

class PlacedItems : public SdlGameScreen {
 public:
  GameObject* Place(int c, int i) {
    gc->OnClickCategory(c);
    gc->OnClickMultiItems(i);
    auto* items = gc->MultiItemList(c);
    return items && !items->empty() ? items->back().get() : nullptr;
  }
};

TEST_F(PlacedItems, PetsAndDecorationsWithOneBeingDragged) {
  ASSERT_NE(gc, nullptr);
  for (int i : {0, 4, 8}) ASSERT_NE(Place(category::Decorations, i), nullptr);
  ASSERT_NE(Place(category::Pets, 3), nullptr);
  GameObject* held = Place(category::Pets, 0);
  ASSERT_NE(held, nullptr);
  Step(3);

  // Press on the pet and drag it up and to the left, without letting go.
  Vec2 at = held->WorldPosition();
  backend->PushMouseMotion(backend->CanvasToWindow(at));
  backend->PushMouseButton(true, backend->CanvasToWindow(at));
  Step();
  for (int k = 1; k <= 6; ++k) {
    backend->PushMouseMotion(backend->CanvasToWindow(at + Vec2{-40.f * static_cast<float>(k), 45.f * static_cast<float>(k)}));
    Step();
  }
  ASSERT_TRUE(gc->GO_TrashArea->activeSelf()) << "the trash area shows while the pet is held";
  ASSERT_FALSE(gc->GO_MenuCategory->activeSelf());
  ExpectLooksLike("multi_items_dragging");

  backend->PushMouseButton(false, backend->CanvasToWindow(at + Vec2{-240, 270}));
  Step();
  EXPECT_FALSE(gc->GO_TrashArea->activeSelf());
  EXPECT_EQ(gc->L_Pet.size(), 2u);
}

}  // namespace
}  // namespace ld::testing
