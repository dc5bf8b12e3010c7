// A window that keeps its pixels (the page's canvas) gets only the part of a frame that changed:
// after every kind of change the picture must be the same as the whole frame drawn again, with
// the items drawn one by one and with them in a cached layer (shown from its kept frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "e2e/sdl_fixture.h"
#include "engine/ui/cached_layer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"

namespace ld {
namespace {

using testing::Frame;

// Pixels where the two frames differ at all.
long Differing(const Frame& a, const Frame& b) {
  if (a.rgba.size() != b.rgba.size()) return -1;
  long n = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++n;
  return n;
}

SdlOptions KeepingPixels() {
  SdlOptions o = testing::OffscreenOptions(360, 640);
  o.drawChangesOnly = true;
  return o;
}

class PartialRedraw : public ::testing::TestWithParam<bool> {
 protected:
  PartialRedraw() {
    log::SetEcho(false);
    std::filesystem::create_directories(dir.path() / "content");
    std::vector<uint8_t> px(32 * 32 * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = 200, px[i + 1] = static_cast<uint8_t>(i / 16), px[i + 3] = 160;
    std::filesystem::create_directories(dir.path() / "content/Pics");
    EXPECT_TRUE(SdlBackend::SavePng(dir.path() / "content/Pics/A.png", px, 32, 32));
    backend = std::make_unique<SdlBackend>(KeepingPixels());
    engine = std::make_unique<Engine>(*backend, dir.path() / "content", dir.path() / "prefs.sqlite3");
    Scene& s = engine->scenes().active();
    backdrop = &s.CreateObject("backdrop");
    Plain(*backdrop, {0, 0}, {720, 1280}, {1, 0.9f, 0.93f, 1});
    group = &s.CreateObject("group");
    if (GetParam()) group->AddComponent<CachedLayer>();
    GameObject* parent = group;
    for (int i = 0; i < 6; ++i) {
      GameObject& o = s.CreateObject("item" + std::to_string(i), parent);
      o.SetLocalPosition(static_cast<float>(i * 70 - 200), static_cast<float>(i * 90 - 250));
      // Drawn at the picture's own size, on whole pixels, none over another: SDL's software
      // renderer draws a picture that a clip cuts a pixel off from where it draws it whole.
      o.SetSize({64, 64});
      Image& img = o.AddComponent<Image>();
      img.sprite = engine->resources().LoadSprite("Pics/A");
      img.color = {1, 1, 1, 0.5f + 0.08f * static_cast<float>(i)};
      items.push_back(&o);
    }
    GameObject& mask = s.CreateObject("mask", parent);
    mask.SetLocalPosition(150, 300);
    mask.SetSize({100, 100});
    mask.AddComponent<RectMask>();
    masked = &s.CreateObject("masked", &mask);
    Plain(*masked, {0, 0}, {200, 60}, {0.2f, 0.5f, 0.9f, 1});
    GameObject& label = s.CreateObject("label");
    label.SetLocalPosition(0, -450);
    label.SetSize({400, 80});
    text = &label.AddComponent<Text>();
    text->SetText("Hello");
    text->fontSize = 50;
  }
  static void Plain(GameObject& o, Vec2 at, Vec2 size, Color c) {
    o.SetLocalPosition(at.x, at.y);
    o.SetSize(size);
    Image& img = o.AddComponent<Image>();
    img.drawMode = DrawMode::Filled;
    img.color = c;
  }
  Frame Draw() {
    engine->Step();
    Frame f;
    EXPECT_TRUE(backend->CaptureFrame(f.rgba, f.width, f.height, CaptureArea::Window));
    return f;
  }
  // The same frame drawn whole (a picture of the screen is always drawn whole).
  Frame Whole() {
    backend->RequestScreenShot();
    return Draw();
  }

  testing::TempDir dir;
  std::unique_ptr<SdlBackend> backend;
  std::unique_ptr<Engine> engine;
  GameObject* backdrop = nullptr;
  GameObject* group = nullptr;  // the items' parent: a cached layer or not
  std::vector<GameObject*> items;
  GameObject* masked = nullptr;
  Text* text = nullptr;
};

TEST_P(PartialRedraw, EveryKindOfChangeLooksAsTheWholeFrameDrawnAgain) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"moved", [this] { items[2]->SetLocalPosition(-120, 260); }},
      {"recoloured", [this] { items[3]->GetComponent<Image>()->color = {0.1f, 0.8f, 0.2f, 1}; }},
      {"hidden", [this] { items[1]->SetActive(false); }},
      {"shown again", [this] { items[1]->SetActive(true); }},
      {"removed", [this] { engine->Destroy(*items[4]); }},
      {"added",
       [this] { Plain(engine->scenes().active().CreateObject("added"), {-150, 100}, {80, 80}, {0.8f, 0.1f, 0.1f, 0.7f}); }},
      {"moved inside its mask", [this] { masked->SetLocalPosition(40, 20); }},
      {"the label's text", [this] { text->SetText("Hi"); }},
      {"faded out", [this] { items[5]->GetComponent<Image>()->color = {1, 1, 1, 0}; }},
      {"one long still moved", [this] { items[0]->SetLocalPosition(-60, -380); }},
      {"moved back", [this] { items[2]->SetLocalPosition(-60, -70); }},
      {"recoloured again", [this] { items[3]->GetComponent<Image>()->color = {0.9f, 0.3f, 0.6f, 0.8f}; }},
      {"moved once more", [this] { items[0]->SetLocalPosition(-200, -250); }},
      // Frames drawn while the layer is gone leave its kept pictures (and its picture of the
      // canvas) behind.
      {"all hidden, the backdrop recoloured",
       [this] {
         group->SetActive(false);
         backdrop->GetComponent<Image>()->color = {0.85f, 0.95f, 1, 1};
       }},
      {"shown again, one moved", [this] {
         group->SetActive(true);
         items[3]->SetLocalPosition(150, -200);
       }},
  };
  // (A frame like the last is not drawn, and reading it back would draw it whole: each frame
  // read here has a change.)
  Frame before = Whole();
  int mostKept = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t parts = backend->stats().framesDrawnInPart;
    c.change();
    const Frame after = Draw();
    mostKept = std::max(mostKept, backend->stats().keptPicturesShown);
    EXPECT_EQ(backend->stats().framesDrawnInPart, parts + 1) << "drawn in part";
    const Frame whole = Whole();
    EXPECT_GT(Differing(before, whole), 0) << "the change shows";
    EXPECT_EQ(Differing(after, whole), 0);
    before = whole;
  }
  EXPECT_TRUE(!GetParam() || mostKept > 0) << "the layer is shown from its kept pictures";
}

TEST_P(PartialRedraw, AFrameLikeTheLastDrawsNothingAndAResizeDrawsAll) {
  Whole();
  const int64_t drawn = backend->stats().framesDrawn;
  Draw();
  EXPECT_EQ(backend->stats().framesDrawn, drawn);
  const int64_t parts = backend->stats().framesDrawnInPart;
  backend->SetWindowSize(400, 640);
  engine->Step();
  engine->Step();
  EXPECT_EQ(backend->stats().framesDrawnInPart, parts) << "a new size is drawn whole";
}

INSTANTIATE_TEST_SUITE_P(Items, PartialRedraw, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "InACachedLayer" : "OneByOne"; });

}  // namespace
}  // namespace ld
