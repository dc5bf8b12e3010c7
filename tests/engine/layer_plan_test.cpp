// Cached layers in the draw list and the planner that tells which of their commands (and of what
// lies under them) a backend may draw from kept pictures, read from the headless backend's draw list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/draw/layer_plan.h"
#include "engine/ui/cached_layer.h"
#include "engine/ui/image.h"
#include "support/engine_fixture.h"

namespace ld {
namespace {

// Commands of the watched part of the list (up to the end of the last layer) that are not settled.
using Live = std::vector<size_t>;

class LayerPlanTest : public testing::EngineTest {
 protected:
  static constexpr int kItems = 12;

  LayerPlanTest() {
    AddSprite("Pics/A", 8, 8);
    AddSprite("Pics/B", 8, 8);
    Box("under", nullptr, {0, 0});
    layer = &scene().CreateObject("layer");
    layer->AddComponent<CachedLayer>();
    for (int i = 0; i < kItems; ++i) items.push_back(&Box("item" + std::to_string(i), layer, {i * 10.f, 0}));
    Box("over", nullptr, {0, 0});
  }
  GameObject& Box(std::string name, GameObject* parent, Vec2 at) {
    GameObject& o = scene().CreateObject(std::move(name), parent);
    o.SetLocalPosition(at.x, at.y);
    o.SetSize({40, 40});
    o.AddComponent<Image>().sprite = engine->resources().LoadSprite("Pics/A");
    return o;
  }
  // Runs `n` frames, planning each; what of the last is not settled. Nothing after the last
  // layer is ever settled.
  Live Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      Step();
      planner.Plan(backend.lastFrame);
    }
    const DrawList& list = backend.lastFrame;
    const std::vector<bool>& settled = planner.settled();
    EXPECT_EQ(settled.size(), list.commands.size());
    const size_t watched = list.layers.empty() ? 0 : list.layers.back().end;
    Live live;
    for (size_t i = 0; i < settled.size(); ++i) {
      if (i >= watched) EXPECT_FALSE(settled[i]) << "command " << i << " after the layers";
      else if (!settled[i]) live.push_back(i);
    }
    return live;
  }
  Live Settle() { return Frames(planner.settleFrames + 1); }
  // The commands of the layer's items are 1 .. kItems (command 0 is "under").
  static size_t Item(int i) { return static_cast<size_t>(i + 1); }
  static Live All(size_t end) {
    Live all;
    for (size_t i = 0; i < end; ++i) all.push_back(i);
    return all;
  }

  LayerPlanner planner;
  GameObject* layer = nullptr;
  std::vector<GameObject*> items;
};

TEST_F(LayerPlanTest, TheLayerAndWhatLiesUnderItSettleAfterAWhile) {
  // A layer inside the layer belongs to it.
  items[4]->AddComponent<CachedLayer>();
  Box("inner.child", items[4], {0, 0});
  Step();
  const DrawList& list = backend.lastFrame;
  ASSERT_EQ(list.layers.size(), 1u);
  EXPECT_EQ(list.layers[0].object, layer);
  EXPECT_EQ(list.layers[0].first, 1u);
  EXPECT_EQ(list.layers[0].end, 1u + kItems + 1);
  EXPECT_EQ(list.commands.front().layer, -1);
  EXPECT_EQ(list.commands.back().layer, -1);

  // Nothing is settled before it has looked the same for a while, then everything up to the end
  // of the layer is ("under" with it; "over" never).
  const size_t end = list.layers[0].end;
  EXPECT_EQ(Frames(planner.settleFrames - 1), All(end));
  EXPECT_EQ(Frames(2), Live{});

  // Switched off, the layer is no span and what was in it counts as new, but for the one inside,
  // which is a layer now (the watched part ends with it): its commands still look the same.
  layer->GetComponent<CachedLayer>()->SetEnabled(false);
  ASSERT_EQ(Frames(), Live({Item(0), Item(1), Item(2), Item(3)}));
  ASSERT_EQ(backend.lastFrame.layers.size(), 1u);
  EXPECT_EQ(backend.lastFrame.layers[0].object, items[4]);
  // A list without layers watches nothing.
  items[4]->GetComponent<CachedLayer>()->SetEnabled(false);
  EXPECT_EQ(Settle(), Live{});
}

TEST_F(LayerPlanTest, EachKindOfChangeIsLiveUntilItSettlesAgain) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"moved", [this] { items[5]->SetLocalPosition(3, 4); }},
      {"recoloured", [this] { items[5]->GetComponent<Image>()->color = {1, 0.5f, 0.5f, 1}; }},
      {"mirrored", [this] { items[5]->SetLocalScale({-1, 1, 1}); }},
      {"another animation frame",
       [this] { items[5]->GetComponent<Image>()->sprite = engine->resources().LoadSprite("Pics/B"); }},
      {"resized", [this] { items[5]->SetSize({20, 60}); }},
      {"added", [this] { Box("new", layer, {0, 0}).SetSiblingIndex(5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    planner = LayerPlanner();
    Settle();
    c.change();
    // Only the changed item (the 6th command of the layer) is live; those around it stay settled.
    EXPECT_EQ(Frames(), Live{Item(5)});
    EXPECT_EQ(Frames(planner.settleFrames - 1), Live{Item(5)});
    EXPECT_EQ(Frames(), Live{});
    if (std::string(c.what) == "added") engine->Destroy(*layer->child(5));
    Step();
  }
}

TEST_F(LayerPlanTest, WhatLeftTheLayerLeavesTheRestSettled) {
  Settle();
  // The commands left still look as they did; the backend tells that a kept picture no longer does.
  engine->Destroy(*items[5]);
  EXPECT_EQ(Frames(), Live{});
  items[7]->SetActive(false);
  EXPECT_EQ(Frames(), Live{});
}

TEST_F(LayerPlanTest, ItemsChangingEveryFrameStayLiveAndThoseBetweenThemSettled) {
  Settle();
  for (int f = 1; f <= 3 * planner.settleFrames; ++f) {
    items[6]->SetLocalPosition(static_cast<float>(f), 0);
    ASSERT_EQ(Frames(), Live{Item(6)}) << "frame " << f;
  }
  // Let go: it settles again once it has stayed put.
  EXPECT_EQ(Settle(), Live{});
  // Several of them, with settled items of one, two and four between.
  auto wiggle = [&](int f) {
    for (int i : {2, 4, 9}) items[static_cast<size_t>(i)]->SetLocalPosition(static_cast<float>(10 * i + f % 2), 0);
  };
  for (int f = 1; f <= 3 * planner.settleFrames; ++f) {
    wiggle(f);
    ASSERT_EQ(Frames(), (Live{Item(2), Item(4), Item(9)})) << "frame " << f;
  }
}

}  // namespace
}  // namespace ld
