// Where the game screen's controls stand on the real scene, with the clothes menu shown and
// hidden: the side buttons keep clear of the tab row and of the screen's bottom edge, and the
// colour window leaves the hair it colours and the button that closes it in sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dressing_fixture.h"
#include "engine/ui/scroll_view.h"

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

// Every swatch of both palettes, as the real colour window lays it out, is at least 88 units wide
// and high where it is drawn and where it takes a tap, and the window shows more rows than fit.
TEST_F(ScreenLayout, ColourSwatchesAreAsLargeAsAChildsTap) {
  constexpr float kTap = 88;
  // The swatch's tile fills this share of its picture (the rest is the picture's margin).
  constexpr float kTileShare = 0.96f;
  for (int c : {category::Eyebrows, category::HairFront}) {
    Select(c);
    gc->OnClickColor();
    Step(2);
    GameObject* grid = c == category::Eyebrows ? gc->GO_CategoryColorSkin.get() : gc->GO_CategoryColorHair.get();
    ASSERT_TRUE(grid && grid->activeInHierarchy()) << c;
    int swatches = 0;
    std::vector<GameObject*> todo = {grid};
    while (!todo.empty()) {
      GameObject* o = todo.back();
      todo.pop_back();
      for (size_t i = 0; i < o->childCount(); ++i) todo.push_back(o->child(i));
      if (o->name() != "Icon" || !o->activeInHierarchy()) continue;
      ++swatches;
      const Rect icon = o->WorldRect(), tap = o->parent()->WorldRect();
      EXPECT_GE(std::min(icon.size.x, icon.size.y) * kTileShare, kTap) << "swatch drawn in category " << c;
      EXPECT_GE(std::min(tap.size.x, tap.size.y), kTap) << "swatch tapped in category " << c;
    }
    EXPECT_GE(swatches, 6) << c;
    ScrollView* sv = GameController::ScrollViewOf(grid);
    ASSERT_NE(sv, nullptr);
    EXPECT_GT(sv->contentSize().y, sv->viewSize().y) << "the palette scrolls";
    gc->OnClickColor();
  }
}

}  // namespace
}  // namespace ld::testing
