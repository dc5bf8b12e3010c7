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

// The item list of a category's catalogue (empty when it cannot be read).
nlohmann::json Items(char letter) {
  std::ifstream in(kContent / (std::string("Data/Data") + letter + ".json"));
  const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
  return data.is_object() && data.contains("Llist") ? data["Llist"] : nlohmann::json::array();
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

// The top of a picture's opaque part in each column of container units from x0 to x1, scanning
// down from y0: the height, in container units, of the shoulder line there (-1000 where none),
// to a fraction of a pixel (the anti-aliased edge counts by its coverage).
std::vector<float> LineFromAbove(const Picture& p, float left, float top, float ppu, int x0, int x1, float y0) {
  std::vector<float> heights;
  for (int x = x0; x <= x1; ++x) {
    const int px = static_cast<int>((x - left) * ppu);
    const int start = std::max(0, static_cast<int>((top - y0) * ppu));
    float h = -1000, clear = 0;
    for (int py = start; px >= 0 && px < p.w && py < p.h; ++py) {
      if (p.Alpha(px, py) >= 0.99f) {
        h = top - (start + clear) / ppu;
        break;
      }
      clear += 1 - p.Alpha(px, py);
    }
    heights.push_back(h);
  }
  return heights;
}

TEST(ContentArt, TheNeckFlowsIntoTheShouldersInOneCurve) {
  // Outwards from the neck the body's outline only falls, and bends gradually: a hollow curve out
  // of the neck that flattens into the slope of the shoulder, then rounds off into the arm. A
  // step where the neck meets the shoulder rises again or bends at once; so does a notch where
  // the shoulder meets the arm.
  const Picture skin = LoadStem("UI/Body/Skin");
  ASSERT_GT(skin.w, 0);
  // The body picture is 400 x 776 units centred at (0, 2) in the container; below y 100 the head
  // no longer hangs over the shoulders.
  const float ppu = skin.w / 400.f;
  constexpr int kFrom = 28, kTo = 78, kSpan = 3;
  for (int side : {1, -1}) {
    std::vector<float> line = LineFromAbove(skin, -200, 390, ppu, side > 0 ? kFrom : -kTo, side > 0 ? kTo : -kFrom, 100);
    if (side < 0) std::reverse(line.begin(), line.end());
    ASSERT_GT(line.front(), -1000.f);
    for (size_t i = 1; i < line.size(); ++i)
      EXPECT_LE(line[i], line[i - 1] + 0.1f) << "side " << side << ": the outline rises again at x " << side * (kFrom + int(i));
    // The slope over a few units before each column and after it: where the line bends as a
    // curve they differ little; at a corner or a step they differ by much more.
    for (size_t i = kSpan; i + kSpan < line.size(); ++i) {
      const float before = (line[i] - line[i - kSpan]) / kSpan, after = (line[i + kSpan] - line[i]) / kSpan;
      EXPECT_LT(std::abs(after - before), 0.35f) << "side " << side << ": the outline bends in a corner at x " << side * (kFrom + int(i));
    }
  }
  // The skin-toned coats draw the arms and the round of the shoulders again over the clothes
  // under them: their line is the body's, never above it.
  const std::vector<float> body = LineFromAbove(skin, -200, 390, ppu, 50, kTo, 100);
  int coats = 0;
  for (const auto& e : Items('K')) {
    const std::string code = e["sCode"];
    if (code.back() != 'H') continue;
    const fs::path file = FindPictureFile(kContent / "Images/K" / code);
    if (file.empty()) continue;
    const Picture base = Load(file);
    const float w = e["iWidth"], h = e["iHeight"], cx = e["iXPosition"], cy = e["iYPosition"];
    const std::vector<float> line = LineFromAbove(base, cx - w / 2, cy + h / 2, base.w / w, 50, kTo, 100);
    ++coats;
    for (size_t i = 0; i < line.size(); ++i)
      EXPECT_LE(line[i], body[i] + 0.5f) << code << ": the arm's skin stands above the body's shoulder at x " << 50 + int(i);
  }
  EXPECT_GT(coats, 0) << "no skin-toned coat to look at";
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
  int long_coats = 0;
  for (const auto& e : Items('K')) {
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

// A garment's picture placed where it is worn, looked up in container units.
struct Worn {
  Picture picture;
  float left = 0, top = 0, ppu = 1;
  float AlphaAt(float x, float y) const {
    const int px = static_cast<int>((x - left) * ppu), py = static_cast<int>((top - y) * ppu);
    return px >= 0 && py >= 0 && px < picture.w && py < picture.h ? picture.Alpha(px, py) : 0.f;
  }
};

// Which of the underclothes the garments of some categories must hide, all of it; `upperBody`
// checks only those that reach the chest (dresses, not skirts).
struct UnderclothesCase {
  const char* letters;
  const char* part;
  float yLow, yHigh;  // the rows of the container the part lies in
  bool upperBody;
};

TEST(ContentArt, NoGarmentLetsTheUnderclothesShowWhereItShouldCoverThem) {
  // The body's untinted layer carries the doll's plain underclothes: a vest on the chest and
  // bloomers on the hips. A top or a dress hides all of the vest, above its neckline as beside
  // it, and a cropped top shows the midriff, not the vest; trousers, skirts and dresses hide the
  // bloomers, beside the hips as below the hem. A skirt leaves the upper body as it is.
  const UnderclothesCase kCases[] = {
      {"HJ", "the vest shows", -34, 60, true},
      {"IJ", "the bloomers show", -140, -36, false},
  };
  constexpr float kChest = 40;
  const Picture line = LoadStem("UI/Body/Line");
  ASSERT_GT(line.w, 0);
  // The body picture is 400 x 776 units centred at (0, 2) in the container.
  const float bodyPpu = line.w / 400.f, bodyLeft = -200, bodyTop = 390;
  for (const auto& c : kCases) {
    for (const char* letter = c.letters; *letter; ++letter) {
      int checked = 0;
      for (const auto& e : Items(*letter)) {
        const std::string code = e["sCode"];
        const fs::path file = FindPictureFile(kContent / "Images" / std::string(1, *letter) / code);
        if (file.empty()) continue;
        const float w = e["iWidth"], h = e["iHeight"], cx = e["iXPosition"], cy = e["iYPosition"];
        Worn g{Load(file), cx - w / 2, cy + h / 2, 1};
        ASSERT_GT(g.picture.w, 0) << code;
        g.ppu = g.picture.w / w;
        if (c.upperBody && g.top < kChest) continue;
        ++checked;
        // Every pixel of the part on the body that the garment leaves uncovered.
        int peeking = 0;
        float first_x = 0, first_y = 0;
        for (int by = static_cast<int>((bodyTop - c.yHigh) * bodyPpu); by < (bodyTop - c.yLow) * bodyPpu; ++by)
          for (int bx = 0; bx < line.w; ++bx) {
            const float x = bodyLeft + (bx + 0.5f) / bodyPpu, y = bodyTop - (by + 0.5f) / bodyPpu;
            if (line.Alpha(bx, by) > 0.9f && g.AlphaAt(x, y) < 0.1f && peeking++ == 0) first_x = x, first_y = y;
          }
        // A few pixels where two anti-aliased edges meet are not cloth.
        EXPECT_LE(peeking, 12) << code << ": " << c.part << " where it should be covered (" << peeking
                               << " px, the first at " << first_x << ", " << first_y << " in the container)";
      }
      EXPECT_GT(checked, 0) << "no garment of " << *letter << " to look at";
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
