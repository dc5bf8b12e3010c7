// What the SDL backend draws for scene objects: colours, tints, mirroring, order, hiding, masks,
// tiling and aspect, read back from real frames (one canvas unit = one pixel, centre at 360, 640).
#include <functional>

#include "e2e/sdl_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/screen_overlay.h"
#include "engine/ui/text.h"

namespace ld::testing {
namespace {

constexpr Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};

// A picture w x h whose left half is red and right half blue.
std::vector<uint8_t> RedBlue(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * 4;
      p[0] = x < w / 2 ? 255 : 0, p[1] = 0, p[2] = x < w / 2 ? 0 : 255, p[3] = 255;
    }
  return px;
}

class Drawing : public SdlEngineTest {
 public:
  Drawing() {
    AddPicture("Pics/RedBlue", 2, 1, RedBlue(2, 1));
    AddPicture("Pics/Tile", 20, 20, RedBlue(20, 20));
    AddPicture("Pics/White", 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
  }
  Image& Box(const char* name, Vec2 pos, Vec2 size, Color c, GameObject* parent = nullptr, const char* sprite = nullptr) {
    GameObject& o = scene().CreateObject(name, parent);
    o.SetLocalPosition(pos.x, pos.y);
    o.SetSize(size);
    Image& img = o.AddComponent<Image>();
    img.color = c;
    if (sprite) {
      img.sprite = engine->resources().LoadSprite(sprite);
      EXPECT_NE(img.sprite, nullptr) << sprite;
    } else {
      img.drawMode = DrawMode::Filled;
    }
    return img;
  }
};

// Canvas point to frame pixel.
int Px(float x) { return static_cast<int>(360 + x); }
int Py(float y) { return static_cast<int>(640 - y); }

TEST_F(Drawing, SceneObjectsFollowTheDrawingRules) {
  struct Probe {
    Vec2 at;
    Rgba expected;
  };
  struct Case {
    const char* name;
    std::function<void(Drawing&)> build;
    std::vector<Probe> probes;
  };
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
  const std::vector<Case> cases = {
      {"a filled image without sprite shows its plain colour in its rectangle",
       [&](Drawing& t) { t.Box("a", {100, 50}, {100, 60}, red); },
       {{{100, 50}, kRed}, {{145, 75}, kRed}, {{160, 50}, kBlack}, {{100, 90}, kBlack}}},
      {"a simple image without sprite draws nothing",
       [&](Drawing& t) { t.Box("a", {0, 0}, {100, 100}, red).drawMode = DrawMode::Simple; },
       {{{0, 0}, kBlack}}},
      {"a sprite is tinted by the image colour",
       [&](Drawing& t) { t.Box("a", {0, 0}, {100, 100}, {0, 1, 0, 1}, nullptr, "Pics/White"); },
       {{{0, 0}, kGreen}, {{-40, 40}, kGreen}}},
      {"a negative x scale mirrors the sprite",
       [&](Drawing& t) {
         t.Box("plain", {0, 200}, {200, 100}, white, nullptr, "Pics/RedBlue");
         t.Box("mirrored", {0, -200}, {200, 100}, white, nullptr, "Pics/RedBlue").gameObject().SetLocalScale({-1, 1, 1});
       },
       {{{-60, 200}, kRed}, {{60, 200}, kBlue}, {{-60, -200}, kBlue}, {{60, -200}, kRed}}},
      {"a later sibling covers an earlier one, whatever the depth",
       [&](Drawing& t) {
         t.Box("under", {0, 0}, {200, 200}, red);
         Image& over = t.Box("over", {50, 0}, {200, 200}, blue);
         over.gameObject().SetLocalPosition({50, 0, 100});
       },
       {{{-80, 0}, kRed}, {{0, 0}, kBlue}, {{140, 0}, kBlue}}},
      {"a hidden parent hides its children; a disabled image draws nothing",
       [&](Drawing& t) {
         Image& parent = t.Box("parent", {-200, 0}, {50, 50}, red);
         t.Box("child", {0, 0}, {40, 40}, blue, &parent.gameObject());
         parent.gameObject().SetActive(false);
         t.Box("off", {200, 0}, {50, 50}, red).SetEnabled(false);
       },
       {{{-200, 0}, kBlack}, {{200, 0}, kBlack}}},
      {"children sit relative to the parent's centre and scale, untinted by it",
       [&](Drawing& t) {
         Image& parent = t.Box("parent", {100, 100}, {10, 10}, red);
         parent.gameObject().SetLocalScale({2, 2, 1});
         t.Box("child", {50, 0}, {20, 20}, white, &parent.gameObject());
       },
       {{{200, 100}, {255, 255, 255, 255}}, {{219, 100}, {255, 255, 255, 255}}, {{225, 100}, kBlack}}},
      {"a rect mask clips its descendants to its rectangle",
       [&](Drawing& t) {
         GameObject& mask = t.scene().CreateObject("mask");
         mask.SetSize({100, 100});
         mask.AddComponent<RectMask>();
         GameObject& inner = t.scene().CreateObject("inner", &mask);
         t.Box("child", {0, 0}, {400, 400}, blue, &inner);
         t.Box("after", {150, 0}, {20, 20}, red);
       },
       {{{0, 0}, kBlue}, {{45, 45}, kBlue}, {{80, 0}, kBlack}, {{0, -80}, kBlack}, {{150, 0}, kRed}}},
      {"tiled repeats the sprite at 2 px a unit from the centre, cut at the edges",
       [&](Drawing& t) { t.Box("tiles", {0, 0}, {35, 10}, white, nullptr, "Pics/Tile").drawMode = DrawMode::Tiled; },
       {{{-2.5f, 0}, kRed}, {{2.5f, 0}, kBlue}, {{7.5f, 0}, kRed}, {{12.5f, 0}, kBlue}, {{-7.5f, 0}, kBlue}, {{-12.5f, 0}, kRed},
        {{16.5f, 0}, kRed}, {{19.5f, 0}, kBlack}, {{0, 7}, kBlack}}},
      {"preserve aspect keeps the sprite's shape, centred",
       [&](Drawing& t) { t.Box("a", {0, 0}, {100, 100}, white, nullptr, "Pics/RedBlue").preserveAspect = true; },
       {{{-30, 0}, kRed}, {{30, 0}, kBlue}, {{-30, 20}, kRed}, {{0, 35}, kBlack}, {{0, -35}, kBlack}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene().Clear();
    c.build(*this);
    Frame f = Draw();
    ASSERT_EQ(f.width, 720);
    for (const Probe& p : c.probes)
      EXPECT_TRUE(Near(f.At(Px(p.at.x), Py(p.at.y)), p.expected))
          << "at canvas (" << p.at.x << ", " << p.at.y << "): " << f.At(Px(p.at.x), Py(p.at.y)) << " expected "
          << p.expected;
  }
}

TEST_F(Drawing, HalfTransparentTintBlendsOverWhatIsBelow) {
  Box("under", {0, 0}, {100, 100}, {1, 1, 1, 1});
  Box("over", {0, 0}, {100, 100}, {1, 1, 1, 0.5f}, nullptr, "Pics/RedBlue");
  Frame f = Draw();
  EXPECT_TRUE(Near(f.At(Px(-30), Py(0)), {255, 128, 128, 255}, 8)) << f.At(Px(-30), Py(0));
  EXPECT_TRUE(Near(f.At(Px(30), Py(0)), {128, 128, 255, 255}, 8)) << f.At(Px(30), Py(0));
}

TEST_F(Drawing, MissingOrBrokenArtShowsNothingAndNamesThePath) {
  AddContent("Pics/Broken.png", "not a picture");
  Image& broken = Box("broken", {0, 0}, {100, 100}, {1, 1, 1, 1});
  broken.drawMode = DrawMode::Simple;
  broken.sprite = engine->resources().LoadSprite("Pics/Broken");
  Image& missing = Box("missing", {200, 0}, {100, 100}, {1, 1, 1, 1});
  missing.drawMode = DrawMode::Simple;
  missing.sprite = engine->resources().LoadSprite("Pics/Missing");
  EXPECT_EQ(broken.sprite, nullptr);
  EXPECT_EQ(missing.sprite, nullptr);
  Frame f = Draw();
  EXPECT_TRUE(Near(f.At(Px(0), Py(0)), kBlack));
  EXPECT_TRUE(Near(f.At(Px(200), Py(0)), kBlack));
  // A broken file: why it could not be decoded, then the resources' line that the sprite is missing.
  EXPECT_GE(LinesMentioning("Pics/Broken"), 1);
  EXPECT_LE(LinesMentioning("Pics/Broken"), 2);
  EXPECT_EQ(LinesMentioning("Pics/Missing"), 1);
}

class Labels : public SdlEngineTest {
 public:
  Text& Label(const std::string& s, Vec2 size = {400, 100}) {
    GameObject& o = scene().CreateObject("label");
    o.SetSize(size);
    Text& t = o.AddComponent<Text>();
    t.color = {1, 1, 1, 1};
    t.SetText(s);
    return t;
  }
  // Pixels of the frame brighter than the background.
  static int Lit(const Frame& f, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (f.At(x, y).r > 60 || f.At(x, y).g > 60 || f.At(x, y).b > 60) ++n;
    return n;
  }
};

TEST_F(Labels, AreRasterisedOnceUntilSomethingThatChangesThemChanges) {
  Text& t = Label("Hello");
  Step(5);
  const int64_t base = backend->stats().textRasterizations;
  EXPECT_EQ(base, 1);
  t.color = {1, 0, 0, 1};
  Step(3);
  EXPECT_EQ(backend->stats().textRasterizations, base) << "a colour change only re-tints";
  t.outlineWidth = 3;
  t.outlineColor = {0, 0, 1, 1};
  Step(3);
  EXPECT_EQ(backend->stats().textRasterizations, base + 1) << "an outline is drawn once";
  t.outlineColor = {0, 1, 0, 1};
  Step(3);
  EXPECT_EQ(backend->stats().textRasterizations, base + 1) << "an outline's colour only re-tints";
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"text", [&] { t.SetText("World"); }},
      {"size", [&] { t.fontSize = 40; }},
      {"rectangle", [&] { t.gameObject().SetSize({300, 100}); }},
      {"alignment", [&] { t.align = TextAlign::Left; }},
      {"bold", [&] { t.bold = true; }},
      {"language", [&] { t.language = 2; }},
      {"outline width", [&] { t.outlineWidth = 5; }},
  };
  int64_t expected = base + 1;
  for (const Change& c : changes) {
    c.apply();
    Step(2);
    EXPECT_EQ(backend->stats().textRasterizations, ++expected) << c.name;
  }
}

TEST_F(Labels, DrawTheirTextInTheTintAtTheAlignedPlace) {
  Text& t = Label("Hello");
  t.color = {1, 0, 0, 1};
  t.align = TextAlign::Left;
  Frame f = Draw();
  // The rectangle spans canvas x -200..200, y -50..50: the text sits at its left end.
  EXPECT_GT(Lit(f, Px(-200), Py(50), Px(-100), Py(-50)), 50);
  EXPECT_EQ(Lit(f, Px(50), Py(50), Px(200), Py(-50)), 0);
  bool red = false;
  for (int x = Px(-200); x < Px(-100) && !red; ++x)
    for (int y = Py(50); y < Py(-50) && !red; ++y) red = f.At(x, y).r > 200 && f.At(x, y).g < 40;
  EXPECT_TRUE(red);
}

TEST_F(Labels, AnOutlineRingsTheGlyphsInItsColourUnderThem) {
  // White glyphs on the black canvas: with a blue outline 4 units wide, blue pixels lie round the
  // white ones, never over them, and the text keeps its place.
  auto blue = [](Rgba c) { return c.b > 150 && c.r < 60 && c.g < 60; };
  auto white = [](Rgba c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  auto count = [](const Frame& f, auto is) {
    int n = 0;
    for (int y = Py(60); y < Py(-60); ++y)
      for (int x = Px(-220); x < Px(220); ++x) n += is(f.At(x, y));
    return n;
  };
  auto leftmost = [](const Frame& f, auto is) {
    for (int x = 0; x < 720; ++x)
      for (int y = Py(60); y < Py(-60); ++y)
        if (is(f.At(x, y))) return x;
    return -1;
  };
  Text& t = Label("Hello");
  t.bestFit = false;
  const Frame plain = Draw();
  t.outlineWidth = 4;
  t.outlineColor = {0, 0, 1, 1};
  const Frame lined = Draw();
  EXPECT_EQ(count(plain, blue), 0);
  EXPECT_GT(count(lined, blue), count(plain, white) / 2) << "a ring round every glyph";
  EXPECT_NEAR(count(lined, white), count(plain, white), count(plain, white) / 10) << "the glyphs drawn over the ring";
  EXPECT_EQ(leftmost(lined, white), leftmost(plain, white)) << "the text keeps its place";
  EXPECT_NEAR(leftmost(lined, blue), leftmost(plain, white) - 4, 1) << "the ring reaches the outline's width out";
  // A clear colour draws no ring.
  t.outlineColor = Color::Clear();
  EXPECT_EQ(count(Draw(), blue), 0);
}

TEST_F(Labels, WrapAtTheRectangleWidthInEveryScript) {
  // Each text is far too long for one line of a 200-unit rectangle: drawn, it is taller than one
  // line and never wider than the rectangle.
  struct Case {
    const char* name;
    const char* text;
    int language;
  };
  const Case cases[] = {
      {"latin words", "The quick brown fox jumps over the lazy dog again and again", 0},
      {"japanese without spaces", "ひだりみぎにスクロールするとほかのカテゴリーがみられるよ", 1},
      {"chinese", "向左右滑动可以查看更多类别和更多的物品", 3},
      {"thai without spaces", "เลื่อนไปทางซ้ายและขวาเพื่อดูหมวดหมู่อื่นๆเลื่อนขึ้นและลง", 10},
      {"one endless word", "Supercalifragilisticexpialidociousandevenlongerthanthat", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene().Clear();
    Text& t = Label(c.text, {200, 600});
    t.fontSize = 32;
    t.bestFit = false;
    t.language = c.language;
    Frame f = Draw();
    EXPECT_EQ(Lit(f, 0, 0, Px(-102), 1280), 0) << "nothing left of the rectangle";
    EXPECT_EQ(Lit(f, Px(102), 0, 720, 1280), 0) << "nothing right of the rectangle";
    int rows = 0;
    for (int y = 0; y < 1280; ++y) rows += Lit(f, Px(-100), y, Px(100), y + 1) > 0;
    EXPECT_GT(rows, 60) << "more than one line";
  }
}

TEST_F(Labels, BestFitShrinksTextIntoItsRectangle) {
  Text& t = Label("A long label that does not fit", {200, 40});
  t.wrap = false;
  t.bestFit = true;
  Frame f = Draw();
  const int inside = Lit(f, Px(-100), Py(20), Px(100), Py(-20));
  EXPECT_GT(inside, 100);
  // Even at half size the text is wider than 200: it may overflow sideways, never vertically.
  EXPECT_EQ(Lit(f, 0, 0, 720, Py(40)), 0);
}

TEST_F(Labels, MixedScriptsFindAFontForEveryCharacter) {
  // Latin, Cyrillic, Thai, Hangul and Han in one typed string: every part draws ink.
  const char* parts[] = {"Abc", "Жук", "ไทย", "한국", "漢字", "Việt"};
  std::string all;
  for (const char* p : parts) all += std::string(p) + " ";
  Text& t = Label(all, {700, 100});
  t.bestFit = false;
  Frame f = Draw();
  SaveOutput(f, "mixed_scripts");  // for a person to look at
  // Each word's ink is somewhere on the line: count the inked columns.
  int columns = 0;
  for (int x = 0; x < 720; ++x) columns += Lit(f, x, Py(50), x + 1, Py(-50)) > 0;
  EXPECT_GT(columns, 120);
  EXPECT_EQ(LinesMentioning("not installed"), 0) << "the Noto fonts of scripts/setup are present";
}

TEST_F(Labels, InputFieldsMeasureWithTheRealFontsWhileTheBackendRuns) {
  // The guess without fonts gives every Latin letter the same width; the real font does not.
  const float wide = InputField::measure("WWWW", 32), narrow = InputField::measure("iiii", 32);
  EXPECT_GT(wide, narrow * 2);
  // The measure matches the ink of the drawn label within a few units.
  Text& t = Label("Hello world");
  t.align = TextAlign::Left;
  t.bestFit = false;
  Frame f = Draw();
  int right = 0;
  for (int x = 0; x < 720; ++x)
    if (Lit(f, x, Py(50), x + 1, Py(-50)) > 0) right = x;
  EXPECT_NEAR(right - Px(-200), InputField::measure("Hello world", t.fontSize), 4);
  engine.reset();
  backend.reset();
  EXPECT_FLOAT_EQ(InputField::measure("WWWW", 32), InputField::measure("iiii", 32)) << "the guess is back";
}

TEST_F(Labels, ScriptsBeyondTheNotoFamiliesComeFromAnyInstalledFont) {
  // Without a font for them, these would draw as the same empty boxes as private-use characters.
  auto picture = [&](const std::string& s) {
    scene().Clear();
    Text& t = Label(s, {700, 100});
    t.bestFit = false;
    return Draw().rgba;
  };
  const std::vector<uint8_t> boxes = picture("\uE000\uE001\uE002");
  for (const char* word : {"नमस", "مرح", "ሰላም"}) EXPECT_TRUE(picture(word) != boxes) << word;
  picture("مرحبا بالعالم and नमस्ते");
  SaveOutput(Draw(), "other_scripts");
}

}  // namespace
}  // namespace ld::testing

namespace ld::testing {
namespace {

// A panel drawn over the game ("saving..."): drawn in its place in the window (a later sibling,
// such as a message window, stays over it), left out of pictures and GIFs of the screen, and
// still on screen after such a picture was taken.
TEST_F(Drawing, ScreenOverlaysAreLeftOutOfScreenCaptures) {
  Box("game", {0, 0}, {200, 200}, {1, 0, 0, 1});
  Image& overlay = Box("overlay", {0, 0}, {100, 100}, {0, 0, 1, 1});
  overlay.gameObject().AddComponent<ScreenOverlay>();
  Box("drawn later", {40, 0}, {40, 40}, {0, 1, 0, 1});

  Frame shown = Draw(CaptureArea::Canvas);
  EXPECT_TRUE(Near(shown.At(Px(0), Py(0)), {0, 0, 255, 255})) << shown.At(Px(0), Py(0));
  EXPECT_TRUE(Near(shown.At(Px(40), Py(0)), {0, 255, 0, 255})) << shown.At(Px(40), Py(0));

  Frame picture;
  ASSERT_TRUE(backend->CaptureScreen(picture.rgba, picture.width, picture.height));
  EXPECT_TRUE(Near(picture.At(Px(-20), Py(0)), {255, 0, 0, 255})) << picture.At(Px(-20), Py(0));
  EXPECT_TRUE(Near(picture.At(Px(40), Py(0)), {0, 255, 0, 255})) << picture.At(Px(40), Py(0));

  Frame after;
  ASSERT_TRUE(backend->CaptureFrame(after.rgba, after.width, after.height, CaptureArea::Canvas));
  EXPECT_TRUE(Near(after.At(Px(0), Py(0)), {0, 0, 255, 255})) << "the frame shown keeps its overlay";

  overlay.gameObject().SetActive(false);
  Frame plain = Draw(CaptureArea::Canvas);
  Frame plain_picture;
  ASSERT_TRUE(backend->CaptureScreen(plain_picture.rgba, plain_picture.width, plain_picture.height));
  EXPECT_EQ(plain.rgba, plain_picture.rgba) << "without overlays the picture is the frame";
}

// A screen asked for before its frame is read while the frame is drawn: the same picture as one
// read afterwards, and the same frame on screen, whether the overlays come last or the game is
// drawn over one of them.
TEST_F(Drawing, AScreenShotAskedForBeforeTheFrameIsTheScreenCapture) {
  Box("game", {0, 0}, {200, 200}, {1, 0, 0, 1});
  Image& overlay = Box("overlay", {0, 0}, {100, 100}, {0, 0, 1, 1});
  overlay.gameObject().AddComponent<ScreenOverlay>();
  Image& later = Box("drawn later", {40, 0}, {40, 40}, {0, 1, 0, 1});
  for (bool game_over_overlay : {true, false}) {
    later.gameObject().SetActive(game_over_overlay);
    const Frame shown = Draw(CaptureArea::Canvas);
    Frame expected;
    ASSERT_TRUE(backend->CaptureScreen(expected.rgba, expected.width, expected.height));

    backend->RequestScreenShot();
    const Frame shown_with_shot = Draw(CaptureArea::Canvas);
    ScreenShot shot;
    ASSERT_TRUE(backend->TakeScreenShot(shot));
    shot.ToRgba();
    EXPECT_EQ(shot.width, expected.width);
    EXPECT_EQ(shot.height, expected.height);
    EXPECT_TRUE(shot.pixels == expected.rgba) << "game drawn over an overlay: " << game_over_overlay;
    EXPECT_TRUE(shown_with_shot.rgba == shown.rgba) << "game drawn over an overlay: " << game_over_overlay;

    // Not asked for: read from the frame drawn last, as CaptureScreen does.
    Step();
    ASSERT_TRUE(backend->TakeScreenShot(shot));
    shot.ToRgba();
    EXPECT_TRUE(shot.pixels == expected.rgba);
  }
}

}  // namespace
}  // namespace ld::testing
