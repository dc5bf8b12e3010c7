// Where the game screen's controls stand on the real scene, with the clothes menu shown and
// hidden: the side buttons keep clear of the tab row and of the screen's bottom edge, and the
// colour window leaves the hair it colours and the button that closes it in sight.
#include <gtest/gtest.h>

#include <string>

#include "dressing_fixture.h"

namespace ld::testing {
namespace {

constexpr float kCanvasBottom = -640;
// Room kept under the lowest side button for its shadow and a little air.
constexpr float kBottomMargin = 16;

float Bottom(const Rect& r) { return r.center.y - r.size.y / 2; }
float Top(const Rect& r) { return r.center.y + r.size.y / 2; }

class ScreenLayout : public DressingTest {
 protected:
  void Run(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
  // Slides the clothes menu out (shown == false) or back in and waits for the slide to end.
  void ShowMenu(bool shown) {
    if ((gc->iMenuClothes == 1) == shown) return;
    gc->OnClickToggleMenu();
    Run(0.6f);
    ASSERT_EQ(gc->iMenuClothes, shown ? 1 : 0);
  }
  std::vector<std::pair<std::string, GameObject*>> SideButtons() {
    std::vector<std::pair<std::string, GameObject*>> out;
    for (auto* b : {&gc->GO_ButtonMenu, &gc->GO_ButtonMirror, &gc->GO_ButtonUndo, &gc->GO_ButtonRedo,
                    &gc->GO_ButtonColor, &gc->GO_ButtonLayer, &gc->GO_ButtonDelete, &gc->GO_ButtonToggle})
      out.emplace_back((*b)->name(), b->get());
    return out;
  }
};

TEST_F(ScreenLayout, SideButtonsKeepClearOfTheTabRowAndTheBottomEdge) {
  const float tab_row_top = Top(gc->GO_MenuCategory->WorldRect());
  for (auto& [name, button] : SideButtons())
    EXPECT_GE(Bottom(button->WorldRect()), tab_row_top) << name << " with the menu shown";
  ShowMenu(false);
  for (auto& [name, button] : SideButtons())
    EXPECT_GE(Bottom(button->WorldRect()), kCanvasBottom + kBottomMargin) << name << " with the menu hidden";
}

// Every front and added hair of the catalogue is worn in turn: the colour window never covers
// it, nor the face, nor the colour button or any other control.
TEST_F(ScreenLayout, TheColourWindowLeavesTheHairAndItsButtonInSight) {
  Select(category::HairFront);
  gc->OnClickColor();
  ASSERT_TRUE(gc->GO_WindowColor->activeInHierarchy());
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "menu shown" : "menu hidden");
    ShowMenu(shown);
    const Rect window = gc->GO_WindowColor->WorldRect();
    for (auto& [name, button] : SideButtons()) EXPECT_FALSE(window.Overlaps(button->WorldRect())) << name;
    EXPECT_FALSE(window.Overlaps(gc->GO_MenuCategory->WorldRect())) << "the tab row";
    EXPECT_FALSE(window.Overlaps(gc->GO_FaceArea->WorldRect())) << "the face";
    for (int c : {category::HairFront, category::HairAdd}) {
      const size_t n = gc->LD_Data[static_cast<size_t>(c)]->Llist.size();
      for (size_t i = 0; i < n; ++i) {
        Wear(c, static_cast<int>(i));
        EXPECT_FALSE(window.Overlaps(gc->SlotObject(c)->WorldRect())) << "hair " << c << " item " << i;
      }
    }
  }
}

}  // namespace
}  // namespace ld::testing
