// Scroll views: drags scroll and never click what is under the finger, inertia, edges, the wheel,
// normalized positions, and the mask hiding content from taps.
#include "engine/ui/scroll_view.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_bar.h"
#include "ui_fixture.h"

namespace ld {
namespace {

using testing_ui::UiTest;

// A 400 x 600 viewport at the centre over 2000 units of content: the content's centre runs from
// y -700 (top shown) to 700 (bottom shown).
class ScrollTest : public UiTest {
 protected:
  void SetUp() override {
    viewport = &scene().CreateObject("Viewport");
    viewport->SetSize({400, 600});
    sv = &ScrollView::Create(*viewport, {400, 2000});
    sv->onValueChanged = [this](Vec2 n) {
      ++changes;
      lastValue = n;
    };
    // A button 150 units below the viewport's top.
    GameObject& b = Box("Button", {0, 850}, {300, 100}, content());
    button = &b.AddComponent<Button>();
    button->onClick = [this] { ++clicks; };
  }
  GameObject* content() { return sv->content.get(); }
  float y() { return content()->localPosition().y; }

  GameObject* viewport = nullptr;
  ScrollView* sv = nullptr;
  Button* button = nullptr;
  int clicks = 0, changes = 0;
  Vec2 lastValue;
};

TEST_F(ScrollTest, DragOverAButtonScrollsAndDoesNotClickIt) {
  sv->inertia = false;
  ASSERT_FLOAT_EQ(y(), -700);
  // The drag begins past the threshold, at y 190; the content follows from there.
  Drag({0, 150}, {0, 350}, 5);
  EXPECT_FLOAT_EQ(y(), -540);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(button->GetComponent<Image>()->color, Color::White());
  EXPECT_GT(changes, 0);
  EXPECT_EQ(lastValue, sv->normalizedPosition());
  // A plain tap on the button still clicks.
  backend.Tap({0, 280});  // the button now spans 260..360, the viewport ends at 300
  Steps(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, InertiaOffStopsAtReleaseInertiaOnGlidesThenStops) {
  for (bool inertia : {false, true}) {
    SCOPED_TRACE(inertia ? "inertia on" : "inertia off");
    sv->inertia = inertia;
    sv->SetNormalizedPosition({0, 1});
    Drag({0, -200}, {0, 100}, 3);
    float released = y();
    Steps(1);
    if (!inertia) {
      EXPECT_FLOAT_EQ(y(), released);
      EXPECT_EQ(sv->velocity(), Vec2{});
    } else {
      EXPECT_GT(y(), released);
      EXPECT_GT(sv->velocity().y, 0);
    }
    Steps(600);
    EXPECT_EQ(sv->velocity(), Vec2{});
    float settled = y();
    Steps(5);
    EXPECT_FLOAT_EQ(y(), settled);
    EXPECT_LE(y(), 700);
  }
}

TEST_F(ScrollTest, TouchingTheViewportStopsAGlide) {
  Drag({0, -200}, {0, 100}, 3);
  ASSERT_NE(sv->velocity(), Vec2{});
  backend.Press({150, -250}, 0);
  Steps(1);
  EXPECT_EQ(sv->velocity(), Vec2{});
  float held = y();
  Steps(10);
  EXPECT_FLOAT_EQ(y(), held);
}

TEST_F(ScrollTest, EdgesClampOrSpringBack) {
  for (ScrollMovement type : {ScrollMovement::Clamped, ScrollMovement::Elastic}) {
    bool elastic = type == ScrollMovement::Elastic;
    SCOPED_TRACE(elastic ? "elastic" : "clamped");
    sv->movementType = type;
    sv->SetNormalizedPosition({0, 1});
    // Pull the top of the content down by 300 and hold it there.
    backend.Press({0, 0}, 0);
    backend.MoveTo({0, -20}, 1);
    backend.MoveTo({0, -320}, 2);
    Steps(3);
    if (elastic) {
      EXPECT_LT(y(), -700);
      EXPECT_GT(y(), -700 - 300);  // pulled less far than the finger went
    } else {
      EXPECT_FLOAT_EQ(y(), -700);
    }
    backend.Release({0, -320}, 0);
    Steps(60);
    EXPECT_NEAR(y(), -700, 0.01f);
    EXPECT_FLOAT_EQ(sv->normalizedPosition().y, 1);
  }
}

TEST_F(ScrollTest, NormalizedPositionRoundTripsAndOneIsTheTop) {
  struct Case {
    float set, expect, contentY;
  };
  for (Case c : {Case{1, 1, -700}, Case{0, 0, 700}, Case{0.25f, 0.25f, 350}, Case{0.5f, 0.5f, 0}, Case{2, 1, -700},
                 Case{-1, 0, 700}}) {
    SCOPED_TRACE(c.set);
    sv->SetNormalizedPosition({0, c.set});
    EXPECT_FLOAT_EQ(sv->normalizedPosition().y, c.expect);
    EXPECT_FLOAT_EQ(y(), c.contentY);
    EXPECT_FLOAT_EQ(sv->scrollOffset().y, (1 - c.expect) * 1400);
  }
}

TEST_F(ScrollTest, HorizontalZeroIsTheLeftEdge) {
  GameObject& v = scene().CreateObject("Strip");
  v.SetSize({400, 100});
  auto& h = ScrollView::Create(v, {1000, 100}, false, true);
  EXPECT_FLOAT_EQ(h.normalizedPosition().x, 0);
  EXPECT_FLOAT_EQ(h.content->localPosition().x, 300);
  h.SetNormalizedPosition({1, 0.3f});
  EXPECT_FLOAT_EQ(h.content->localPosition().x, -300);
  EXPECT_FLOAT_EQ(h.content->localPosition().y, 0);  // the other axis is left alone
  h.SetNormalizedPosition({0.75f, 0});
  EXPECT_FLOAT_EQ(h.normalizedPosition().x, 0.75f);
}

TEST_F(ScrollTest, ContentSmallerThanTheViewportStaysAtTheTop) {
  content()->SetSize({400, 200});
  sv->SetNormalizedPosition({0, 0});
  EXPECT_FLOAT_EQ(y(), 200);
  Drag({0, 0}, {0, 200}, 4);
  Steps(60);
  EXPECT_NEAR(y(), 200, 0.01f);
}

TEST_F(ScrollTest, WheelScrollsAndStopsAtTheEdges) {
  struct Case {
    float steps, contentY;
  };
  for (Case c : {Case{-1, -660}, Case{-2, -580}, Case{5, -700}, Case{-100, 700}}) {
    Input& in = backend.InputAt(0);
    in.wheel = c.steps;
    in.wheelPosition = {0, 0};
    Steps(1);
    EXPECT_FLOAT_EQ(y(), c.contentY) << c.steps;
  }
}

TEST_F(ScrollTest, ContentOutsideTheViewportCannotBeTapped) {
  // A second button below the viewport's bottom edge (y -300).
  GameObject& below = Box("Below", {0, 1000 - 700}, {300, 100}, content());
  int hidden_clicks = 0;
  below.AddComponent<Button>().onClick = [&] { ++hidden_clicks; };
  ASSERT_FLOAT_EQ(below.WorldPosition().y, -400);
  backend.Tap({0, -400});
  Steps(3);
  EXPECT_EQ(hidden_clicks, 0);

  viewport->GetComponent<RectMask>()->SetEnabled(false);
  backend.Tap({0, -400});
  Steps(3);
  EXPECT_EQ(hidden_clicks, 1);
}

}  // namespace
}  // namespace ld

namespace ld {
namespace {

// The bar that shows a list scrolls: its thumb is the share in sight (600 of 2000 units, of a
// track 10 units short of the viewport at each end), runs from the top of the track to its bottom
// as the list scrolls, never takes a tap, and goes away when everything fits.
TEST_F(ScrollTest, TheScrollBarShowsTheShareInSightAndWhereTheViewIs) {
  ScrollBar& bar = ScrollBar::Add(*sv);
  bar.margin = 5;
  const float track = 600 - 10, thumb = track * 600 / 2000;
  struct Case {
    float normalized;  // 1: the top in sight
    float thumbCentreY;
  };
  for (Case c : {Case{1, track / 2 - thumb / 2}, Case{0.5f, 0}, Case{0, -track / 2 + thumb / 2}}) {
    SCOPED_TRACE(c.normalized);
    sv->SetNormalizedPosition({0, c.normalized});
    Steps(1);
    ASSERT_TRUE(bar.thumb() && bar.thumb()->activeInHierarchy());
    EXPECT_NEAR(bar.thumb()->size().y, thumb, 0.01f);
    EXPECT_NEAR(bar.thumb()->localPosition().y, c.thumbCentreY, 0.01f);
    EXPECT_NEAR(bar.thumb()->localPosition().x, 200 - 5 - bar.thickness / 2, 0.01f) << "along the right edge";
    EXPECT_EQ(viewport->child(viewport->childCount() - 1), bar.thumb()) << "drawn above the content";
  }
  // A tap on the bar reaches the button under it.
  sv->SetNormalizedPosition({0, 1});
  content()->FindChild("Button")->SetSize({400, 100});
  Steps(1);
  backend.Tap({200 - 8, 150});
  Steps(3);
  EXPECT_EQ(clicks, 1);
  content()->SetSize({400, 500});
  Steps(1);
  EXPECT_FALSE(bar.thumb()->activeInHierarchy()) << "everything in sight";
  EXPECT_FALSE(bar.track()->activeInHierarchy());
}

}  // namespace
}  // namespace ld
