// Fonts that come with the content after the start, as in the browser (no system fonts, the CJK
// fonts fetched later): a label drawn before its font was there draws with it once it arrives,
// even one held in a cached layer's picture, and the labels that had their fonts keep their
// pictures.
#include <filesystem>

#include "e2e/sdl_fixture.h"
#include "engine/ui/cached_layer.h"
#include "engine/ui/text.h"

namespace ld::testing {
namespace {

namespace fs = std::filesystem;

// Debian's Noto files, where fonts-noto-core and fonts-noto-cjk put them.
fs::path SystemFont(const char* name) {
  for (const char* dir : {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto"}) {
    std::error_code ec;
    if (fs::is_regular_file(fs::path(dir) / name, ec)) return fs::path(dir) / name;
  }
  return {};
}

// The fonts folder, made before the backend that reads it.
struct FontsFolder {
  FontsFolder() { fs::create_directories(fonts.path() / "Fonts"); }
  fs::path Folder() const { return fonts.path() / "Fonts"; }
  TempDir fonts;
};

SdlOptions WithoutSystemFonts(const fs::path& folder) {
  SdlOptions o = OffscreenOptions();
  o.fontDir = folder;
  o.systemFonts = false;
  return o;
}

class LateFonts : protected FontsFolder, public SdlEngineTest {
 protected:
  LateFonts() : SdlEngineTest(WithoutSystemFonts(Folder())) {}

  Text& Label(const char* name, const char* text, int language, Vec2 at, GameObject* parent = nullptr) {
    GameObject& o = scene().CreateObject(name, parent);
    o.SetLocalPosition(at.x, at.y);
    o.SetSize({600, 150});
    Text& t = o.AddComponent<Text>();
    t.SetText(text);
    t.language = language;
    t.fontSize = 80;
    t.color = {1, 1, 1, 1};
    return t;
  }
  // Light pixels in the label's rectangle (white on the dark bars' colour).
  static int Ink(const Frame& f, Vec2 at) {
    int n = 0;
    const int x0 = 360 + static_cast<int>(at.x) - 300, y0 = 640 - static_cast<int>(at.y) - 75;
    for (int y = y0; y < y0 + 150; ++y)
      for (int x = x0; x < x0 + 600; ++x) n += f.At(x, y).r > 128;
    return n;
  }
};

TEST_F(LateFonts, ALabelDrawnBeforeItsFontArrivedDrawsWithItAtOnce) {
  const fs::path latin = SystemFont("NotoSans-Regular.ttf"), cjk = SystemFont("NotoSansCJK-Regular.ttc");
  if (latin.empty() || cjk.empty()) GTEST_SKIP() << "needs fonts-noto-core and fonts-noto-cjk";
  fs::create_symlink(latin, Folder() / latin.filename());

  const Vec2 top{0, 300}, bottom{0, -300};
  GameObject& layer = scene().CreateObject("layer");
  layer.AddComponent<CachedLayer>();
  Text& cat = Label("cat", "ねこ", 1, bottom, &layer);
  // More labels in the layer, enough for a kept picture.
  Label("one", "one", 0, {0, -520}, &layer);
  Label("two", "two", 0, {0, -80}, &layer);
  Label("three", "three", 0, {0, 520}, &layer);
  // Over the layer, so drawn on its own every frame.
  Text& hello = Label("hello", "Hello", 0, top);
  // Long enough for the layer to be shown from its picture and the label cache to forget the
  // label it no longer draws.
  Step(330);
  Frame before = Draw();
  ASSERT_GT(backend->stats().keptPicturesShown, 0) << "the layer is shown from its picture";
  EXPECT_GT(Ink(before, top), 500);
  EXPECT_EQ(Ink(before, bottom), 0) << "nothing draws kana yet";
  EXPECT_FLOAT_EQ(Text::layout("ねこ", 80, 0, false, 1).width(), 0.f);
  const int hello_version = hello.version(), cat_version = cat.version();
  const int64_t rasterized = backend->stats().textRasterizations;

  fs::create_symlink(cjk, Folder() / cjk.filename());
  engine->resources().ContentArrived();
  Frame after = Draw();
  SaveOutput(before, "fonts_arriving_before");
  SaveOutput(after, "fonts_arriving_after");
  EXPECT_GT(Ink(after, bottom), 500) << "the kana are drawn";
  EXPECT_GT(Text::layout("ねこ", 80, 0, false, 1).width(), 100.f) << "and measured";
  EXPECT_NE(cat.version(), cat_version);
  EXPECT_EQ(hello.version(), hello_version) << "a label that had its font is left as it was";
  // The kana label alone: the three beside it in the layer lie in other tiles, whose kept
  // pictures stay as they were, and the label over it kept its own raster.
  EXPECT_EQ(backend->stats().textRasterizations, rasterized + 1);

  // Content that brings no font changes nothing.
  const int generation = Text::fontGeneration(), drawn_version = cat.version();
  const int64_t drawn = backend->stats().textRasterizations;
  engine->resources().ContentArrived();
  Step();
  EXPECT_EQ(cat.version(), drawn_version);
  EXPECT_EQ(Text::fontGeneration(), generation);
  EXPECT_EQ(backend->stats().textRasterizations, drawn);
}

}  // namespace
}  // namespace ld::testing
