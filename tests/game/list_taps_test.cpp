// Experiment (temporary).
#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>

#include "engine/ui/image.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "support/game_scene_fixture.h"

namespace ld::testing {
namespace {

class ListTaps : public GameSceneTest {};

TEST_F(ListTaps, Probe) {
  Open();
  GameObject& tab0 = gc->Img_Category[0]->gameObject();
  ScrollView* row = tab0.parent()->parent()->GetComponent<ScrollView>();
  ASSERT_NE(row, nullptr);
  const float y = tab0.WorldPosition().y;
  for (int wait : {10, 30, 60, 90, 120, 180}) {
    row->SetNormalizedPosition({0, 0});
    backend.Press({200, y}, 0);
    for (int i = 1; i <= 5; ++i) backend.MoveTo({200.f - 60.f * i, y}, i);
    backend.Release({-100, y}, 6);
    Step(7);
    float v0 = row->velocity().x;
    Step(wait);
    float v = row->velocity().x;
    int before = gc->iCurrentCategory;
    float x = 0;
    for (auto& img : gc->Img_Category) if (std::abs(img->gameObject().WorldPosition().x) < 50) x = img->gameObject().WorldPosition().x;
    GameObject* under = engine->events().RaycastTop({x, y});
    std::string name = under ? under->name() : "-";
    backend.Press({x, y}, 0);
    Step(1);
    GameObject* under2 = engine->events().RaycastTop({x, y});
    bool pressed = under2 && under2->GetComponent<Button>() && under2->GetComponent<Button>()->pressed();
    std::printf("  after press: under %s pressed %d same %d dragging %d\n", under2 ? under2->name().c_str() : "-", pressed, under2 == under, row->dragging());
    backend.Release({x, y}, 6);
    Step(7);
    std::printf("wait %d v0 %.0f v %.0f under %s cat %d -> %d\n", wait, v0, v, name.c_str(), before, gc->iCurrentCategory);
    Step(400);
  }
}

}  // namespace
}  // namespace ld::testing
