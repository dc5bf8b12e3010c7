// Cached layers in the draw list and the planner that decides which runs of them a backend draws
// from kept pictures, read from the headless backend's draw list.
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

using Groups = std::vector<LayerGroup>;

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
  // Runs `n` frames, planning each; the groups of the last.
  Groups Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      Step();
      planner.Plan(backend.lastFrame);
    }
    return planner.groups();
  }
  Groups Settle() { return Frames(planner.settleFrames + 1); }
  // The commands of the layer's items are 1 .. kItems (command 0 is "under").
  static LayerGroup Items(int first, int end) { return {static_cast<size_t>(first + 1), static_cast<size_t>(end + 1)}; }

  LayerPlanner planner;
  GameObject* layer = nullptr;
  std::vector<GameObject*> items;
};

TEST_F(LayerPlanTest, TheLayerIsOneSpanOfTheListAndSettlesIntoOneGroup) {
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

  // Nothing is kept before it has looked the same for a while, then the whole layer is.
  EXPECT_EQ(Frames(planner.settleFrames - 1), Groups{});
  EXPECT_EQ(Frames(2), (Groups{{1, 1u + kItems + 1}}));

  // Switched off, the layer is no span and nothing of it is kept; the one inside is a layer now.
  layer->GetComponent<CachedLayer>()->SetEnabled(false);
  EXPECT_EQ(Frames(), Groups{});
  ASSERT_EQ(backend.lastFrame.layers.size(), 1u);
  EXPECT_EQ(backend.lastFrame.layers[0].object, items[4]);
}

TEST_F(LayerPlanTest, EachKindOfChangeIsDrawnOnItsOwnUntilItSettlesAgain) {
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
    // The changed item (the 6th command of the layer) is drawn between the runs around it.
    const size_t n = backend.lastFrame.layers[0].end + (std::string(c.what) == "added" ? 1 : 0);
    EXPECT_EQ(Frames(), (Groups{Items(0, 5), {7, n}}));
    EXPECT_EQ(Frames(planner.settleFrames - 1), (Groups{Items(0, 5), {7, n}}));
    EXPECT_EQ(Frames(), (Groups{{1, n}}));
    if (std::string(c.what) == "added") engine->Destroy(*layer->child(5));
    Step();
  }
}

TEST_F(LayerPlanTest, WhatLeftTheLayerLeavesTheRestKept) {
  Settle();
  // The runs still look as they did; the backend tells that the kept picture no longer does.
  engine->Destroy(*items[5]);
  EXPECT_EQ(Frames(), (Groups{Items(0, kItems - 1)}));
  items[7]->SetActive(false);
  EXPECT_EQ(Frames(), (Groups{Items(0, kItems - 2)}));
}

TEST_F(LayerPlanTest, AnItemMovingEveryFrameStaysLiveBetweenTheRunsBelowAndAboveIt) {
  Settle();
  for (int f = 1; f <= 3 * planner.settleFrames; ++f) {
    items[6]->SetLocalPosition(static_cast<float>(f), 0);
    ASSERT_EQ(Frames(), (Groups{Items(0, 6), Items(7, kItems)})) << "frame " << f;
  }
  // Let go: it joins the runs again once it has stayed put.
  EXPECT_EQ(Settle(), (Groups{Items(0, kItems)}));
}

TEST_F(LayerPlanTest, ShortRunsAreDrawnOnTheirOwnAndALayerKeepsItsLongestRuns) {
  planner.maxGroupsPerLayer = 2;
  Settle();
  // Changing items 2, 4 and 9 every frame leaves runs of 2, 1, 4 and 2 items: only runs of
  // minGroup (4) or more are kept.
  auto wiggle = [&](int f) {
    for (int i : {2, 4, 9}) items[static_cast<size_t>(i)]->SetLocalPosition(static_cast<float>(10 * i + f % 2), 0);
  };
  for (int f = 0; f < 3; ++f) wiggle(f), Frames();
  EXPECT_EQ(planner.groups(), (Groups{Items(5, 9)}));
  // Of more runs than that, the longest (the first of equally long ones), in their order.
  planner.minGroup = 1;
  wiggle(3);
  EXPECT_EQ(Frames(), (Groups{Items(0, 2), Items(5, 9)}));
}

}  // namespace
}  // namespace ld
