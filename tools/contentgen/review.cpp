// Dressing the doll (for review sheets, tutorial pictures and title art) and the review sheets:
// one contact sheet per category and the dressed samples.
#include <algorithm>
#include <cmath>

#include "catalogue/naming.h"
#include "tools/contentgen/doll.h"
#include "tools/contentgen/pipeline.h"

namespace ld::gen {

namespace {

const Box kStage{-300, -430, 300, 500};

const ItemDef* Find(const Built& b, char letter, int index) {
  auto it = b.defs.find(letter);
  if (it == b.defs.end()) return nullptr;
  for (auto& d : it->second)
    if (d.index == index) return &d;
  return nullptr;
}

void PaintPart(Layer& target, const std::function<void(cairo_t*)>& draw, const std::optional<Rgb>& tint) {
  Layer tmp = NewLayer(target.box, target.ppu);
  {
    Ctx c(tmp);
    draw(c);
  }
  if (tint)
    Over(target.surface.get(), Tinted(tmp.surface.get(), *tint).get());
  else
    Over(target.surface.get(), tmp.surface.get());
}

Rgb HairColorOf(int k, bool line) {
  const auto& pair = Pal().hair[static_cast<size_t>(k - 1) % Pal().hair.size()];
  const std::string& s = line ? pair.second : pair.first;
  return Hex(static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16)));
}

void PaintItem(Layer& target, const Built& b, const Outfit& o, char letter) {
  auto it = o.items.find(letter);
  if (it == o.items.end() || it->second < 0) return;
  const ItemDef* d = Find(b, letter, it->second);
  if (!d) return;
  auto part = [&](const std::string& p, std::optional<Rgb> tint) {
    if (std::find(d->parts.begin(), d->parts.end(), p) == d->parts.end()) return;
    PaintPart(target, [&](cairo_t* cr) { d->draw(cr, p, 0); }, tint);
  };
  if (letter == 'E' || letter == 'F' || letter == 'G') {
    int k = o.hairColor[letter - 'E'];
    if (k == 0) {
      part("", std::nullopt);
    } else {
      part("B", HairColorOf(k, false));
      part("L", HairColorOf(k, true));
      part("A", std::nullopt);
    }
    return;
  }
  if (letter == 'K' && d->code.size() > 5 && d->code[5] == 'H') {
    part("", SkinColor(o.skin));
    part("C", std::nullopt);
    return;
  }
  part("", std::nullopt);
}

}  // namespace

Outfit DefaultOutfit() {
  Outfit o;
  o.items = {{'A', 0}, {'B', 0}, {'C', 0}, {'E', 0}};
  return o;
}

void DrawBackground(Layer& target, const Built& b, int index) {
  auto plain = PlainBackgrounds();
  for (auto& p : plain) {
    if (p.index != index) continue;
    Ctx c(target);
    SetRgb(c, Hex(static_cast<uint32_t>(std::stoul(p.color.substr(1), nullptr, 16))));
    cairo_paint(c);
    return;
  }
  const ItemDef* d = Find(b, 'X', index);
  if (!d) return;
  Layer tile = NewLayer(d->box, target.ppu);
  {
    Ctx c(tile);
    d->draw(c, "", 0);
  }
  cairo_t* cr = cairo_create(target.surface.get());
  cairo_pattern_t* pat = cairo_pattern_create_for_surface(tile.surface.get());
  cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
  cairo_set_source(cr, pat);
  cairo_paint(cr);
  cairo_pattern_destroy(pat);
  cairo_destroy(cr);
}

Layer RenderOutfit(const Built& b, const Outfit& o, double ppu, bool background) {
  return RenderOutfitIn(b, o, kStage, ppu, background);
}

Layer RenderOutfitIn(const Built& b, const Outfit& o, const Box& view, double ppu, bool background) {
  Layer target = NewLayer(view, ppu);
  if (background) {
    auto it = o.items.find('X');
    DrawBackground(target, b, it == o.items.end() ? 0 : it->second);
  }
  PaintItem(target, b, o, 'T');
  PaintItem(target, b, o, 'F');
  PaintPart(target, DrawBodySkin, SkinColor(o.skin));
  PaintPart(target, DrawBodyLine, std::nullopt);
  auto dIt = o.items.find('D');
  const ItemDef* adorn = dIt == o.items.end() ? nullptr : Find(b, 'D', dIt->second);
  bool adornLow = adorn && adorn->code.size() > 5 && adorn->code[5] == 'D';
  if (adornLow) PaintItem(target, b, o, 'D');
  for (char c : {'A', 'B', 'C'}) PaintItem(target, b, o, c);
  if (adorn && !adornLow) PaintItem(target, b, o, 'D');
  for (char c : {'L', 'M', 'I', 'J', 'H', 'K', 'N', 'P', 'E', 'G', 'O', 'R', 'Q', 'U', 'S', 'V', 'W'})
    PaintItem(target, b, o, c);
  return target;
}

void DrawOutfit(cairo_t* cr, const Built& b, const Outfit& o) {
  Layer l = RenderOutfit(b, o, 1.0, false);
  cairo_save(cr);
  cairo_translate(cr, kStage.x0, kStage.y1);
  cairo_scale(cr, 1, -1);
  cairo_set_source_surface(cr, l.surface.get(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

namespace {

void Label(cairo_t* cr, const std::string& text, double x, double y) {
  cairo_select_font_face(cr, "Noto Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 16);
  cairo_text_extents_t te;
  cairo_text_extents(cr, text.c_str(), &te);
  cairo_move_to(cr, x - te.width / 2 - te.x_bearing, y);
  cairo_set_source_rgb(cr, 0.3, 0.2, 0.3);
  cairo_show_text(cr, text.c_str());
}

void Sheet(const fs::path& dir, const Built& b, char letter) {
  const double ppu = 0.3;
  int stageW = static_cast<int>(kStage.W() * ppu), stageH = static_cast<int>(kStage.H() * ppu);
  bool hair = letter >= 'E' && letter <= 'G';
  int n = 0;
  if (letter == 'Y') n = static_cast<int>(Pal().skin.size());
  else if (letter == 'Z') n = static_cast<int>(Pal().hair.size()) + 1;
  else if (letter == 'X') n = static_cast<int>(PlainBackgrounds().size() + b.defs.at('X').size());
  else n = static_cast<int>(b.defs.at(letter).size());
  int cellW = hair ? stageW * 2 : stageW, cellH = stageH + 130;
  int cols = hair ? 6 : 10;
  int rows = (n + cols - 1) / cols;
  SurfacePtr sheet = NewSurface(cols * cellW + 20, rows * cellH + 60);
  cairo_t* cr = cairo_create(sheet.get());
  cairo_set_source_rgb(cr, 0.98, 0.96, 0.97);
  cairo_paint(cr);
  Label(cr, std::string("Category ") + letter, (cols * cellW + 20) / 2.0, 34);
  for (int i = 0; i < n; ++i) {
    double x = 10 + (i % cols) * cellW, y = 50 + (i / cols) * cellH;
    Outfit o = DefaultOutfit();
    std::string caption;
    std::string buttonFile;
    if (letter == 'Y') {
      o.skin = i;
      caption = Pal().skin[static_cast<size_t>(i)];
    } else if (letter == 'Z') {
      o.hairColor[0] = i;
      o.items['F'] = 2;
      o.hairColor[1] = i;
      caption = i == 0 ? "own" : Pal().hair[static_cast<size_t>(i - 1)].first;
    } else if (letter == 'X') {
      o.items['X'] = i;
      caption = "X" + Index3(i);
    } else {
      const ItemDef& d = b.defs.at(letter)[static_cast<size_t>(i)];
      o.items[letter] = d.index;
      caption = d.code;
    }
    for (int v = 0; v < (hair ? 2 : 1); ++v) {
      Outfit ov = o;
      if (v == 1) ov.hairColor[letter - 'E'] = 1 + (i * 5) % static_cast<int>(Pal().hair.size());
      Layer l = RenderOutfit(b, ov, ppu, letter == 'X');
      cairo_set_source_surface(cr, l.surface.get(), x + v * stageW, y);
      cairo_paint(cr);
    }
    Label(cr, caption, x + cellW / 2.0, y + stageH + 18);
    // The button, as the grid shows it.
    cairo_surface_t* button = nullptr;
    SurfacePtr loaded = ReadPicture(b.out / paths::ButtonImage(letter, i));
    if (loaded && cairo_surface_status(loaded.get()) == CAIRO_STATUS_SUCCESS) button = loaded.get();
    if (button) {
      cairo_save(cr);
      cairo_translate(cr, x + cellW / 2.0 - 50, y + stageH + 26);
      cairo_scale(cr, 0.5, 0.5);
      cairo_set_source_surface(cr, button, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
    }
  }
  cairo_destroy(cr);
  WritePng(sheet.get(), dir / (std::string("sheet_") + letter + ".png"));
}

// The hair close up: each item of E, F or G worn with the other hair parts of the same number in
// their own colours (which match), so the locks, their shade and shine, and how the parts fit
// together can be judged; beside every worn item, the same at a palette colour.
void HairHeads(const fs::path& dir, const Built& b, char letter) {
  const double ppu = 0.5;
  const Box view = letter == 'E' ? Box{-250, -60, 250, 480} : Box{-270, -330, 270, 500};
  const int w = static_cast<int>(view.W() * ppu), h = static_cast<int>(view.H() * ppu);
  const int cols = 6, n = static_cast<int>(b.defs.at(letter).size());
  const int rows = (n + cols - 1) / cols;
  const int cellW = 2 * w + 16, cellH = h + 30;
  SurfacePtr sheet = NewSurface(cols * cellW + 20, rows * cellH + 60);
  cairo_t* cr = cairo_create(sheet.get());
  cairo_set_source_rgb(cr, 0.98, 0.96, 0.97);
  cairo_paint(cr);
  Label(cr, std::string("Hair ") + letter + " close up, with the other hair of the same number",
        (cols * cellW + 20) / 2.0, 34);
  for (int i = 0; i < n; ++i) {
    const ItemDef& d = b.defs.at(letter)[static_cast<size_t>(i)];
    const double x = 10 + (i % cols) * cellW, y = 50 + (i / cols) * cellH;
    for (int v = 0; v < 2; ++v) {
      Outfit o = DefaultOutfit();
      o.items['E'] = d.index;
      if (letter != 'E') o.items[letter] = d.index;
      if (letter == 'E') o.items['F'] = d.index;
      if (v == 1) for (int& c : o.hairColor) c = 1 + (i * 5) % static_cast<int>(Pal().hair.size());
      Layer l = RenderOutfit(b, o, ppu, false);
      cairo_save(cr);
      cairo_rectangle(cr, x + v * (w + 8), y, w, h);
      cairo_clip(cr);
      cairo_set_source_surface(cr, l.surface.get(), x + v * (w + 8) - (view.x0 - kStage.x0) * ppu,
                               y - (kStage.y1 - view.y1) * ppu);
      cairo_paint(cr);
      cairo_restore(cr);
    }
    Label(cr, d.code, x + cellW / 2.0, y + h + 20);
  }
  cairo_destroy(cr);
  WritePng(sheet.get(), dir / (std::string("heads_") + letter + ".png"));
}

// Catalogue indices of the sample outfits, one row each; -1 leaves the category off.
const int kSamplePicks[][22] = {
      // A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T  U  X
      {0, 0, 0, 0, 0, 0, -1, 0, 0, -1, -1, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, 12},
      {1, 2, 10, 1, 7, 1, 6, -1, -1, 4, -1, 2, 1, 1, 1, 1, 0, -1, 0, -1, 1, 13},
      {2, 9, 1, 3, 14, 3, 1, 1, 1, -1, 0, 1, 2, -1, 3, -1, 3, 0, -1, 0, -1, 17},
      {8, 16, 17, 19, 21, 4, -1, 5, -1, 1, -1, 4, 3, 2, -1, 2, 4, -1, 9, 2, 20, 22},
      {3, 23, 19, 2, 28, 5, 24, 3, -1, 3, 18, 3, 4, 3, 2, 3, 1, 2, -1, -1, 10, 27},
      {5, 30, 26, 4, 33, 2, 35, 4, 4, -1, 3, 5, 5, 4, 4, 4, 2, 4, 18, 7, -1, 2},
      {4, 5, 28, 22, 10, 0, 30, -1, -1, 7, 22, 2, 0, 5, 5, 5, 5, 3, 27, 14, 30, 32},
      {7, 13, 35, 5, 17, 1, 2, 7, 3, -1, 11, 0, 5, 0, 3, 0, -1, 5, -1, 21, 5, 16},
};

Outfit SampleOutfit(int i) {
  const char letters[] = "ABCDEFGHIJKLMNOPQRSTUX";
  Outfit o;
  for (int k = 0; k < 22; ++k) o.items[letters[k]] = kSamplePicks[i][k];
  o.skin = (i * 3 + 1) % static_cast<int>(Pal().skin.size());
  o.hairColor[0] = o.hairColor[1] = o.hairColor[2] = (i % 3 == 2) ? 1 + i : 0;
  return o;
}

void Samples(const fs::path& dir, const Built& b) {
  std::vector<Outfit> outfits;
  for (int i = 0; i < static_cast<int>(std::size(kSamplePicks)); ++i) outfits.push_back(SampleOutfit(i));
  const double ppu = 0.55;
  int w = static_cast<int>(kStage.W() * ppu), h = static_cast<int>(kStage.H() * ppu);
  SurfacePtr sheet = NewSurface(4 * w + 50, 2 * h + 30);
  cairo_t* cr = cairo_create(sheet.get());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  for (size_t k = 0; k < outfits.size(); ++k) {
    Layer l = RenderOutfit(b, outfits[k], ppu, true);
    cairo_set_source_surface(cr, l.surface.get(), 10 + (k % 4) * (w + 10), 10 + (k / 4) * (h + 10));
    cairo_paint(cr);
  }
  cairo_destroy(cr);
  WritePng(sheet.get(), dir / "dressed_samples.png");
}

// The bare doll on a light, a middle and the darkest skin at full size, to judge the body itself.
void BodySheet(const fs::path& dir, const Built& b) {
  const double ppu = 1.0;
  const int w = static_cast<int>(kStage.W() * ppu), h = static_cast<int>(kStage.H() * ppu);
  const int n = static_cast<int>(Pal().skin.size());
  const int skins[] = {0, n / 2, n - 1};
  SurfacePtr sheet = NewSurface(3 * w, h);
  cairo_t* cr = cairo_create(sheet.get());
  cairo_set_source_rgb(cr, 0.98, 0.96, 0.97);
  cairo_paint(cr);
  for (int k = 0; k < 3; ++k) {
    Outfit o = DefaultOutfit();
    o.items.erase('E');
    o.skin = skins[k];
    Layer l = RenderOutfit(b, o, ppu, false);
    cairo_set_source_surface(cr, l.surface.get(), k * w, 0);
    cairo_paint(cr);
  }
  cairo_destroy(cr);
  WritePng(sheet.get(), dir / "body.png");
}

// Three dressed friends for the main menu, the middle one in front, without pets or backdrop.
void MenuFriends(const fs::path& out, const Built& b) {
  const int W = 1280, H = 760;
  const double ppu = 0.78;
  SurfacePtr art = NewSurface(W, H);
  cairo_t* cr = cairo_create(art.get());
  // Each friend's three hair parts share one colour, so fringe and long hair read as one head
  // of hair. They stand without wings: behind long hair and beside each other, wings would only
  // peek out as odd lobes next to the shoulders.
  const struct {
    int sample;
    double cx;
    int hair;
  } friends[] = {{3, 320, 3}, {5, 960, 8}, {1, 640, 11}};
  for (const auto& f : friends) {
    Outfit o = SampleOutfit(f.sample);
    for (char c : {'U', 'X', 'S', 'T'}) o.items[c] = -1;
    for (int& h : o.hairColor) h = f.hair;
    Layer l = RenderOutfit(b, o, ppu, false);
    const double w = cairo_image_surface_get_width(l.surface.get());
    const double h = cairo_image_surface_get_height(l.surface.get());
    cairo_set_source_surface(cr, l.surface.get(), f.cx - w / 2, H - h);
    cairo_paint(cr);
  }
  cairo_destroy(cr);
  WritePicture(art.get(), out / "UI" / "Menu" / "Friends");
}

// Close-ups of how the clothes fit the body, at full size: the neck and the shoulders bare in every
// skin colour, and the body from the shoulders to the thighs in every top (so the cropped tops
// are seen over the bloomers), every pair of trousers and every skirt or dress.
void CloseupSheet(const fs::path& dir, const Built& b, char letter) {
  const bool neck = letter == 'Y';
  const double ppu = neck ? 3 : 1;
  const Box view = neck ? Box{-95, 30, 95, 140} : Box{-150, -250, 150, 130};
  const int w = static_cast<int>(view.W() * ppu), h = static_cast<int>(view.H() * ppu);
  const int n = neck ? static_cast<int>(Pal().skin.size()) : static_cast<int>(b.defs.at(letter).size());
  const int cols = neck ? 4 : 6, rows = (n + cols - 1) / cols;
  const int cellW = w + 10, cellH = h + 28;
  SurfacePtr sheet = NewSurface(cols * cellW + 10, rows * cellH + 50);
  cairo_t* cr = cairo_create(sheet.get());
  cairo_set_source_rgb(cr, 0.98, 0.96, 0.97);
  cairo_paint(cr);
  Label(cr, neck ? std::string("The neck and shoulders in every skin colour") : std::string("Fit of ") + letter,
        (cols * cellW + 10) / 2.0, 30);
  for (int i = 0; i < n; ++i) {
    Outfit o = DefaultOutfit();
    o.items.erase('E');
    std::string caption;
    if (neck) {
      o.skin = i;
      caption = Pal().skin[static_cast<size_t>(i)];
    } else {
      const ItemDef& d = b.defs.at(letter)[static_cast<size_t>(i)];
      o.items[letter] = d.index;
      o.skin = i % static_cast<int>(Pal().skin.size());
      caption = d.code;
    }
    const double x = 10 + (i % cols) * cellW, y = 44 + (i / cols) * cellH;
    Layer l = RenderOutfitIn(b, o, view, ppu, false);
    cairo_set_source_surface(cr, l.surface.get(), x, y);
    cairo_paint(cr);
    Label(cr, caption, x + w / 2.0, y + h + 20);
  }
  cairo_destroy(cr);
  WritePng(sheet.get(), dir / (std::string("closeup_") + letter + ".png"));
}

}  // namespace

void AddMenuArtJobs(const fs::path& out, const Built& b, Jobs& jobs) {
  jobs.Add([&out, &b] { MenuFriends(out, b); });
}

void AddCloseupJobs(const fs::path& dir, const Built& b, Jobs& jobs) {
  for (char letter : {'Y', 'H', 'I', 'J', 'K'}) jobs.Add([&dir, &b, letter] { CloseupSheet(dir, b, letter); });
}

void AddReviewJobs(const fs::path& dir, const Built& b, Jobs& jobs) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) jobs.Add([&dir, &b, letter] { Sheet(dir, b, letter); });
  for (char letter : {'E', 'F', 'G'}) jobs.Add([&dir, &b, letter] { HairHeads(dir, b, letter); });
  jobs.Add([&dir, &b] { Samples(dir, b); });
  jobs.Add([&dir, &b] { WriteOutlineReport(dir, b); });
  jobs.Add([&dir, &b] { BodySheet(dir, b); });
}

}  // namespace ld::gen
