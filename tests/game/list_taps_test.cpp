// Taps on the game screen's scrolled lists while they glide: the category tab row and an item
// grid. A touch stops a gliding list where it is; on a list that is barely moving the touch also
// presses the button under the finger, which stays under it until the finger lifts, while on a
// fast list it only stops the list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "catalogue/item_picker.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "support/game_scene_fixture.h"

namespace ld::testing {
namespace {

// A child's tap: a tenth of a second or more between touching and lifting.
constexpr int kHoldFrames = 9;

class ListTaps : public GameSceneTest {
 protected:
  // The shown button inside `list` nearest to the middle of its viewport.
  static GameObject* MiddleButton(ScrollView& list) {
    GameObject* best = nullptr;
    float best_d = 1e9f;
    const Vec2 mid = list.gameObject().WorldPosition();
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
      if (!o.activeInHierarchy()) return;
      if (o.GetComponent<Button>()) {
        Vec2 d = o.WorldPosition() - mid;
        if (float len = std::hypot(d.x, d.y); len < best_d) {
          best_d = len;
          best = &o;
        }
      }
      for (size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
    };
    walk(*list.content);
    return best;
  }
};

TEST_F(ListTaps, ATouchStopsAGlidingListAndPressesItsButtonOnlyWhenTheListIsBarelyMoving) {
  struct List {
    const char* name;
    std::function<ScrollView*(GameController&)> open;
    Vec2 glide;  // direction the content glides in
    // Whether the tap on `button` did what tapping that button does.
    std::function<bool(GameController&, GameObject& button)> tapped;
  };
  auto tab_index = [](GameController& gc, GameObject& button) {
    for (size_t c = 0; c < gc.Img_Category.size(); ++c)
      if (&gc.Img_Category[c]->gameObject() == &button) return static_cast<int>(c);
    return -1;
  };
  const List lists[] = {
      {"tab row",
       [](GameController& gc) {
         return gc.Img_Category[0]->gameObject().parent()->parent()->GetComponent<ScrollView>();
       },
       {-1, 0},
       [tab_index](GameController& gc, GameObject& button) { return gc.iCurrentCategory == tab_index(gc, button); }},
      {"tops grid",
       [](GameController& gc) {
         gc.OnClickCategory(category::Tops);
         return gc.SR_Clothes.get();
       },
       {0, 1},
       [](GameController& gc, GameObject& button) {
         auto* scroller = gc.GO_Category[category::Tops]->GetComponent<ScrollerController>();
         auto* item = button.parent()->GetComponent<ButtonItem>();
         return scroller && item && scroller->L_BID[static_cast<size_t>(item->DataIndex())]->Selected();
       }},
  };
  struct Speed {
    float unitsPerSecond;
    bool pressesTheButton;
  };
  const Speed speeds[] = {{ScrollView::kTapThroughSpeed * 0.9f, true}, {ScrollView::kTapThroughSpeed * 4, false}};

  for (const List& l : lists) {
    for (const Speed& s : speeds) {
      SCOPED_TRACE(std::string(l.name) + " gliding at " + std::to_string(s.unitsPerSecond));
      Open();
      ScrollView* list = l.open(*gc);
      ASSERT_NE(list, nullptr);
      Step();
      list->SetNormalizedPosition({0, 1});  // the first buttons; the glide runs on into the list
      list->SetVelocity(l.glide * s.unitsPerSecond);
      Step(2);
      ASSERT_GT(list->canvasSpeed(), s.unitsPerSecond * 0.9f);
      GameObject* button = MiddleButton(*list);
      ASSERT_NE(button, nullptr);
      // The finger lands off the button's middle, on its trailing side: a list that kept moving
      // would carry the button out from under the finger before it lifts.
      const Vec2 finger = button->WorldPosition() - l.glide * 25;
      const int category = gc->iCurrentCategory;

      backend.Press(finger, 0);
      backend.Release(finger, kHoldFrames);
      Step(1);
      const Vec2 held = list->content->WorldPosition();
      Step(kHoldFrames);
      EXPECT_EQ(list->content->WorldPosition(), held) << "the touch stops the list";
      EXPECT_EQ(list->velocity(), Vec2{});
      if (s.pressesTheButton) {
        EXPECT_TRUE(l.tapped(*gc, *button)) << "the tap presses the button it landed on";
      } else {
        EXPECT_FALSE(l.tapped(*gc, *button)) << "the touch only stops the fast list";
        EXPECT_EQ(gc->iCurrentCategory, category);
        EXPECT_FALSE(button->GetComponent<Button>()->pressed());
        // The list now stands still: the next tap presses the button.
        TapOn(*button);
        EXPECT_TRUE(l.tapped(*gc, *button));
      }
    }
  }
}

}  // namespace
}  // namespace ld::testing
