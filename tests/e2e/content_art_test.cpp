// The generated art as players see it: the doll's outline tinted with each skin colour of the
// palette, the shades of the tintable hair, and button art that leaves its caption to the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/color.h"
#include "engine/resources/picture_file.h"

namespace ld::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = LD_TEST_CONTENT_DIR;

struct Rgb {
  float r = 0, g = 0, b = 0;
};

struct Picture {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  const uint8_t* At(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
  float Alpha(int x, int y) const { return At(x, y)[3] / 255.f; }
};

Picture Load(const fs::path& file) {
  Picture p;
  EXPECT_TRUE(SdlBackend::LoadPng(file, p.px, p.w, p.h)) << file;
  return p;
}

Picture LoadStem(const std::string& stem) {
  const fs::path file = FindPictureFile(kContent / stem);
  EXPECT_FALSE(file.empty()) << stem;
  return file.empty() ? Picture{} : Load(file);
}

float Luma(Rgb c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
float Saturation(Rgb c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi > 0 ? (hi - lo) / hi : 0;
}

// The doll's body as the game draws it: the skin picture tinted with `skin` (a multiply), the
// untinted layer over it; the alpha of the two together.
struct Body {
  const Picture& skin;
  const Picture& line;
  Rgb tint;
  Rgb ColourAt(int x, int y) const {
    const uint8_t* s = skin.At(x, y);
    const uint8_t* l = line.At(x, y);
    const float sa = s[3] / 255.f, la = l[3] / 255.f;
    Rgb c{s[0] / 255.f * tint.r * sa, s[1] / 255.f * tint.g * sa, s[2] / 255.f * tint.b * sa};
    c = {l[0] / 255.f * la + c.r * (1 - la), l[1] / 255.f * la + c.g * (1 - la), l[2] / 255.f * la + c.b * (1 - la)};
    const float a = 1 - (1 - sa) * (1 - la);
    return a > 0 ? Rgb{c.r / a, c.g / a, c.b / a} : Rgb{};
  }
  float AlphaAt(int x, int y) const { return 1 - (1 - skin.Alpha(x, y)) * (1 - line.Alpha(x, y)); }
  // The first pixel of row y, from the left, that the body covers; -1 when none does.
  int LeftEdge(int y) const {
    for (int x = 0; x < skin.w; ++x)
      if (AlphaAt(x, y) > 0.85f) return x;
    return -1;
  }
};

TEST(ContentArt, TheDollsOutlineIsADarkerShadeOfEverySkinColour) {
  const Picture skin = LoadStem("UI/Body/Skin");
  const Picture line = LoadStem("UI/Body/Line");
  ASSERT_GT(skin.w, 0);
  ASSERT_EQ(skin.w, line.w);
  ASSERT_EQ(skin.h, line.h);
  std::ifstream in(kContent / "Data/DataY.json");
  const nlohmann::json palette = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(palette.contains("Llist")) << "skin palette";
  ASSERT_FALSE(palette["Llist"].empty());

  // The outline is 3 units (6 px) wide; about 12 units further in the row is the skin's own fill.
  constexpr int kRing = 6, kInside = 24;
  for (const auto& entry : palette["Llist"]) {
    const std::string code = entry.value("sCode", "");
    const Color c = HtmlColor(code);
    const Body body{skin, line, {c.r, c.g, c.b}};
    int rows = 0;
    for (int y = 4; y + 4 < skin.h; y += 4) {
      const int x = body.LeftEdge(y), above = body.LeftEdge(y - 4), below = body.LeftEdge(y + 4);
      // Only where the edge runs up and down (a flat edge is outline all along the row) and the
      // part is wide enough to show its fill.
      if (x < 0 || above < 0 || below < 0 || std::abs(above - x) > 3 || std::abs(below - x) > 3) continue;
      if (x + kInside + 10 >= skin.w) continue;
      // The fill: the lightest pixel of plain skin a little further in (ear folds and shading are
      // darker); none where the row runs along an outline.
      bool found = false;
      Rgb fill;
      for (int k = kInside - 10; k <= kInside + 10; ++k) {
        const uint8_t* art = skin.At(x + k, y);
        if (art[3] != 255 || line.Alpha(x + k, y) > 0 || std::max({art[0], art[1], art[2]}) < 200) continue;
        const Rgb p = body.ColourAt(x + k, y);
        if (!found || Luma(p) > Luma(fill)) fill = p;
        found = true;
      }
      if (!found) continue;
      Rgb darkest = body.ColourAt(x, y);
      for (int k = 1; k < kRing; ++k) {
        const Rgb p = body.ColourAt(x + k, y);
        if (Luma(p) < Luma(darkest)) darkest = p;
      }
      ++rows;
      ASSERT_LT(Luma(darkest), Luma(fill) * 0.75f) << "skin " << code << ": the outline at row " << y << " fades into the skin";
      ASSERT_GE(Saturation(darkest) + 0.02f, Saturation(fill)) << "skin " << code << ": the outline at row " << y << " is greyer than the skin";
    }
    EXPECT_GT(rows, 100) << "skin " << code << ": too few rows show the body's edge";
  }
}

// Pixels of the tintable hair base that are in shade (darker than its fill by more than a soft
// step) with no clearly lighter pixel within `reach` px towards the light (up and left): a shade
// that does not lie along a lock, such as a flat panel of shade, or a band that runs on by itself.
int ShadeAwayFromLocks(const Picture& p, int reach) {
  auto opaque_around = [&](int x, int y) {
    for (int yy = y - 2; yy <= y + 2; ++yy)
      for (int xx = x - 2; xx <= x + 2; ++xx)
        if (p.At(xx, yy)[3] != 255) return false;
    return true;
  };
  // The fill: the commonest grey of the opaque inside.
  std::vector<int> count(256, 0);
  for (int y = 2; y + 2 < p.h; ++y)
    for (int x = 2; x + 2 < p.w; ++x)
      if (opaque_around(x, y)) ++count[p.At(x, y)[1]];
  const int fill = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
  constexpr int kSoftStep = 16;
  int stray = 0;
  for (int y = 2; y + 2 < p.h; ++y)
    for (int x = 2; x + 2 < p.w; ++x) {
      if (!opaque_around(x, y) || p.At(x, y)[1] >= fill - kSoftStep) continue;
      // Lit: a clearly lighter pixel towards the light, the lock that casts this shade.
      const int here = p.At(x, y)[1];
      bool lit = false;
      for (int yy = std::max(0, y - reach); yy <= y && !lit; ++yy)
        for (int xx = std::max(0, x - reach); xx <= x && !lit; ++xx)
          lit = p.At(xx, yy)[3] == 255 && p.At(xx, yy)[1] >= here + kSoftStep / 2;
      stray += !lit;
    }
  return stray;
}

TEST(ContentArt, TintableHairIsShadedOnlyAlongItsLocks) {
  // Each lock shades the lock under it in a narrow band beside its lower right edge (at 2 px per
  // unit, the band is at most 10 units wide); the tint then keeps that shading in every colour.
  constexpr int kReach = 20;
  for (const char* letter : {"E", "F", "G"}) {
    const fs::path dir = kContent / "Images" / letter;
    int checked = 0;
    for (const auto& f : fs::directory_iterator(dir)) {
      const std::string stem = f.path().stem().string();
      if (stem.empty() || stem.back() != 'B') continue;
      const Picture p = Load(f.path());
      ++checked;
      // A few lone pixels where two tips' edges cross are allowed; a band or panel is thousands.
      EXPECT_LE(ShadeAwayFromLocks(p, kReach), 10) << f.path().filename() << " has shade that follows no lock";
    }
    EXPECT_GT(checked, 0) << "no tintable base art in " << dir;
  }
}

TEST(ContentArt, ThePlayButtonLeavesItsCaptionToTheMenu) {
  // The pill right of the play triangle: white lettering drawn into the art would show there in
  // every language. The art is 300 x 120 units at 2 px per unit, the triangle within its left 110.
  const Picture p = LoadStem("UI/Menu/ButtonPlay");
  ASSERT_EQ(p.w, 600);
  ASSERT_EQ(p.h, 240);
  int white = 0;
  for (int y = 70; y < 180; ++y)
    for (int x = 240; x < 560; ++x) {
      const uint8_t* q = p.At(x, y);
      white += q[3] == 255 && q[0] > 248 && q[1] > 248 && q[2] > 248;
    }
  EXPECT_EQ(white, 0) << "the play button's art carries lettering";
}

TEST(ContentArt, ALongCoatHangsOverBothLegsToItsHem) {
  // A coat that ends below the hips hangs free from them: just above its hem it covers the legs
  // out to their outer edges (about 55 units either side of the middle), not only a flap between
  // them. The coat is open down the middle, so a narrow slit there may stay clear.
  std::ifstream in(kContent / "Data/DataK.json");
  const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(data.contains("Llist"));
  int long_coats = 0;
  for (const auto& e : data["Llist"]) {
    const std::string code = e["sCode"];
    const float w = e["iWidth"], h = e["iHeight"], cx = e["iXPosition"], cy = e["iYPosition"];
    const float bottom = cy - h / 2;
    if (code.back() != 'O' || bottom > -140) continue;
    const fs::path file = FindPictureFile(kContent / "Images/K" / code);
    if (file.empty()) continue;  // the animated ones are drawn like their still neighbours
    const Picture p = Load(file);
    ASSERT_GT(p.w, 0) << code;
    ++long_coats;
    const float ppu = p.w / w;
    const int y = static_cast<int>((cy + h / 2 - (bottom + 16)) * ppu);
    int bare = 0;
    for (float x = -55; x <= 55; x += 1) {
      if (std::abs(x) < 10) continue;
      const int px = static_cast<int>((x - (cx - w / 2)) * ppu);
      bare += p.Alpha(px, y) < 0.5f;
    }
    EXPECT_EQ(bare, 0) << code << ": the legs show beside the coat just above its hem";
  }
  EXPECT_GT(long_coats, 0) << "no long coat to look at";
}

TEST(ContentArt, NoGarmentShowsTheUnderclothesAboveItsNeckline) {
  // The body's untinted layer carries the doll's plain underclothes. Where a top or a dress is
  // worn, none of them may show above its neckline: a visible underclothes pixel of the upper
  // body with the garment further down the same column is cloth peeking out over the top. Below a
  // short hem they may show (the garment is then above them), and a skirt leaves the upper body
  // as it is.
  constexpr float kChest = 40, kWaist = -42;
  const Picture line = LoadStem("UI/Body/Line");
  ASSERT_GT(line.w, 0);
  // The body picture is 400 x 776 units centred at (0, 2) in the container.
  const float bodyPpu = line.w / 400.f, bodyLeft = -200, bodyTop = 390;
  for (const char* letter : {"H", "J"}) {
    std::ifstream in(kContent / (std::string("Data/Data") + letter + ".json"));
    const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(data.contains("Llist")) << letter;
    for (const auto& e : data["Llist"]) {
      const std::string code = e["sCode"];
      const fs::path file = FindPictureFile(kContent / "Images" / letter / code);
      if (file.empty()) continue;
      const Picture p = Load(file);
      ASSERT_GT(p.w, 0) << code;
      const float w = e["iWidth"], h = e["iHeight"], cx = e["iXPosition"], cy = e["iYPosition"];
      const float ppu = p.w / w, left = cx - w / 2, top = cy + h / 2;
      if (top < kChest) continue;
      const int waist_row = static_cast<int>((top - kWaist) * ppu);
      // Each column of the garment, top to bottom in its own pixels; the body's pixel under it.
      auto under = [&](int x, int y) {
        const int bx = static_cast<int>((left + x / ppu - bodyLeft) * bodyPpu);
        const int by = static_cast<int>((bodyTop - (top - y / ppu)) * bodyPpu);
        return bx >= 0 && by >= 0 && bx < line.w && by < line.h ? line.Alpha(bx, by) : 0.f;
      };
      int peeking = 0;
      float first_x = 0, first_y = 0;
      for (int x = 0; x < p.w; ++x) {
        int last_cloth = -1;
        for (int y = p.h - 1; y >= 0 && last_cloth < 0; --y)
          if (p.Alpha(x, y) > 0.5f) last_cloth = y;
        for (int y = 0; y < std::min(last_cloth, waist_row); ++y)
          if (p.Alpha(x, y) < 0.1f && under(x, y) > 0.9f && peeking++ == 0) first_x = left + x / ppu, first_y = top - y / ppu;
      }
      // A few pixels where two anti-aliased edges meet are not cloth.
      EXPECT_LE(peeking, 12) << code << ": the underclothes show above the neckline (" << peeking
                             << " px, the first at " << first_x << ", " << first_y << " in the container)";
    }
  }
}

TEST(ContentArt, TheWindowHeaderBandIsPlainWhereTitlesGo) {
  // Every window writes its title, review stars or info mark across the band at the top of the
  // frame art (640 x 820 units, the band from 300 to 400 units above the centre). A pattern there
  // shows between the letters, so the band's inside must be one flat colour.
  const Picture p = LoadStem("UI/Window/Frame");
  ASSERT_GT(p.w, 0);
  const float ppu = p.w / 640.f;
  ASSERT_NEAR(p.h / ppu, 820.f, 1.f);
  auto row = [&](float units_above_centre) { return static_cast<int>((410 - units_above_centre) * ppu); };
  auto col = [&](float units_from_centre) { return static_cast<int>((320 + units_from_centre) * ppu); };
  const uint8_t* band = p.At(col(0), row(350));
  int off = 0, first_x = -1, first_y = -1;
  for (int y = row(392); y < row(318); ++y)
    for (int x = col(-270); x < col(270); ++x) {
      const uint8_t* q = p.At(x, y);
      bool same = true;
      for (int c = 0; c < 4; ++c) same = same && std::abs(q[c] - band[c]) <= 3;
      if (!same && off++ == 0) first_x = x, first_y = y;
    }
  EXPECT_EQ(off, 0) << "decoration in the header band, first at px " << first_x << "," << first_y;
}

}  // namespace
}  // namespace ld::testing
