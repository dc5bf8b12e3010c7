// Cached layers drawn by the SDL backend: a layer shown from its kept pictures (tile by tile) looks
// like its items drawn one by one, after every kind of change, with an item moving between the
// others and across tiles, with one animating over the corner of four tiles, and after the
// renderer lost its targets. Frames are compared pixel by pixel with the same scene drawn with the
// layer switched off. The real game screen's character, through what a child does with it, looks
// like it drawn one by one too.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/category.h"
#include "e2e/game_screen_sdl.h"
#include "e2e/sdl_fixture.h"
#include "engine/draw/layer_plan.h"
#include "engine/ui/cached_layer.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"

namespace ld {
namespace {

using testing::Frame;
using testing::Rgba;

// A kept picture rounds its colours differently from drawing straight onto the screen (and
// divides them by alpha on the software renderer): a few levels of 255 at most, as Near allows.
constexpr int kTolerance = 6;

struct Difference {
  int most = 0;    // the largest difference of a colour channel
  long pixels = 0;  // pixels that differ by more than kTolerance
};

Difference Compare(const Frame& a, const Frame& b) {
  Difference d;
  if (a.rgba.size() != b.rgba.size()) return {255, -1};
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    int most = 0;
    for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
    d.most = std::max(d.most, most);
    if (most > kTolerance) ++d.pixels;
  }
  return d;
}

class CachedLayers : public testing::SdlEngineTest {
 protected:
  static constexpr int kItems = 40;

  CachedLayers() {
    // Soft discs: every alpha from clear to opaque, each picture its own colours.
    for (int p = 0; p < 3; ++p) {
      std::vector<uint8_t> px(64 * 64 * 4);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          const double r = std::hypot(x - 31.5, y - 31.5) / 32;
          uint8_t* q = &px[static_cast<size_t>(y * 64 + x) * 4];
          q[0] = static_cast<uint8_t>(60 + 60 * p + x), q[1] = static_cast<uint8_t>(200 - 3 * y),
          q[2] = static_cast<uint8_t>(40 + 80 * p);
          q[3] = static_cast<uint8_t>(std::clamp(255 * (1.15 - r), 0.0, 255.0));
        }
      AddPicture("Pics/Disc" + std::to_string(p), 64, 64, px);
    }
    Plain(scene().CreateObject("background"), {0, 0}, {720, 1280}, {1, 0.89f, 0.93f, 1});
    layer = &scene().CreateObject("layer");
    cache = &layer->AddComponent<CachedLayer>();
    for (int i = 0; i < kItems; ++i) {
      GameObject& o = scene().CreateObject("item" + std::to_string(i), layer);
      o.SetLocalPosition(static_cast<float>((i * 37) % 300 - 150), static_cast<float>((i * 53) % 300 - 150));
      o.SetSize({140, 120});
      if (i % 3 == 1) o.SetLocalScale({-1, 1, 1});
      Image& img = o.AddComponent<Image>();
      img.sprite = engine->resources().LoadSprite("Pics/Disc" + std::to_string(i % 3));
      img.color = {1, 0.7f + 0.01f * static_cast<float>(i % 30), 1, 0.55f + 0.01f * static_cast<float>(i)};
      items.push_back(&o);
    }
    // A half-clear plain box, a label and a masked picture among them.
    Plain(*items[10], {0, 0}, {90, 40}, {0.2f, 0.4f, 0.9f, 0.5f});
    GameObject& label = scene().CreateObject("label", items[20]);
    label.SetSize({200, 60});
    Text& text = label.AddComponent<Text>();
    text.SetText("Layer");
    text.fontSize = 40;
    text.color = {0.1f, 0.1f, 0.3f, 0.8f};
    GameObject& mask = scene().CreateObject("mask", items[30]);
    mask.SetSize({60, 60});
    mask.AddComponent<RectMask>();
    GameObject& masked = scene().CreateObject("masked", &mask);
    masked.SetSize({120, 120});
    masked.AddComponent<Image>().sprite = engine->resources().LoadSprite("Pics/Disc2");
    // Something drawn over the layer that is not in it.
    Plain(scene().CreateObject("over"), {100, -100}, {80, 80}, {0.3f, 0.8f, 0.3f, 0.6f});
  }
  static Image& Plain(GameObject& o, Vec2 at, Vec2 size, Color c) {
    o.SetLocalPosition(at.x, at.y);
    o.SetSize(size);
    Image& img = o.AddComponent<Image>();
    img.drawMode = DrawMode::Filled;
    img.color = c;
    return img;
  }
  // Frames until the layer is drawn from its kept pictures (a run gets its picture a few frames
  // after it settled).
  void Settle() { Step(LayerPlanner().settleFrames + 5); }
  // The scene as it is now with the layer off (everything one by one); the layer is on again
  // after.
  Frame Reference() {
    cache->SetEnabled(false);
    Frame f = Draw();
    cache->SetEnabled(true);
    return f;
  }
  int64_t Redrawn() const { return backend->stats().keptPicturesDrawn; }
  // The masked picture is drawn on its own on the software renderer (it cuts a picture by a
  // mask a pixel off from how it cuts it by a tile's edge); elsewhere it is kept with the rest.
  int Masked() const { return backend->rendererName() == "software" ? 1 : 0; }

  GameObject* layer = nullptr;
  CachedLayer* cache = nullptr;
  std::vector<GameObject*> items;
};

// On the software renderer (the one these tests are made for) no pixel may differ by more than
// kTolerance. OpenGL (LD_E2E_ANY_RENDERER=1) flips a render target upside down, so at a scale
// that puts quad edges on pixel centres a few edge pixels fall the other way: up to 0.2 % there.
#define EXPECT_SAME_PICTURE(a, b)                                                                       \
  do {                                                                                                  \
    const Difference d_ = Compare(a, b);                                                                \
    const long allowed_ = backend->rendererName() == "software" ? 0 : static_cast<long>((a).rgba.size() / 4 / 500); \
    EXPECT_LE(d_.pixels, allowed_) << "pixels differing by more than " << kTolerance << "; most " << d_.most;   \
  } while (0)

TEST_F(CachedLayers, ShowTheSamePictureAsTheItemsDrawnOneByOne) {
  const Frame direct = Reference();
  const int calls_direct = backend->stats().drawCalls;
  Settle();
  const Frame kept = Draw();
  EXPECT_GT(backend->stats().keptPicturesShown, 0);
  EXPECT_EQ(backend->stats().keptBetween, Masked());
  EXPECT_LT(backend->stats().drawCalls, calls_direct);
  EXPECT_SAME_PICTURE(kept, direct);
  testing::SaveOutput(kept, "cached_layer");
  // Drawn into its pictures once, then only shown.
  const int64_t redrawn = Redrawn();
  Step(5);
  EXPECT_EQ(Redrawn(), redrawn);
  // Nothing changed: no tile is drawn again.
  EXPECT_EQ(backend->stats().tilesDrawn, 0);
  // Switched off and on, everything in it is new (drawn on its own into every tile, pictures
  // shared by several items among them): the same still.
  const Frame again = Reference();
  EXPECT_SAME_PICTURE(Draw(), again);

  // Without it, each tile is one opaque picture with what lies under it, copied as it is: not a
  // level off, though pictures cross the tiles' edges.
  items[30]->SetActive(false);
  Settle();
  const Frame opaque = Draw();
  EXPECT_EQ(backend->stats().keptBetween, 0);
  EXPECT_EQ(Compare(opaque, Reference()).most, 0);
}

TEST_F(CachedLayers, EveryKindOfChangeShowsInTheVeryFrameItHappens) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"moved", [this] { items[12]->SetLocalPosition(200, 250); }},
      {"recoloured", [this] { items[12]->GetComponent<Image>()->color = {0.2f, 0.2f, 1, 1}; }},
      {"mirrored", [this] { items[12]->SetLocalScale({-1, -1, 1}); }},
      {"another animation frame",
       [this] { items[12]->GetComponent<Image>()->sprite = engine->resources().LoadSprite("Pics/Disc2"); }},
      {"added",
       [this] {
         GameObject& o = scene().CreateObject("added", layer);
         Plain(o, {-100, 20}, {150, 150}, {0.9f, 0.1f, 0.1f, 1});
         o.SetSiblingIndex(12);
       }},
      {"removed", [this] { engine->Destroy(*items[12]); }},
      {"hidden", [this] { items[13]->SetActive(false); }},
      {"the label's text", [this] { items[20]->GetComponentInChildren<Text>()->SetText("Other"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settle();
    const Frame before = Draw();
    c.change();
    // The frame of the change shows it (the stale picture is not shown), and so do the frames
    // after, once the runs around the change have their pictures.
    const int64_t redrawn = Redrawn();
    const Frame after = Draw();
    Step(4);
    const Frame later = Draw();
    EXPECT_GT(Redrawn(), redrawn) << "the kept pictures were drawn again";
    const Frame direct = Reference();
    EXPECT_GT(Compare(before, direct).pixels, 100) << "the change shows";
    EXPECT_SAME_PICTURE(after, direct);
    EXPECT_SAME_PICTURE(later, direct);
    // Settled again, the same still.
    Settle();
    EXPECT_LE(backend->stats().keptBetween, 1);
    EXPECT_SAME_PICTURE(Draw(), direct);
  }
}

TEST_F(CachedLayers, AnItemDraggedAmongThemStaysAboveThoseBelowAndUnderThoseAbove) {
  // Opaque squares clear of the other items, so that each pixel tells which is on top.
  constexpr float kY = -260;
  auto square = [](GameObject& o, Color c, float x) {
    Image& img = *o.GetComponent<Image>();
    img.sprite = nullptr;
    img.drawMode = DrawMode::Filled;
    img.color = c;
    o.SetSize({60, 60});
    o.SetLocalScale({1, 1, 1});
    o.SetLocalPosition(x, kY);
  };
  GameObject& held = *items[19];
  square(*items[18], {0, 1, 0, 1}, -60);
  square(held, {1, 0, 0, 1}, -60);
  square(*items[21], {0, 0, 1, 1}, 60);
  items[20]->SetActive(false);
  Settle();
  const int64_t redrawn = Redrawn();
  const int py = static_cast<int>(640 - kY);
  for (int f = 0; f <= 12; ++f) {
    const float x = -60 + 10.f * static_cast<float>(f);
    held.SetLocalPosition(x, kY);
    const Frame kept = Draw();
    // Where the held square overlaps the one below it shows, and where it overlaps the one
    // above that one shows.
    if (x < 0) {
      EXPECT_EQ(kept.At(static_cast<int>(360 + x - 25), py).r, 255) << "over the one below at " << x;
    }
    if (x > 0) {
      EXPECT_EQ(kept.At(static_cast<int>(360 + x + 25), py).b, 255) << "under the one above at " << x;
    }
    if (f == 6) {
      // Over the edge between two tiles now, it is drawn between their runs.
      EXPECT_EQ(backend->stats().keptBetween, 1 + Masked());
      EXPECT_SAME_PICTURE(kept, Reference());
    }
  }
  // The runs around it were drawn into their pictures when it came into a tile, not on every
  // move: a few tiles, two runs each.
  EXPECT_LE(Redrawn() - redrawn, 16);
}

TEST_F(CachedLayers, AnItemAnimatingOverTheCornerOfFourTilesIsDrawnBetweenTheirRuns) {
  // The tiles' corner at (384, 640) is canvas point (24, 0); the item covers it.
  GameObject& animated = *items[22];
  animated.SetLocalPosition(24, 0);
  Settle();
  const int64_t redrawn = Redrawn();
  for (int f = 0; f < 3 * LayerPlanner().settleFrames; ++f) {
    animated.GetComponent<Image>()->sprite = engine->resources().LoadSprite("Pics/Disc" + std::to_string(f % 3));
    Draw();
    ASSERT_EQ(backend->stats().keptBetween, 1 + Masked()) << "frame " << f;
    // The four tiles, and no more, are drawn again; on the software renderer they are blended
    // from the pixels of their pictures.
    ASSERT_EQ(backend->stats().tilesDrawn, 4) << "frame " << f;
    if (Masked()) {
      ASSERT_EQ(backend->stats().tilesComposed, 4) << "frame " << f;
    }
  }
  // Only the tiles under it were split, once; the kept frame shows the last frame blended.
  EXPECT_LE(Redrawn() - redrawn, 4 * 2);
  EXPECT_SAME_PICTURE(Draw(), Reference());
}

TEST_F(CachedLayers, AreDrawnAgainWhenTheRendererLostThemOrTheWindowChangedSize) {
  Settle();
  Draw();
  int64_t redrawn = Redrawn();
  for (int reset = 0; reset < 3; ++reset) {
    backend->PushRenderTargetsReset();
    Step(5);
  }
  const Frame after_reset = Draw();
  EXPECT_GT(Redrawn(), redrawn);
  EXPECT_LE(backend->stats().keptBetween, 1);
  EXPECT_SAME_PICTURE(after_reset, Reference());

  Settle();
  redrawn = Redrawn();
  backend->SetWindowSize(540, 960);
  Step();  // a real display tells the new size a frame later
  const Frame resized = Draw();
  Step(5);
  const Frame later = Draw();
  EXPECT_GT(Redrawn(), redrawn);
  EXPECT_LE(backend->stats().keptBetween, 1);
  const Frame direct = Reference();
  EXPECT_SAME_PICTURE(resized, direct);
  EXPECT_SAME_PICTURE(later, direct);
}

// The game screen at the window's first size (540 x 960), where its pictures, halved when
// uploaded, are drawn scaled. What the player sees is compared with the same moment drawn again
// one by one, as a picture of the screen draws it (without the overlays, then with them).
class GameScreenLayer : public testing::SdlGameScreen {
 protected:
  GameScreenLayer() : SdlGameScreen(540, 960) {}
  void ExpectShownAsDrawnOneByOne() {
    Frame shown, scratch, direct;
    ASSERT_TRUE(backend->CaptureFrame(shown.rgba, shown.width, shown.height, CaptureArea::Canvas));
    ASSERT_TRUE(backend->CaptureScreen(scratch.rgba, scratch.width, scratch.height));
    ASSERT_TRUE(backend->CaptureFrame(direct.rgba, direct.width, direct.height, CaptureArea::Canvas));
    EXPECT_SAME_PICTURE(shown, direct);
  }
  // Frames until what stopped changing is shown from kept pictures (a roll of the dice bounces
  // the character for a quarter of a second first), some of them compared.
  void SettleComparing() {
    for (int f = 1; f <= LayerPlanner().settleFrames + 25; ++f) {
      Step();
      if (f <= 2 || f % 6 == 0) ExpectShownAsDrawnOneByOne();
    }
    EXPECT_GT(backend->stats().keptPicturesShown, 0) << "the character is shown from kept pictures";
  }
  void Dress() {
    gc->SeedSurprise(7);
    gc->OnClickSurprise();
    gc->OnClickCategory(category::Pets);
    for (int i : {0, 3}) gc->OnClickMultiItems(i);
  }
};

TEST_F(GameScreenLayer, LooksAsDrawnOneByOneThroughAChildsPlay) {
  ASSERT_NE(gc, nullptr);
  struct Play {
    const char* what;
    std::function<void()> act;
    int moving = 0;  // frames the character moves for after it
  };
  const Play plays[] = {
      {"a rolled outfit and two pets", [this] { Dress(); }},
      {"a bubble with words",
       [this] {
         gc->OnClickCategory(category::SpeechBubbles);
         gc->OnClickMultiItems(0);
         gc->L_SpeechBubble.back()->GetComponentInChildren<InputField>(true)->SetText("Hello Lumeo!");
       }},
      {"mirrored decorations",
       [this] {
         gc->OnClickMirror();
         gc->OnClickCategory(category::Decorations);
         for (int i : {1, 5}) gc->OnClickMultiItems(i);
         gc->OnClickMirror();
       }},
      {"the hair's colour",
       [this] {
         gc->OnClickCategory(category::HairFront);
         gc->OnClickColor();
         gc->OnClickColorItem(4);
       }},
      {"full-screen mode", [this] { gc->OnClickFullScreen(); }, 30},
  };
  for (const Play& p : plays) {
    SCOPED_TRACE(p.what);
    p.act();
    for (int f = 0; f < p.moving; ++f) {
      Step();
      if (f % 5 == 0) ExpectShownAsDrawnOneByOne();
    }
    SettleComparing();
  }
}

TEST_F(GameScreenLayer, APetDraggedSlowlyAcrossTheTilesLeavesNothingBehind) {
  ASSERT_NE(gc, nullptr);
  Dress();
  gc->OnClickCategory(category::Decorations);
  gc->OnClickMultiItems(2);
  Step(LayerPlanner().settleFrames + 25);
  GameObject& pet = *gc->L_Pet.back();
  const Vec2 from = pet.WorldPosition();
  backend->PushMouseMotion(backend->CanvasToWindow(from));
  backend->PushMouseButton(true, backend->CanvasToWindow(from));
  Step();
  // 2.5 canvas units a frame, under 2 pixels: over the edges of several tiles (128 pixels each).
  const Vec2 step{-2, 1.5f};
  constexpr int kMoves = 200;
  for (int k = 1; k <= kMoves; ++k) {
    backend->PushMouseMotion(backend->CanvasToWindow(from + step * static_cast<float>(k)));
    Step();
    if (k % 9 == 0) ExpectShownAsDrawnOneByOne();
  }
  // It follows the pointer once the press has become a drag.
  const Vec2 to = from + step * static_cast<float>(kMoves);
  EXPECT_LT(pet.WorldPosition().x - from.x, 0.9f * (to.x - from.x)) << "the pet was dragged";
  backend->PushMouseButton(false, backend->CanvasToWindow(to));
  SettleComparing();
}

}  // namespace
}  // namespace ld
