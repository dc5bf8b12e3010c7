// The draw list the engine builds each frame: order, what is left out, masks, overlays and the
// geometry of pictures, read from the headless backend without a display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/screen_overlay.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"

namespace ld {
namespace {

using Names = std::vector<std::string>;

class DrawListTest : public testing::EngineTest {
 protected:
  DrawListTest() { AddSprite("Pics/Square", 8, 8); }
  // A shown object with a plain-colour Image (or the test sprite) of `size` at `pos`.
  GameObject& Box(std::string name, Vec2 pos, Vec2 size, GameObject* parent = nullptr, bool picture = false,
                  Scene* in = nullptr) {
    GameObject& o = (in ? *in : scene()).CreateObject(std::move(name), parent);
    o.SetLocalPosition(pos.x, pos.y);
    o.SetSize(size);
    Image& img = o.AddComponent<Image>();
    if (picture)
      img.sprite = engine->resources().LoadSprite("Pics/Square");
    else
      img.drawMode = DrawMode::Filled;
    return o;
  }
  const DrawList& Drawn() {
    Step();
    return backend.lastFrame;
  }
  const DrawCommand& CommandOf(const std::string& name) {
    for (const DrawCommand& c : backend.lastFrame.commands)
      if (c.object->name() == name) return c;
    ADD_FAILURE() << name << " drew nothing";
    static const DrawCommand none;
    return none;
  }
};

TEST_F(DrawListTest, OrderIsPersistentSceneFirstThenDepthFirstInSiblingOrder) {
  GameObject& back = Box("back", {0, 0}, {100, 100});
  Box("back.child", {0, 0}, {10, 10}, &back);
  GameObject& front = Box("front", {0, 0}, {100, 100});
  front.SetLocalPosition({0, 0, -50});  // depth does not change the order
  Box("front.child", {0, 0}, {10, 10}, &front);
  Box("kept", {0, 0}, {10, 10}, nullptr, false, &engine->scenes().persistent());
  Step();
  EXPECT_EQ(backend.DrawOrder(), (Names{"kept", "back", "back.child", "front", "front.child"}));

  // Moving a sibling moves its whole subtree.
  front.SetSiblingIndex(0);
  Step();
  EXPECT_EQ(backend.DrawOrder(), (Names{"kept", "front", "front.child", "back", "back.child"}));
}

TEST_F(DrawListTest, HiddenDisabledClearAndEmptyThingsDrawNothing) {
  GameObject& hidden = Box("hidden", {0, 0}, {10, 10});
  Box("under.hidden", {0, 0}, {10, 10}, &hidden);
  hidden.SetActive(false);
  Box("disabled", {0, 0}, {10, 10}).GetComponent<Image>()->SetEnabled(false);
  Box("clear", {0, 0}, {10, 10}).GetComponent<Image>()->color.a = 0;
  Box("simple.without.sprite", {0, 0}, {10, 10}).GetComponent<Image>()->drawMode = DrawMode::Simple;
  GameObject& blank = scene().CreateObject("empty.label");
  blank.AddComponent<Text>();
  GameObject& gone = Box("destroyed", {0, 0}, {10, 10});
  engine->Destroy(gone);
  Box("shown", {0, 0}, {10, 10}, nullptr, true);
  Step();
  EXPECT_EQ(backend.DrawOrder(), (Names{"shown"}));
}

TEST_F(DrawListTest, MasksClipTheirDescendantsToTheIntersectionOfTheirRectangles) {
  GameObject& outer = Box("outer", {100, 0}, {200, 100});
  outer.AddComponent<RectMask>();
  GameObject& inner = Box("inner", {50, 0}, {200, 40}, &outer);  // reaches out of the outer mask
  inner.AddComponent<RectMask>();
  Box("deep", {0, 0}, {500, 500}, &inner);
  Box("beside", {0, 0}, {500, 500}, &outer);
  GameObject& off = Box("off", {1000, 0}, {10, 10}, &outer);  // a mask that misses its parent's
  off.AddComponent<RectMask>();
  Box("under.off", {0, 0}, {10, 10}, &off);
  GameObject& open = Box("open", {0, 0}, {10, 10});
  open.AddComponent<RectMask>().SetEnabled(false);
  Box("under.open", {0, 0}, {50, 50}, &open);

  const DrawList& list = Drawn();
  EXPECT_EQ(backend.DrawOrder(), (Names{"outer", "inner", "deep", "beside", "off", "open", "under.open"}));
  EXPECT_EQ(CommandOf("outer").clip, -1) << "a mask clips only what is below it";
  ASSERT_GE(CommandOf("deep").clip, 0);
  EXPECT_EQ(list.clips[CommandOf("deep").clip], (ClipRect{50, -20, 200, 20}));
  ASSERT_GE(CommandOf("beside").clip, 0);
  EXPECT_EQ(list.clips[CommandOf("beside").clip], (ClipRect{0, -50, 200, 50}));
  EXPECT_EQ(CommandOf("under.open").clip, -1);
}

TEST_F(DrawListTest, OverlaysAndTheirChildrenAreMarkedAndLeftOutOfCaptures) {
  Box("game", {0, 0}, {10, 10});
  GameObject& card = Box("card", {0, 0}, {10, 10});
  card.AddComponent<ScreenOverlay>();
  Box("card.text", {0, 0}, {10, 10}, &card);
  Box("after", {0, 0}, {10, 10});
  const DrawList& list = Drawn();
  EXPECT_TRUE(list.hasOverlays);
  EXPECT_EQ(backend.DrawOrder(), (Names{"game", "card", "card.text", "after"}));
  EXPECT_EQ(backend.DrawOrder(/*for_capture=*/true), (Names{"game", "after"}));

  card.SetActive(false);
  EXPECT_FALSE(Drawn().hasOverlays);
}

TEST_F(DrawListTest, QuadsFollowPositionScaleMirrorAndAspect) {
  GameObject& parent = scene().CreateObject("parent");
  parent.SetLocalPosition(10, 20);
  parent.SetLocalScale({2, 2, 1});
  GameObject& mirrored = Box("mirrored", {5, 0}, {10, 4}, &parent, true);
  mirrored.SetLocalScale({-1, 1, 1});
  GameObject& wide = Box("wide", {0, 0}, {40, 10}, nullptr, true);
  wide.GetComponent<Image>()->preserveAspect = true;
  Drawn();

  const DrawCommand& m = CommandOf("mirrored");
  EXPECT_EQ(m.kind, DrawCommand::Kind::Picture);
  // Centre 10 + 5 * 2 = 20, half width 5 * 2, mirrored: the left edge of the picture is on the right.
  EXPECT_FLOAT_EQ(m.x0, 30);
  EXPECT_FLOAT_EQ(m.x1, 10);
  EXPECT_FLOAT_EQ(m.y0, 24);
  EXPECT_FLOAT_EQ(m.y1, 16);
  const DrawCommand& w = CommandOf("wide");
  EXPECT_FLOAT_EQ(w.x0, -5) << "a square picture keeps its shape in a wide rectangle";
  EXPECT_FLOAT_EQ(w.x1, 5);
}

TEST_F(DrawListTest, TiledPicturesRepeatFromTheCentreAndCutAtTheEdges) {
  // Tiles of 8 x 8 px are 4 x 4 units: 10 units wide is a whole tile in the middle and two halves.
  GameObject& tiled = Box("tiled", {0, 0}, {10, 4}, nullptr, true);
  tiled.GetComponent<Image>()->drawMode = DrawMode::Tiled;
  const DrawList& list = Drawn();
  ASSERT_EQ(list.commands.size(), 3u);
  EXPECT_FLOAT_EQ(list.commands[0].x0, -5);
  EXPECT_FLOAT_EQ(list.commands[0].x1, -2);
  EXPECT_FLOAT_EQ(list.commands[0].u0, 0.25f) << "the cut tile shows its right three quarters";
  EXPECT_FLOAT_EQ(list.commands[1].x0, -2);
  EXPECT_FLOAT_EQ(list.commands[1].x1, 2);
  EXPECT_FLOAT_EQ(list.commands[2].x1, 5);
  EXPECT_FLOAT_EQ(list.commands[2].u1, 0.75f);
}

TEST_F(DrawListTest, LabelsCarryTheirPlaceAndLanguage) {
  engine->uiLanguage = 10;
  GameObject& o = scene().CreateObject("label");
  o.SetLocalPosition(3, 4);
  Text& own = o.AddComponent<Text>();
  own.SetText("hello");
  GameObject& p = scene().CreateObject("pinned");
  Text& pinned = p.AddComponent<Text>();
  pinned.SetText("안녕");
  pinned.language = 2;
  Drawn();
  EXPECT_EQ(CommandOf("label").kind, DrawCommand::Kind::Label);
  EXPECT_EQ(CommandOf("label").label, &own);
  EXPECT_EQ(CommandOf("label").language, 10);
  EXPECT_EQ(CommandOf("label").origin, (Vec2{3, 4}));
  EXPECT_EQ(CommandOf("pinned").language, 2);
}

}  // namespace
}  // namespace ld
