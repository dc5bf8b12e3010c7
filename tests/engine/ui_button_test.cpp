// Buttons: one click per tap, press feedback that always comes back, and no click when the press
// wandered off or the button is switched off.
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace ld {
namespace {

using testing_ui::UiTest;

// Counts clicks over two separate routes, onClick and AddListener, so a test can tell when one
// fires without the other. The box is 200 x 100 around the origin, so a point is on it while x
// stays within 100 and y within 50 of zero.
class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    GameObject& o = Box("Button", {0, 0}, {200, 100});
    o.GetComponent<Image>()->color = {1, 0.5f, 0.2f, 1};
    button = &o.AddComponent<Button>();
    button->onClick = [this] { ++clicks; };
    button->AddListener([this] { ++heard; });
  }
  Button* button = nullptr;
  int clicks = 0, heard = 0;
};

struct TapCase {
  const char* name;
  Vec2 press, release;
  bool interactable;
  int clicks;
};

class ButtonTaps : public ButtonTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ButtonTaps, ClicksOnceOnlyWhenReleasedOverAnInteractableButton) {
  const TapCase& c = GetParam();
  button->interactable = c.interactable;
  backend.Press(c.press, 0);
  backend.Release(c.release, 1);
  // The press lands in frame 0 and the release in frame 1; the spare frames would let a second
  // click show up.
  Steps(6);
  EXPECT_EQ(clicks, c.clicks);
  EXPECT_EQ(heard, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonTaps,
                         ::testing::Values(TapCase{"Tap", {10, 10}, {10, 10}, true, 1},
                                           TapCase{"ReleasedElsewhereOnIt", {-90, 0}, {90, 40}, true, 1},
                                           TapCase{"ReleasedOutside", {0, 0}, {300, 0}, true, 0},
                                           TapCase{"PressedOutside", {300, 0}, {0, 0}, true, 0},
                                           TapCase{"NotInteractable", {0, 0}, {0, 0}, false, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ButtonTest, PressDarkensAndShrinksThenBothComeBack) {
  engine.time().timeScale = 0;  // feedback runs on real time
  backend.Press({0, 0}, 0);
  // Long enough for the feedback to settle: the colour ends at 0.85 of the original (green 0.5
  // becomes 0.425) with alpha untouched, and x shrinks to 0.95 while z stays 1.
  Steps(30);
  Color c = button->GetComponent<Image>()->color;
  EXPECT_FLOAT_EQ(c.r, 0.85f);
  EXPECT_FLOAT_EQ(c.g, 0.425f);
  EXPECT_FLOAT_EQ(c.a, 1);
  EXPECT_FLOAT_EQ(button->gameObject().localScale().x, 0.95f);
  EXPECT_FLOAT_EQ(button->gameObject().localScale().z, 1);

  backend.Release({0, 0}, 0);
  Steps(1);
  EXPECT_EQ(button->GetComponent<Image>()->color, (Color{1, 0.5f, 0.2f, 1}));
  Steps(30);
  EXPECT_EQ(button->gameObject().localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, HidingWhilePressedRestoresLookAndScale) {
  // A scale other than 1 shows that the scale from before the press comes back, not a fixed one.
  // No frame runs after SetActive, so the restoring has to happen inside that call.
  button->gameObject().SetLocalScale({2, 2, 1});
  backend.Press({0, 0}, 0);
  Steps(3);
  button->gameObject().SetActive(false);
  EXPECT_EQ(button->GetComponent<Image>()->color, (Color{1, 0.5f, 0.2f, 1}));
  EXPECT_EQ(button->gameObject().localScale(), (Vec3{2, 2, 1}));
}

TEST_F(ButtonTest, AListenerMayClearTheListenersWhileClicked) {
  // Empties the list from inside one of its own callbacks. The second tap then reaches onClick
  // alone, since RemoveAllListeners leaves that in place: clicks 2, heard 1.
  button->AddListener([this] { button->RemoveAllListeners(); });
  backend.Tap({0, 0});
  Steps(3);
  backend.Tap({0, 0});
  Steps(3);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace ld
