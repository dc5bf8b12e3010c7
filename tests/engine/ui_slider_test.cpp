// Sliders: taps jump, drags follow and clamp, the handle keeps its grip, and notifications happen
// only on real changes.
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui_fixture.h"

namespace ld {
namespace {

using testing_ui::UiTest;

// A 400-unit track centred at x 100: the handle travels from x -100 to 300.
class SliderTest : public UiTest {
 protected:
  void SetUp() override {
    GameObject& track = scene().CreateObject("Volume");
    track.SetLocalPosition(100, 0);
    track.SetSize({400, 20});
    slider = &Slider::Build(track, nullptr, nullptr, nullptr, {40, 40});
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->SetValueWithoutNotify(10);
    slider->onValueChanged = [this](float v) { heard.push_back(v); };
  }
  float handleX() { return slider->handle->WorldPosition().x; }
  Slider* slider = nullptr;
  std::vector<float> heard;
};

TEST_F(SliderTest, TapJumpsAndTheLookFollows) {
  backend.Tap({200, 5});
  Steps(3);
  EXPECT_FLOAT_EQ(slider->value(), 17.5f);
  EXPECT_EQ(heard, std::vector<float>{17.5f});
  EXPECT_FLOAT_EQ(handleX(), 200);
  EXPECT_FLOAT_EQ(slider->fill->size().x, 300);
  EXPECT_FLOAT_EQ(slider->fill->WorldRect().center.x, -100 + 150);
}

TEST_F(SliderTest, DragFollowsTheFingerAndClampsAtBothEnds) {
  struct Case {
    float x, value;
  };
  backend.Press({0, 0}, 0);
  Steps(1);
  for (Case c : {Case{40, 13.5f}, Case{250, 18.75f}, Case{900, 20}, Case{-500, 10}, Case{100, 15}}) {
    backend.MoveTo({c.x, 30}, 0);  // off the track vertically still drags
    Steps(1);
    EXPECT_FLOAT_EQ(slider->value(), c.value) << c.x;
    EXPECT_FLOAT_EQ(handleX(), -100 + (c.value - 10) * 40) << c.x;
  }
  backend.Release({100, 30}, 0);
  Steps(1);
  EXPECT_FLOAT_EQ(slider->value(), 15);
}

TEST_F(SliderTest, DragStartedOnTheHandleKeepsItsGrip) {
  slider->SetValueWithoutNotify(15);  // handle at x 100, 40 wide
  backend.Press({115, 0}, 0);
  Steps(1);
  EXPECT_FLOAT_EQ(slider->value(), 15);  // no jump to the press point
  backend.MoveTo({135, 0}, 0);
  Steps(1);
  EXPECT_FLOAT_EQ(handleX(), 120);
  EXPECT_FLOAT_EQ(slider->value(), 15.5f);
}

TEST_F(SliderTest, SettersClampRoundAndNotifyOnlyOnChange) {
  slider->SetValue(25);
  slider->SetValue(25);
  slider->SetValueWithoutNotify(12);
  slider->wholeNumbers = true;
  slider->SetValue(13.4f);
  EXPECT_EQ(heard, (std::vector<float>{20, 13}));
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.3f);
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
  slider->interactable = false;
  Drag({0, 0}, {250, 0}, 4);
  EXPECT_FLOAT_EQ(slider->value(), 10);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace ld
