// Dropdowns: the list opens on top of later siblings, an option selects and closes, a tap outside
// only closes, and a long list scrolls.
#include "engine/ui/dropdown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace ld {
namespace {

using testing_ui::UiTest;

std::vector<std::string> Options(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("Option " + std::to_string(i));
  return out;
}

// A 720 x 1280 canvas holding the dropdown (400 x 80 at y 300) and, after it, a button covering
// the area the list opens over.
class DropdownTest : public UiTest {
 protected:
  void SetUp() override {
    canvas = &scene().CreateObject("Canvas");
    canvas->SetSize({720, 1280});
    GameObject& box = Box("Language", {0, 300}, {400, 80}, canvas);
    dropdown = &Dropdown::Build(box, Options(3));
    dropdown->onValueChanged = [this](int v) { heard.push_back(v); };
    GameObject& cover = Box("Cover", {0, -200}, {720, 900}, canvas);
    cover.AddComponent<Button>().onClick = [this] { ++coverClicks; };
  }
  // Centre of option `i` on the canvas while the list is open.
  Vec2 OptionAt(int i) { return dropdown->list()->GetComponent<ScrollView>()->content->child(static_cast<size_t>(i))->WorldPosition(); }
  void Tap(Vec2 p) {
    backend.Tap(p);
    Steps(3);
  }

  GameObject* canvas = nullptr;
  Dropdown* dropdown = nullptr;
  std::vector<int> heard;
  int coverClicks = 0;
};

TEST_F(DropdownTest, OptionTapSelectsAndCloses) {
  EXPECT_EQ(dropdown->caption->text(), "Option 0");
  Tap({0, 300});
  ASSERT_TRUE(dropdown->isOpen());
  // Opened below the box, last in the canvas: above the cover added after the dropdown.
  EXPECT_EQ(dropdown->list()->parent(), canvas);
  EXPECT_EQ(dropdown->list()->GetSiblingIndex(), static_cast<int>(canvas->childCount()) - 1);
  EXPECT_FLOAT_EQ(OptionAt(0).y, 260 - 40);

  Tap(OptionAt(2));
  EXPECT_FALSE(dropdown->isOpen());
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(heard, std::vector<int>{2});
  EXPECT_EQ(dropdown->caption->text(), "Option 2");
  EXPECT_EQ(coverClicks, 0);
  EXPECT_EQ(canvas->childCount(), 2u);  // list and blocker are gone

  // Choosing the selected option again closes without a change.
  Tap({0, 300});
  Tap(OptionAt(2));
  EXPECT_FALSE(dropdown->isOpen());
  EXPECT_EQ(heard, std::vector<int>{2});
}

TEST_F(DropdownTest, TapOutsideOnlyCloses) {
  for (Vec2 outside : {Vec2{300, -500}, Vec2{0, 300}, Vec2{0, 600}}) {
    Tap({0, 300});
    ASSERT_TRUE(dropdown->isOpen());
    Tap(outside);
    EXPECT_FALSE(dropdown->isOpen()) << outside.x << "," << outside.y;
  }
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(coverClicks, 0);
  Tap({300, -500});  // closed: the cover gets taps again
  EXPECT_EQ(coverClicks, 1);
}

TEST_F(DropdownTest, FourteenOptionsScrollInsideTheScreen) {
  dropdown->SetOptions(Options(14));
  Tap({0, 300});
  ASSERT_TRUE(dropdown->isOpen());
  auto* sv = dropdown->list()->GetComponent<ScrollView>();
  ASSERT_NE(sv, nullptr);
  Rect list = dropdown->list()->WorldRect();
  EXPECT_GE(list.center.y - list.size.y / 2, -640 - 0.01f);  // inside the screen
  EXPECT_GT(sv->contentSize().y, sv->viewSize().y);

  // The last option is under the screen's edge until the list is scrolled.
  EXPECT_LT(OptionAt(13).y, -640);
  Drag({0, -500}, {0, 300}, 8);
  EXPECT_TRUE(dropdown->isOpen());  // a drag scrolls, it does not pick
  EXPECT_FLOAT_EQ(sv->normalizedPosition().y, 0);
  Tap(OptionAt(13));
  EXPECT_EQ(dropdown->value(), 13);
  EXPECT_FALSE(dropdown->isOpen());
}

TEST_F(DropdownTest, NearTheBottomTheListOpensUpwards) {
  canvas->FindChild("Cover")->SetActive(false);
  dropdown->gameObject().SetLocalPosition(0, -560);
  Tap({0, -560});
  ASSERT_TRUE(dropdown->isOpen());
  EXPECT_GT(OptionAt(0).y, -520);
  Tap(OptionAt(1));
  EXPECT_EQ(dropdown->value(), 1);
}

TEST_F(DropdownTest, HidingOrDestroyingTheDropdownTakesItsListAlong) {
  Tap({0, 300});
  ASSERT_TRUE(dropdown->isOpen());
  dropdown->gameObject().SetActive(false);
  Steps(1);
  EXPECT_EQ(canvas->childCount(), 2u);

  dropdown->gameObject().SetActive(true);
  Tap({0, 300});
  ASSERT_TRUE(dropdown->isOpen());
  engine.Destroy(dropdown->gameObject());
  Steps(2);
  EXPECT_EQ(canvas->childCount(), 1u);
}

// A framed list: the frame and shadow lie under the list, the frame counts in the room on screen,
// and all of it goes when the list closes.
TEST_F(DropdownTest, AFramedListKeepsItsFrameOnScreenAndTakesItAlongWhenClosed) {
  canvas->FindChild("Cover")->SetActive(false);
  dropdown->SetOptions(Options(14));
  dropdown->frameWidth = 6;
  dropdown->shadowColor = {0, 0, 0, 0.25f};
  for (float y : {300.f, -560.f}) {
    SCOPED_TRACE("dropdown at y " + std::to_string(y));
    dropdown->gameObject().SetLocalPosition(0, y);
    Tap({0, y});
    ASSERT_TRUE(dropdown->isOpen());
    GameObject* frame = dropdown->frame();
    GameObject* shadow = dropdown->shadow();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(shadow, nullptr);
    const Rect f = frame->WorldRect(), l = dropdown->list()->WorldRect();
    EXPECT_NEAR(f.size.x, l.size.x + 12, 0.01f);
    EXPECT_NEAR(f.size.y, l.size.y + 12, 0.01f);
    EXPECT_NEAR(f.center.y, l.center.y, 0.01f);
    EXPECT_GE(f.center.y - f.size.y / 2, -640 - 0.01f);
    EXPECT_LE(f.center.y + f.size.y / 2, 640 + 0.01f);
    // The frame does not cover the dropdown's own box.
    const Rect box = dropdown->gameObject().WorldRect();
    EXPECT_GE(std::abs(f.center.y - box.center.y), (f.size.y + box.size.y) / 2 - 0.01f);
    EXPECT_LT(shadow->GetSiblingIndex(), frame->GetSiblingIndex());
    EXPECT_LT(frame->GetSiblingIndex(), dropdown->list()->GetSiblingIndex());
    Tap({340, y > 0 ? -600.f : 600.f});  // outside: closes
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_EQ(dropdown->frame(), nullptr);
    EXPECT_EQ(canvas->childCount(), 2u) << "nothing of the list is left";
  }
}

TEST_F(DropdownTest, ValueSettersClampAndNotifyOnChange) {
  dropdown->SetValue(7);
  dropdown->SetValueWithoutNotify(0);
  dropdown->SetValue(0);
  dropdown->SetOptions({});
  EXPECT_EQ(heard, std::vector<int>{2});
  EXPECT_EQ(dropdown->value(), -1);
  EXPECT_EQ(dropdown->caption->text(), "");
  Tap({0, 300});
  EXPECT_FALSE(dropdown->isOpen());
}

}  // namespace
}  // namespace ld
