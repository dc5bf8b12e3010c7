// Scene art: the UI sprite atlas (category tabs and numbered buttons), the body images, the art of
// the intro, menu, loading and game screens, windows, save slots, the tutorial pictures and the
// title art of every language group.
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <tuple>

#include "catalogue/naming.h"
#include "tools/contentgen/doll.h"
#include "tools/contentgen/pipeline.h"

namespace ld::gen {

bool LoadTexts(const std::string& file, Texts& out) {
  std::ifstream in(file);
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!in.good() && j.is_discarded()) {
    LogError("cannot read " + file);
    return false;
  }
  if (j.is_discarded() || !j.contains("titles")) {
    LogError("bad text file " + file);
    return false;
  }
  for (auto& t : j["titles"])
    out.titles.push_back({t["group"].get<std::string>(), t["name"].get<std::string>(), t["font"].get<std::string>()});
  return true;
}

namespace {

const Rgb kAccent = Hex(0xFF7FB0);
const Rgb kInkUi = Hex(0x6A3A5A);

// ---- icons (container units, y up, centred on 0, about 70 units across) -------------------------
void Icon(cairo_t* cr, int kind, Rgb ink) {
  Paint p = PaintOf(Mix(ink, Rgb{1, 1, 1}, 0.25));
  p.line = LineOf(ink);
  Paint w = PaintOf(Hex(0xFFFFFF));
  w.line = p.line;
  switch (kind) {
    case 0:  // eyebrows
      for (int s : {-1, 1}) StrokeLine(cr, [s](cairo_t* k) { cairo_move_to(k, s * 8, 2); cairo_curve_to(k, s * 20, 18, s * 30, 18, s * 36, 6); }, p.line, 8);
      break;
    case 1:  // eye
      DrawUnion(cr, {EllipseShape(0, 0, 26, 30)}, w);
      DrawUnion(cr, {EllipseShape(0, -3, 18, 22)}, p);
      cairo_set_source_rgb(cr, 1, 1, 1);
      Circle(cr, -6, 6, 6);
      cairo_fill(cr);
      break;
    case 2:  // mouth
      DrawUnion(cr, {[](cairo_t* k) { cairo_new_sub_path(k); cairo_move_to(k, -30, 8); cairo_curve_to(k, -20, -30, 20, -30, 30, 8); cairo_close_path(k); }}, PaintOf(Hex(0xE0606A)));
      break;
    case 3:  // blush
      DrawUnion(cr, {EllipseShape(-16, 0, 18, 11), EllipseShape(20, 0, 18, 11)}, PaintOf(Hex(0xFF9EB8)));
      cairo_set_source_rgb(cr, 1, 1, 1);
      Star(cr, 26, 24, 10, 3, 4);
      cairo_fill(cr);
      break;
    case 4:  // front hair
      DrawUnion(cr, {[](cairo_t* k) { SmoothClosed(k, {{-36, -20}, {-34, 20}, {0, 36}, {34, 20}, {36, -20}, {20, 0}, {8, -8}, {-6, 2}, {-20, -6}}); }}, p);
      break;
    case 5:  // back hair
      DrawUnion(cr, {[](cairo_t* k) { SmoothClosed(k, {{-30, -36}, {-34, 10}, {-20, 34}, {20, 34}, {34, 10}, {30, -36}, {0, -28}}); }}, p);
      DrawUnion(cr, {CircleShape(0, 6, 18)}, PaintOf(Hex(0xFDE4D4)));
      break;
    case 6:  // hair extension
      DrawUnion(cr, {CircleShape(-8, 12, 22), [](cairo_t* k) { SmoothClosed(k, {{6, 2}, {30, -6}, {26, -36}, {12, -20}}); }}, p);
      DrawUnion(cr, {EllipseShape(6, 0, 9, 6)}, PaintOf(Hex(0xFFE27A)));
      break;
    case 7:  // top
      DrawUnion(cr, {PolyShape({{-14, 30}, {-38, 18}, {-32, 2}, {-22, 6}, {-22, -30}, {22, -30}, {22, 6}, {32, 2}, {38, 18}, {14, 30}, {0, 22}})}, p);
      break;
    case 8:  // trousers
      DrawUnion(cr, {PolyShape({{-22, 30}, {22, 30}, {26, -34}, {8, -34}, {0, 6}, {-8, -34}, {-26, -34}})}, p);
      break;
    case 9:  // dress
      DrawUnion(cr, {PolyShape({{-12, 32}, {12, 32}, {14, 4}, {34, -34}, {-34, -34}, {-14, 4}})}, p);
      break;
    case 10:  // coat
      DrawUnion(cr, {PolyShape({{-14, 32}, {-34, 22}, {-38, -30}, {-24, -30}, {-22, -36}, {22, -36}, {24, -30}, {38, -30}, {34, 22}, {14, 32}, {0, 12}})}, p);
      SetRgb(cr, p.line);
      cairo_set_line_width(cr, 3);
      cairo_move_to(cr, 0, 12);
      cairo_line_to(cr, 0, -36);
      cairo_stroke(cr);
      break;
    case 11:  // sock
      DrawUnion(cr, {PolyShape({{-10, 34}, {12, 34}, {12, -8}, {30, -20}, {24, -34}, {-10, -26}})}, p);
      break;
    case 12:  // shoe
      DrawUnion(cr, {[](cairo_t* k) { SmoothClosed(k, {{-34, -18}, {-30, 8}, {-12, 12}, {6, 0}, {32, -6}, {34, -20}}); }}, p);
      break;
    case 13:  // necklace
      StrokeLine(cr, [](cairo_t* k) { cairo_arc_negative(k, 0, 20, 28, M_PI, 0); }, p.line, 4);
      DrawUnion(cr, {[](cairo_t* k) { Heart(k, 0, -12, 13); }}, p);
      break;
    case 14:  // earring
      StrokeLine(cr, [](cairo_t* k) { cairo_arc(k, 0, 4, 22, 0, 2 * M_PI); }, p.line, 6);
      DrawUnion(cr, {CircleShape(0, -22, 9)}, p);
      break;
    case 15:  // bag
      StrokeLine(cr, [](cairo_t* k) { cairo_arc(k, 0, 8, 18, 0, M_PI); }, p.line, 6);
      DrawUnion(cr, {RoundRectShape(-30, -30, 30, 10, 10)}, p);
      break;
    case 16:  // hairband
      StrokeLine(cr, [](cairo_t* k) { cairo_arc(k, 0, -16, 32, 0.3, M_PI - 0.3); }, p.line, 9);
      DrawUnion(cr, {[](cairo_t* k) { cairo_new_sub_path(k); cairo_move_to(k, 16, 16); cairo_curve_to(k, -6, 36, -6, 0, 16, 16); cairo_curve_to(k, 38, 36, 38, 0, 16, 16); cairo_close_path(k); }}, p);
      break;
    case 17:  // glasses
      for (int s : {-1, 1}) StrokeLine(cr, [s](cairo_t* k) { cairo_arc(k, s * 18, 0, 14, 0, 2 * M_PI); }, p.line, 6);
      StrokeLine(cr, [](cairo_t* k) { cairo_move_to(k, -4, 2); cairo_line_to(k, 4, 2); }, p.line, 5);
      break;
    case 18: DrawUnion(cr, {[](cairo_t* k) { Star(k, 0, 0, 36, 16, 5); }}, PaintOf(Hex(0xFFE27A))); break;
    case 19:  // wings
      for (int s : {-1, 1}) DrawUnion(cr, {EllipseShape(s * 18, 10, 18, 24), EllipseShape(s * 14, -16, 12, 14)}, p);
      break;
    case 20:  // paw
      DrawUnion(cr, {EllipseShape(0, -10, 18, 15), CircleShape(-22, 10, 8), CircleShape(-8, 22, 8), CircleShape(8, 22, 8), CircleShape(22, 10, 8)}, p);
      break;
    case 21:  // speech bubble
      DrawUnion(cr, {EllipseShape(0, 6, 34, 24), PolyShape({{-16, -10}, {-4, -12}, {-24, -32}})}, w);
      break;
    case 22: CenteredText(cr, "A", "Noto Sans", 64, 0, 0, Mix(ink, Rgb{1, 1, 1}, 0.25), LineOf(ink), 3); break;
    case 23:  // picture
      DrawUnion(cr, {RoundRectShape(-34, -28, 34, 28, 6)}, PaintOf(Hex(0xCDEBFF)));
      DrawUnion(cr, {PolyShape({{-30, -24}, {-8, 6}, {8, -10}, {16, -2}, {30, -24}})}, PaintOf(Hex(0x9EE6A8)));
      DrawUnion(cr, {CircleShape(18, 14, 7)}, PaintOf(Hex(0xFFE27A)));
      break;
    // Tool icons.
    case 30:  // arrow down (hide menu)
      DrawUnion(cr, {PolyShape({{-26, 12}, {26, 12}, {0, -18}})}, w);
      break;
    case 31:  // arrow up
      DrawUnion(cr, {PolyShape({{-26, -12}, {26, -12}, {0, 18}})}, w);
      break;
    case 32:  // layers (bottom highlighted: under)
    case 33: {
      bool over = kind == 33;
      DrawUnion(cr, {PolyShape({{-30, -8}, {0, -24}, {30, -8}, {0, 8}})}, over ? w : PaintOf(Hex(0xFFE27A)));
      DrawUnion(cr, {PolyShape({{-30, 10}, {0, -6}, {30, 10}, {0, 26}})}, over ? PaintOf(Hex(0xFFE27A)) : w);
      break;
    }
    case 34:  // mirror
      DrawUnion(cr, {PolyShape({{-6, 26}, {-6, -26}, {-32, -26}})}, w);
      DrawUnion(cr, {PolyShape({{6, 26}, {6, -26}, {32, -26}})}, PaintOf(Hex(0xFFE27A)));
      break;
    case 35:  // undo
    case 36: {  // redo
      int s = kind == 35 ? 1 : -1;
      StrokeLine(cr, [s](cairo_t* k) { cairo_arc(k, 0, -4, 22, s > 0 ? -M_PI * 0.8 : -M_PI * 0.2, s > 0 ? M_PI * 0.3 : M_PI * 0.7); }, Hex(0xFFFFFF), 9);
      DrawUnion(cr, {PolyShape({{s * -30.0, 4}, {s * -8.0, 10}, {s * -22.0, 30}})}, w);
      break;
    }
    case 37:  // check
      StrokeLine(cr, [](cairo_t* k) { cairo_move_to(k, -24, 0); cairo_line_to(k, -6, -18); cairo_line_to(k, 26, 18); }, Hex(0xFFFFFF), 11);
      break;
    case 38:  // cross
      StrokeLine(cr, [](cairo_t* k) { cairo_move_to(k, -18, -18); cairo_line_to(k, 18, 18); cairo_move_to(k, -18, 18); cairo_line_to(k, 18, -18); }, Hex(0xFFFFFF), 11);
      break;
    case 39:  // trash
      DrawUnion(cr, {RoundRectShape(-22, -30, 22, 16, 6), RoundRectShape(-30, 18, 30, 26, 4), RoundRectShape(-8, 24, 8, 32, 3)}, w);
      break;
    case 40:  // menu (three bars)
      for (int q = -1; q <= 1; ++q) DrawUnion(cr, {RoundRectShape(-26, q * 16 - 5, 26, q * 16 + 5, 5)}, w);
      break;
    case 41:  // palette
      DrawUnion(cr, {[](cairo_t* k) { SmoothClosed(k, {{-30, 0}, {-18, 26}, {14, 28}, {32, 8}, {22, -10}, {6, -8}, {0, -26}, {-22, -22}}); }}, w);
      for (int q = 0; q < 4; ++q) {
        SetRgb(cr, ClothesColor(q * 3));
        Circle(cr, -14 + q * 10, 14 - (q % 2) * 8, 5.5);
        cairo_fill(cr);
      }
      break;
    case 42:  // camera
      DrawUnion(cr, {RoundRectShape(-32, -22, 32, 20, 8), RoundRectShape(-12, 16, 12, 26, 4)}, w);
      DrawUnion(cr, {CircleShape(0, -2, 13)}, PaintOf(Hex(0x8FD0F5)));
      break;
    case 43:  // film
      DrawUnion(cr, {RoundRectShape(-32, -22, 14, 22, 6), PolyShape({{14, 0}, {34, 16}, {34, -16}})}, w);
      break;
    case 44:  // full screen
      for (int sx : {-1, 1})
        for (int sy : {-1, 1})
          StrokeLine(cr, [=](cairo_t* k) { cairo_move_to(k, sx * 28, sy * 10); cairo_line_to(k, sx * 28, sy * 28); cairo_line_to(k, sx * 10, sy * 28); }, Hex(0xFFFFFF), 7);
      break;
    case 45:  // share
      DrawUnion(cr, {CircleShape(-20, 0, 9), CircleShape(18, 18, 9), CircleShape(18, -18, 9)}, w);
      StrokeLine(cr, [](cairo_t* k) { cairo_move_to(k, -20, 0); cairo_line_to(k, 18, 18); cairo_move_to(k, -20, 0); cairo_line_to(k, 18, -18); }, Hex(0xFFFFFF), 5);
      break;
    case 46: {  // reset: the doll, bare, inside an arrow going round to the start
      constexpr double r = 28, end = 100 * M_PI / 180;
      StrokeLine(cr, [](cairo_t* k) { cairo_arc_negative(k, 0, 0, r, 35 * M_PI / 180, end - 2 * M_PI); }, Hex(0xFFFFFF), 6);
      // The head at the arrow's end, pointing on round the circle (clockwise), white like the arrow.
      const double bx = r * std::cos(end), by = r * std::sin(end), tx = std::sin(end), ty = -std::cos(end);
      const double nx = std::cos(end), ny = std::sin(end);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_move_to(cr, bx + tx * 13, by + ty * 13);
      cairo_line_to(cr, bx + nx * 9, by + ny * 9);
      cairo_line_to(cr, bx - nx * 9, by - ny * 9);
      cairo_close_path(cr);
      cairo_fill(cr);
      DrawUnion(cr, {CircleShape(0, 5, 5.5), PolyShape({{-4, 0}, {4, 0}, {9.5, -13}, {-9.5, -13}}),
                     RoundRectShape(-5.5, -19, -2, -11, 1.5), RoundRectShape(2, -19, 5.5, -11, 1.5)},
                w);
      break;
    }
    case 47:  // save/load (floppy-like heart box)
      DrawUnion(cr, {RoundRectShape(-28, -28, 28, 28, 6)}, w);
      DrawUnion(cr, {[](cairo_t* k) { Heart(k, 0, -2, 12); }}, PaintOf(kAccent));
      break;
    case 48:  // settings gear
      DrawUnion(cr, {[](cairo_t* k) { Star(k, 0, 0, 32, 24, 8); }}, w);
      DrawUnion(cr, {CircleShape(0, 0, 10)}, PaintOf(kAccent));
      break;
    case 49:  // tutorial (question)
      CenteredText(cr, "?", "Noto Sans", 64, 0, 0, Hex(0xFFFFFF), LineOf(kAccent), 3);
      break;
    case 50:  // more games (grid of squares)
      for (int q = 0; q < 4; ++q) DrawUnion(cr, {RoundRectShape(-28 + (q % 2) * 30, -28 + (q / 2) * 30, -2 + (q % 2) * 30, -2 + (q / 2) * 30, 6)}, w);
      break;
    case 51:  // exit (door)
      DrawUnion(cr, {RoundRectShape(-22, -30, 22, 30, 6)}, w);
      DrawUnion(cr, {CircleShape(10, 0, 5)}, PaintOf(kAccent));
      break;
    case 52:  // play triangle
      DrawUnion(cr, {PolyShape({{-18, 28}, {-18, -28}, {30, 0}})}, w);
      break;
    case 53:  // star (review)
      DrawUnion(cr, {[](cairo_t* k) { Star(k, 0, 0, 34, 15, 5); }}, PaintOf(Hex(0xFFD04E)));
      break;
    case 54:  // shield (privacy)
      DrawUnion(cr, {[](cairo_t* k) { SmoothClosed(k, {{-26, 24}, {0, 32}, {26, 24}, {22, -8}, {0, -32}, {-22, -8}}); }}, w);
      break;
    case 55:  // arrow left
      DrawUnion(cr, {PolyShape({{18, 26}, {18, -26}, {-24, 0}})}, w);
      break;
    case 56:  // arrow right
      DrawUnion(cr, {PolyShape({{-18, 26}, {-18, -26}, {24, 0}})}, w);
      break;
    case 57:  // speaker
    case 58: {
      DrawUnion(cr, {PolyShape({{-28, 10}, {-14, 10}, {6, 28}, {6, -28}, {-14, -10}, {-28, -10}})}, w);
      if (kind == 57)
        StrokeLine(cr, [](cairo_t* k) { cairo_arc(k, 6, 0, 20, -0.8, 0.8); }, Hex(0xFFFFFF), 5);
      else
        StrokeLine(cr, [](cairo_t* k) { cairo_move_to(k, 14, -10); cairo_line_to(k, 32, 10); cairo_move_to(k, 14, 10); cairo_line_to(k, 32, -10); }, Hex(0xFFFFFF), 6);
      break;
    }
    case 59:  // music note
    case 60:
      DrawUnion(cr, {EllipseShape(-12, -20, 12, 9), RoundRectShape(-4, -20, 3, 28, 2), PolyShape({{-4, 28}, {22, 18}, {22, 8}, {-4, 18}})}, w);
      if (kind == 60) StrokeLine(cr, [](cairo_t* k) { cairo_move_to(k, -30, -30); cairo_line_to(k, 30, 30); }, Hex(0xE8505B), 7);
      break;
    case 61:  // globe (language)
      DrawUnion(cr, {CircleShape(0, 0, 28)}, PaintOf(Hex(0x8FD0F5)));
      StrokeLine(cr, [](cairo_t* k) { Ellipse(k, 0, 0, 12, 28); cairo_move_to(k, -28, 0); cairo_line_to(k, 28, 0); }, Hex(0xFFFFFF), 3);
      break;
    case 80:    // back up: an arrow going down into the heart box
    case 81: {  // restore: an arrow coming up out of it
      DrawUnion(cr, {RoundRectShape(-28, -34, 28, 4, 7)}, w);
      DrawUnion(cr, {[](cairo_t* k) { Heart(k, 0, -16, 9); }}, PaintOf(kAccent));
      if (kind == 80)
        DrawUnion(cr, {RoundRectShape(-6, 14, 6, 38, 3), PolyShape({{-17, 18}, {17, 18}, {0, 0}})}, w);
      else
        DrawUnion(cr, {RoundRectShape(-6, 8, 6, 26, 3), PolyShape({{-17, 22}, {17, 22}, {0, 40}})}, w);
      break;
    }
    case 82:  // an outfit: a little dress with short sleeves and a belt
      DrawUnion(cr, {PolyShape({{-9, 30}, {9, 30}, {22, 22}, {15, 8}, {30, -30}, {-30, -30}, {-15, 8}, {-22, 22}})}, w);
      DrawUnion(cr, {RoundRectShape(-15, 4, 15, 11, 3)}, PaintOf(kAccent));
      break;
    case 83:  // fill the free slots: two slots holding outfits and a free one getting its own
      for (int q = 0; q < 3; ++q) {
        const double x = -28 + q * 28;
        DrawUnion(cr, {RoundRectShape(x - 12, -16, x + 12, 16, 5)}, q < 2 ? w : PaintOf(Mix(ink, Rgb{1, 1, 1}, 0.55)));
        if (q < 2) DrawUnion(cr, {[x](cairo_t* k) { Heart(k, x, -1, 6); }}, PaintOf(kAccent));
      }
      StrokeLine(cr, [](cairo_t* k) { cairo_move_to(k, 28, -8); cairo_line_to(k, 28, 8); cairo_move_to(k, 20, 0); cairo_line_to(k, 36, 0); }, Hex(0xFFFFFF), 5);
      break;
    case 84:  // replace: one arrow out to the right over one coming back in from the right
      DrawUnion(cr, {RoundRectShape(-30, 9, 12, 21, 5), PolyShape({{10, 0}, {10, 30}, {34, 15}})}, w);
      DrawUnion(cr, {RoundRectShape(-12, -21, 30, -9, 5), PolyShape({{-10, 0}, {-10, -30}, {-34, -15}})}, w);
      break;
    default:
      break;
  }
}

namespace {
Rgb FromHsv(double h, double sat, double val) {
  h = (h - std::floor(h)) * 6;
  const int i = static_cast<int>(h) % 6;
  const double f = h - std::floor(h), p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
  switch (i) {
    case 0: return {val, t, p};
    case 1: return {q, val, p};
    case 2: return {p, val, t};
    case 3: return {p, q, val};
    case 4: return {t, p, val};
    default: return {val, p, q};
  }
}
// Neighbouring tabs step round the colour wheel by the golden angle, so no two look alike.
double TabHueAngle(int c) { return 0.93 + c * 0.381966; }
}  // namespace

Rgb CategoryHue(int c) { return FromHsv(TabHueAngle(c), 0.42, 1.0); }

// The ink of a category's icon: a deep shade of its tab's own hue (hair and brows in a warm
// brown), never grey, so every tab reads as something to tap.
Rgb TabInk(int c) {
  if (c == 0 || (c >= 4 && c <= 6)) return Hex(0x9A5E3A);
  return FromHsv(TabHueAngle(c), 0.68, 0.72);
}

// A round or rounded-square button with an icon, at box size `size` units.
void ButtonArt(cairo_t* cr, double size, Rgb fill, int icon, bool round, bool raised, bool grey) {
  double h = size / 2 - 6;
  Rgb f = grey ? Mix(fill, Hex(0xC8C0C8), 0.75) : fill;
  cairo_set_source_rgba(cr, 0.35, 0.2, 0.35, raised ? 0.28 : 0.16);
  if (round) Circle(cr, 0, -5, h);
  else RoundRect(cr, -h, -h - 5, h, h - 5, 20);
  cairo_fill(cr);
  double lift = raised ? 3 : 0;
  Paint p = PaintOf(f);
  p.line = raised ? Hex(0xFFFFFF) : LineOf(f);
  p.lineWidth = raised ? 4 : 3;
  Shape body = round ? CircleShape(0, lift, h - 4) : RoundRectShape(-h + 4, -h + 4 + lift, h - 4, h - 4 + lift, 18);
  DrawUnion(cr, {body}, p, nullptr, [=](cairo_t* k) { Ellipse(k, 0, h * 0.45 + lift, h * 0.7, h * 0.32); });
  cairo_save(cr);
  cairo_translate(cr, 0, lift);
  double k = raised ? 1.08 : 0.95;
  cairo_scale(cr, k * size / 120, k * size / 120);
  Icon(cr, icon, grey ? Hex(0x9A90A0) : (icon >= 0 && icon < 30 ? TabInk(icon) : fill));
  cairo_restore(cr);
}

SurfacePtr Sprite(double w, double h, const std::function<void(cairo_t*)>& draw) {
  Layer l = NewLayer({-w / 2, -h / 2, w / 2, h / 2});
  {
    Ctx c(l);
    draw(c);
  }
  return l.surface;
}

// A flower of five round petals round a yellow middle.
void Flower(cairo_t* cr, double x, double y, double r, Rgb petals) {
  std::vector<Shape> s;
  for (int k = 0; k < 5; ++k) {
    const double a = M_PI / 2 + k * 2 * M_PI / 5;
    s.push_back(CircleShape(x + r * std::cos(a), y + r * std::sin(a), r * 0.75));
  }
  DrawUnion(cr, s, PaintOf(petals));
  DrawUnion(cr, {CircleShape(x, y, r * 0.6)}, PaintOf(Hex(0xFFD95E)));
}

// The icon of each game the more-games window lists, on its own tile colour: a cupcake (Petal
// Bakery), a kitten with a star (Star Pet Salon), a fish (Ocean Friends), a castle (Candy Castle)
// and a rainbow (Rainbow Garden).
constexpr int kListedGames = 5;
Rgb GameTile(int game) {
  const Rgb tiles[kListedGames] = {Hex(0xFFE0C4), Hex(0xE4D8FA), Hex(0xC8E8FA), Hex(0xFFD3E6), Hex(0xD2F0DA)};
  return tiles[game % kListedGames];
}

void GameIcon(cairo_t* cr, int game) {
  const Rgb dark = Hex(0x5A3A4A);
  switch (game % kListedGames) {
    case 0:  // cupcake with a flower on the frosting
      DrawUnion(cr, {PolyShape({{-32, -8}, {32, -8}, {22, -46}, {-22, -46}})}, PaintOf(Hex(0xF2B27A)));
      for (int k = -1; k <= 1; ++k)
        StrokeLine(cr, [k](cairo_t* q) { cairo_move_to(q, k * 14, -12); cairo_line_to(q, k * 10, -42); }, Hex(0xC98350), 3);
      DrawUnion(cr, {CircleShape(-22, -4, 15), CircleShape(22, -4, 15), CircleShape(0, 4, 22), CircleShape(0, 22, 14)},
                PaintOf(Hex(0xFF9EC4)));
      Flower(cr, 0, 38, 9, Hex(0xFFFFFF));
      break;
    case 1:  // kitten face and a star
      DrawUnion(cr, {CircleShape(-4, -10, 32), PolyShape({{-34, 2}, {-32, 36}, {-12, 18}}), PolyShape({{26, 2}, {24, 36}, {4, 18}})},
                PaintOf(Hex(0xFFC78A)));
      for (int side : {-1, 1}) {
        SetRgb(cr, dark);
        Circle(cr, -4 + side * 12, -6, 5);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        Circle(cr, -4 + side * 12 + 1.5, -4, 1.8);
        cairo_fill(cr);
      }
      DrawUnion(cr, {[](cairo_t* q) { Heart(q, -4, -18, 5); }}, PaintOf(Hex(0xFF7F9A)));
      DrawUnion(cr, {[](cairo_t* q) { Star(q, 32, 30, 16, 7, 5); }}, PaintOf(Hex(0xFFD04E)));
      break;
    case 2:  // fish with bubbles
      DrawUnion(cr, {EllipseShape(-8, -4, 32, 24), PolyShape({{16, -4}, {44, 20}, {40, -4}, {44, -28}})}, PaintOf(Hex(0x6FB6F0)));
      DrawUnion(cr, {PolyShape({{-14, 18}, {4, 30}, {8, 16}})}, PaintOf(Hex(0x4F96D8)));
      cairo_set_source_rgb(cr, 1, 1, 1);
      Circle(cr, -22, 2, 7);
      cairo_fill(cr);
      SetRgb(cr, dark);
      Circle(cr, -21, 2, 3.5);
      cairo_fill(cr);
      StrokeLine(cr, [](cairo_t* q) { cairo_arc_negative(q, -26, -6, 10, -0.3, -1.6); }, dark, 2.5);
      for (auto [x, y, r] : {std::tuple{-34.0, 34.0, 6.0}, std::tuple{-20.0, 44.0, 4.0}}) {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        Circle(cr, x, y, r);
        cairo_fill(cr);
      }
      break;
    case 3:  // castle with pink roofs and a flag
      DrawUnion(cr, {RoundRectShape(-28, -44, 28, 8, 3), RoundRectShape(-42, -44, -20, 20, 3), RoundRectShape(20, -44, 42, 20, 3)},
                PaintOf(Hex(0xC8B4F0)));
      DrawUnion(cr, {PolyShape({{-46, 20}, {-16, 20}, {-31, 46}}), PolyShape({{16, 20}, {46, 20}, {31, 46}}),
                     PolyShape({{-12, 8}, {12, 8}, {0, 30}})},
                PaintOf(Hex(0xFF8FBE)));
      DrawUnion(cr, {[](cairo_t* q) {
                  cairo_new_sub_path(q);
                  cairo_move_to(q, -10, -44);
                  cairo_line_to(q, -10, -26);
                  cairo_arc_negative(q, 0, -26, 10, M_PI, 0);
                  cairo_line_to(q, 10, -44);
                  cairo_close_path(q);
                }},
                PaintOf(Hex(0x9A6FC8)));
      StrokeLine(cr, [](cairo_t* q) { cairo_move_to(q, 0, 30); cairo_line_to(q, 0, 46); }, dark, 2.5);
      DrawUnion(cr, {PolyShape({{0, 46}, {14, 42}, {0, 38}})}, PaintOf(Hex(0xFFD04E)));
      break;
    default:  // rainbow between two clouds
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      for (auto [r, c] : {std::pair{40.0, Hex(0xFF7F8F)}, std::pair{31.0, Hex(0xFFC65E)}, std::pair{22.0, Hex(0x7FD38E)},
                          std::pair{13.0, Hex(0x7FB2F0)}}) {
        SetRgb(cr, c);
        cairo_set_line_width(cr, 9.5);
        cairo_new_path(cr);
        cairo_arc(cr, 0, -14, r, 0, M_PI);
        cairo_stroke(cr);
      }
      for (int side : {-1, 1})
        DrawUnion(cr, {CircleShape(side * 30, -20, 12), CircleShape(side * 42, -24, 10), CircleShape(side * 20, -26, 9),
                       RoundRectShape(side * 30 - 22, -34, side * 30 + 22, -20, 7)},
                  PaintOf(Hex(0xFFFFFF)));
      break;
  }
}

void Save(const fs::path& out, const std::string& path, const SurfacePtr& s) { WritePicture(s.get(), out / path); }

SurfacePtr RoundButton(double size, Rgb fill, int icon) {
  return Sprite(size, size, [=](cairo_t* cr) { ButtonArt(cr, size, fill, icon, true, false, false); });
}

SurfacePtr Panel(double w, double h, Rgb fill, Rgb border, double radius) {
  return Sprite(w, h, [=](cairo_t* cr) {
    cairo_set_source_rgba(cr, 0.35, 0.2, 0.35, 0.18);
    RoundRect(cr, -w / 2 + 6, -h / 2 + 2, w / 2 - 6, h / 2 - 12, radius);
    cairo_fill(cr);
    Paint p = PaintOf(fill);
    p.line = border;
    p.lineWidth = 4;
    DrawUnion(cr, {RoundRectShape(-w / 2 + 8, -h / 2 + 10, w / 2 - 8, h / 2 - 8, radius)}, p);
  });
}

// `gloss_y` and `gloss_r`: the shine's height and half height, as parts of the button's height
// (a tall button for two lines of caption keeps a thin shine above them).
SurfacePtr LabelButton(double w, double h, Rgb fill, const std::string& text, int icon, double gloss_y = 0.25,
                       double gloss_r = 0.16) {
  return Sprite(w, h, [=](cairo_t* cr) {
    cairo_set_source_rgba(cr, 0.35, 0.2, 0.35, 0.2);
    RoundRect(cr, -w / 2 + 6, -h / 2 + 2, w / 2 - 6, h / 2 - 12, h / 2 - 8);
    cairo_fill(cr);
    Paint p = PaintOf(fill);
    p.line = Hex(0xFFFFFF);
    p.lineWidth = 4;
    DrawUnion(cr, {RoundRectShape(-w / 2 + 8, -h / 2 + 10, w / 2 - 8, h / 2 - 6, h / 2 - 8)}, p, nullptr,
              [=](cairo_t* k) { Ellipse(k, 0, h * gloss_y, w * 0.4, h * gloss_r); });
    double tx = icon >= 0 ? 24 : 0;
    if (icon >= 0) {
      cairo_save(cr);
      cairo_translate(cr, -w / 2 + h / 2 + 6, 2);
      cairo_scale(cr, h / 130, h / 130);
      Icon(cr, icon, fill);
      cairo_restore(cr);
    }
    if (!text.empty()) CenteredText(cr, text, "Noto Sans", h * 0.36, tx, 2, Hex(0xFFFFFF), LineOf(fill), 2.5);
  });
}

// A full-screen backdrop: soft vertical blend with scattered stars and hearts.
SurfacePtr Backdrop(Rgb top, Rgb bottom, int seed) {
  Layer l = NewLayer({-360, -640, 360, 640}, 1.0 * kPxPerUnit);
  Ctx c(l);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 640, 0, -640);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(c, g);
  cairo_paint(c);
  cairo_pattern_destroy(g);
  for (int k = 0; k < 40; ++k) {
    double x = -360 + 720 * Hash01(seed, k, 1), y = -640 + 1280 * Hash01(seed, k, 2), s = 6 + 12 * Hash01(seed, k, 3);
    cairo_set_source_rgba(c, 1, 1, 1, 0.55);
    if (k % 3 == 0) Heart(c, x, y, s);
    else Star(c, x, y, s, s * 0.45, k % 2 ? 5 : 4);
    cairo_fill(c);
  }
  return l.surface;
}

// The game's logo: a star holding a heart, with white sparkles round it turned by `spin` (about
// 340 units across, centred on 0, y up). `line` is the outline weight in the context's units.
void LogoArt(cairo_t* cr, double spin, bool sparkles, double line) {
  Paint star = PaintOf(Hex(0xFFD66E)), heart = PaintOf(kAccent);
  star.lineWidth = heart.lineWidth = line;
  DrawUnion(cr, {[](cairo_t* q) { Star(q, 0, 0, 160, 72, 5); }}, star, nullptr, [](cairo_t* q) { Circle(q, -40, 40, 40); });
  DrawUnion(cr, {[](cairo_t* q) { Heart(q, 0, -6, 52); }}, heart);
  if (!sparkles) return;
  for (int q = 0; q < 5; ++q) {
    double a = q * 2 * M_PI / 5 + spin;
    cairo_set_source_rgba(cr, 1, 1, 1, 1.0);
    Star(cr, 150 * std::cos(a), 150 * std::sin(a), 14, 4, 4);
    cairo_fill(cr);
  }
}

void AtlasUi(const fs::path& out) {
  std::vector<std::pair<std::string, SurfacePtr>> sprites;
  auto name2 = [](int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", n);
    return std::string(b);
  };
  for (int c = 0; c < 24; ++c) {
    Rgb hue = Mix(CategoryHue(c), Rgb{1, 1, 1}, 0.35);
    sprites.push_back({name2(2 * c), Sprite(104, 110, [=](cairo_t* cr) { ButtonArt(cr, 100, Mix(hue, Rgb{1, 1, 1}, 0.3), c, false, false, false); })});
    sprites.push_back({name2(2 * c + 1), Sprite(104, 110, [=](cairo_t* cr) {
                         cairo_translate(cr, 0, 3);
                         ButtonArt(cr, 104, Mix(hue, Rgb{1, 1, 1}, 0.1), c, false, true, false);
                       })});
  }
  auto tool = [&](int n, int icon, Rgb fill, bool grey, bool off = false) {
    sprites.push_back({name2(n), Sprite(96, 96, [=](cairo_t* cr) {
                         ButtonArt(cr, 96, fill, icon, true, !grey, grey);
                         if (off) {
                           // Nothing to undo or redo: the button fades back into the page.
                           cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
                           cairo_set_source_rgba(cr, 0.97, 0.95, 0.97, 0.62);
                           cairo_paint(cr);
                         }
                       })});
  };
  tool(49, 37, Hex(0x6CCB8E), false);
  tool(84, 30, kAccent, false);
  tool(85, 31, kAccent, false);
  tool(88, 32, Hex(0x8FB8F0), false);
  tool(89, 33, Hex(0x8FB8F0), false);
  tool(90, 34, Hex(0xA78BEA), false);
  tool(91, 34, Hex(0xB8A8D0), true);
  tool(94, 35, Hex(0xFFA86E), true, true);
  tool(95, 35, Hex(0xFFA86E), false);
  tool(96, 36, Hex(0xFFA86E), true, true);
  tool(97, 36, Hex(0xFFA86E), false);
  tool(98, 37, Hex(0x6CCB8E), true);
  WriteAtlas(out, "Atlas/SA_UI", sprites);
}

void SceneArt(const fs::path& out) {
  // Body.
  {
    Layer skin = NewLayer(BodyBox());
    {
      Ctx c(skin);
      DrawBodySkin(c);
    }
    WritePicture(skin.surface.get(), out / "UI/Body/Skin");
    Layer line = NewLayer(BodyBox());
    {
      Ctx c(line);
      DrawBodyLine(c);
    }
    WritePicture(line.surface.get(), out / "UI/Body/Line");
  }
  // Intro: a backdrop and a logo that pops in (a small controller of 6 frames).
  Save(out, "UI/Intro/Background", Backdrop(Hex(0xFFE4EE), Hex(0xE3D6FF), 1));
  std::vector<std::pair<std::string, std::string>> frames;
  for (int f = 0; f < 6; ++f) {
    double k = 0.4 + 0.6 * std::min(1.0, f / 4.0) + (f == 4 ? 0.08 : 0);
    SurfacePtr s = Sprite(360, 360, [=](cairo_t* cr) {
      cairo_scale(cr, k, k);
      LogoArt(cr, f * 0.3, f >= 3, kLine);
    });
    Save(out, "UI/Intro/Logo_" + std::to_string(f + 1), s);
    frames.push_back({"Logo" + std::to_string(f + 1), PictureFile("Logo_" + std::to_string(f + 1))});
  }
  nlohmann::ordered_json ctl = Controller(8, frames);
  ctl["loop"] = false;
  WriteJson(out / "UI/Intro/Logo.anim.json", ctl);

  // Main menu.
  Save(out, "UI/Menu/Background", Backdrop(Hex(0xCDEBFF), Hex(0xFFE4EE), 2));
  // The play caption is a label of the menu, in the player's language.
  Save(out, "UI/Menu/ButtonPlay", LabelButton(300, 120, kAccent, "", 52));
  Save(out, "UI/Menu/ButtonReview", RoundButton(110, Hex(0xFFC36E), 53));
  Save(out, "UI/Menu/ButtonExit", RoundButton(110, Hex(0xB8A8D0), 51));
  Save(out, "UI/Menu/ButtonOtherGames", RoundButton(110, Hex(0x8FD0F5), 50));
  // Room for a caption of two lines below a thin shine.
  Save(out, "UI/Menu/ButtonPrivacy", LabelButton(440, 116, Hex(0xA8B8C8), "", 54, 0.37, 0.06));
  for (int k = 1; k <= 5; ++k) {
    Rgb c = ClothesColor(k * 4);
    Save(out, "UI/Menu/Promo" + std::to_string(k), Sprite(200, 200, [=](cairo_t* cr) {
      ButtonArt(cr, 190, c, 18 + (k % 6), false, false, false);
    }));
  }
  // Loading.
  Save(out, "UI/Loading/Background", Backdrop(Hex(0xF0E6FF), Hex(0xFFF3D6), 3));
  Save(out, "UI/Loading/BarBack", Panel(520, 60, Hex(0xFFFFFF), Hex(0xE8C8DA), 26));
  Save(out, "UI/Loading/BarFill", Sprite(500, 40, [](cairo_t* cr) {
    DrawUnion(cr, {RoundRectShape(-246, -16, 246, 16, 16)}, PaintOf(kAccent, Pattern::Stripes, Mix(kAccent, Rgb{1, 1, 1}, 0.35)));
  }));
  Save(out, "UI/Loading/Icon", Sprite(140, 140, [](cairo_t* cr) { DrawUnion(cr, {[](cairo_t* q) { Star(q, 0, 0, 62, 28, 5); }}, PaintOf(Hex(0xFFD66E))); }));

  // Game screen.
  Save(out, "UI/Game/Banner", Panel(720, 110, Hex(0xFFF8FC), Hex(0xF3D3E3), 10));
  Save(out, "UI/Game/MenuBack", Panel(720, 310, Hex(0xFFF0F6), Hex(0xF3C3DA), 36));
  Save(out, "UI/Game/TabBar", Panel(720, 120, Hex(0xFFE4EE), Hex(0xF3C3DA), 30));
  Save(out, "UI/Game/GridBack", Panel(700, 200, Hex(0xFFFFFF), Hex(0xF3D3E3), 24));
  Save(out, "UI/Game/ButtonMenu", RoundButton(96, kAccent, 40));
  Save(out, "UI/Game/ButtonColor", RoundButton(96, Hex(0xFFC36E), 41));
  Save(out, "UI/Game/ButtonDelete", RoundButton(96, Hex(0xE8707A), 39));
  Save(out, "UI/Game/ButtonFullScreenCancel", RoundButton(96, Hex(0xB8A8D0), 38));
  Save(out, "UI/Game/ButtonPicture", RoundButton(120, Hex(0x8FD0F5), 42));
  Save(out, "UI/Game/ButtonMovie", RoundButton(120, Hex(0xA78BEA), 43));
  Save(out, "UI/Game/TrashArea", Sprite(220, 220, [](cairo_t* cr) {
    cairo_set_source_rgba(cr, 0.91, 0.44, 0.48, 0.35);
    Circle(cr, 0, 0, 104);
    cairo_fill(cr);
    cairo_set_line_width(cr, 5);
    const double dash[] = {14, 10};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    Circle(cr, 0, 0, 98);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_scale(cr, 1.6, 1.6);
    Icon(cr, 39, Hex(0xE8707A));
  }));
  Save(out, "UI/Game/SideMenuPanel", Panel(400, 900, Hex(0xFFF8FC), Hex(0xF3C3DA), 36));
  const std::pair<const char*, int> side[] = {{"FullScreen", 44}, {"Share", 45},    {"Reset", 46},     {"SaveLoad", 47},
                                              {"Settings", 48},   {"Tutorial", 49}, {"MoreGames", 50}, {"Exit", 51}};
  for (auto& [n, icon] : side) {
    // Settings' clothes colour is a light grey that reads as a disabled entry: a clear violet instead.
    const Rgb fill = std::string_view(n) == "Settings" ? Hex(0x8E6CC8) : ClothesColor(icon);
    // Wide and tall enough for a caption of two lines right of the icon.
    Save(out, std::string("UI/Game/Side") + n, LabelButton(340, 104, fill, "", icon));
  }
  Save(out, "UI/Game/ColorWindow", Panel(250, 364, Hex(0xFFFFFF), Hex(0xF3C3DA), 30));
  Save(out, "UI/Game/RecordingBackground", Sprite(720, 120, [](cairo_t* cr) {
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.2, 0.45);
    cairo_paint(cr);
  }));
  Save(out, "UI/Game/Recording", Sprite(80, 80, [](cairo_t* cr) { DrawUnion(cr, {CircleShape(0, 0, 30)}, PaintOf(Hex(0xE8505B))); }));
  Save(out, "UI/Game/Flash", Sprite(64, 64, [](cairo_t* cr) { cairo_set_source_rgb(cr, 1, 1, 1); cairo_paint(cr); }));

  // Windows.
  Save(out, "UI/Window/Frame", Sprite(640, 820, [](cairo_t* cr) {
    cairo_set_source_rgba(cr, 0.35, 0.2, 0.35, 0.2);
    RoundRect(cr, -304, -402, 304, 392, 48);
    cairo_fill(cr);
    Paint p = PaintOf(Hex(0xFFFBFD));
    p.line = Hex(0xF3A8C8);
    p.lineWidth = 6;
    p.taper = false;  // a frame looks the same all round
    DrawUnion(cr, {RoundRectShape(-308, -396, 308, 400, 48)}, p);
    // The header band stays one flat pink: every window writes its title, stars or mark across
    // its middle, and any pattern there would show between the letters. Its lower edge hangs in
    // small scallops instead, below the title's place.
    std::vector<Shape> band = {RoundRectShape(-308, 300, 308, 400, 48), RoundRectShape(-308, 300, 308, 340, 0)};
    const int scallops = 20;
    const double step = 616.0 / scallops;
    for (int k = 0; k < scallops; ++k) band.push_back(CircleShape(-308 + step * (k + 0.5), 302, step / 2));
    Paint bp = PaintOf(Hex(0xFFC8DE));
    bp.taper = false;
    DrawUnion(cr, band, bp);
  }));
  Save(out, "UI/Window/Panel", Sprite(64, 64, [](cairo_t* cr) { cairo_set_source_rgba(cr, 0.16, 0.08, 0.18, 0.5); cairo_paint(cr); }));
  Save(out, "UI/Window/ButtonClose", RoundButton(96, Hex(0xE8707A), 38));
  Save(out, "UI/Window/ButtonOk", LabelButton(220, 96, Hex(0x6CCB8E), "OK", -1));
  Save(out, "UI/Window/ButtonCancel", LabelButton(220, 96, Hex(0xB8A8D0), "", 38));
  // The info popup's answers, with caption space right of their mark: yes, delete, overwrite.
  Save(out, "UI/Window/ButtonYes", LabelButton(220, 96, Hex(0x6CCB8E), "", 37));
  Save(out, "UI/Window/ButtonDelete", LabelButton(220, 96, Hex(0xEE8A94), "", 39));
  Save(out, "UI/Window/ButtonOverwrite", LabelButton(220, 96, Hex(0x8FB8F0), "", 47));
  Save(out, "UI/Window/ButtonNext", RoundButton(96, kAccent, 56));
  Save(out, "UI/Window/ButtonPrev", RoundButton(96, kAccent, 55));
  Save(out, "UI/Window/ArrowLeft", RoundButton(96, Hex(0x8FB8F0), 55));
  Save(out, "UI/Window/ArrowRight", RoundButton(96, Hex(0x8FB8F0), 56));
  Save(out, "UI/Window/SliderBack", Panel(460, 50, Hex(0xF3E3EE), Hex(0xE8C8DA), 20));
  Save(out, "UI/Window/SliderFill", Sprite(440, 30, [](cairo_t* cr) { DrawUnion(cr, {RoundRectShape(-216, -10, 216, 10, 10)}, PaintOf(kAccent)); }));
  Save(out, "UI/Window/SliderHandle", Sprite(70, 70, [](cairo_t* cr) { DrawUnion(cr, {CircleShape(0, 0, 28)}, PaintOf(Hex(0xFFFFFF))); DrawUnion(cr, {[](cairo_t* q) { Heart(q, 0, -1, 12); }}, PaintOf(kAccent)); }));
  // Settings.
  Save(out, "UI/Settings/SoundOn", RoundButton(110, Hex(0x6CCB8E), 57));
  Save(out, "UI/Settings/SoundOff", RoundButton(110, Hex(0xB0A8B8), 58));
  Save(out, "UI/Settings/MusicOn", RoundButton(110, Hex(0x6CCB8E), 59));
  Save(out, "UI/Settings/MusicOff", RoundButton(110, Hex(0xB0A8B8), 60));
  Save(out, "UI/Settings/Language", RoundButton(110, Hex(0x8FD0F5), 61));
  Save(out, "UI/Settings/Backup", RoundButton(110, Hex(0x8FB8F0), 80));
  Save(out, "UI/Settings/Restore", RoundButton(110, Hex(0xFFB86E), 81));
  Save(out, "UI/Settings/ButtonBackup", LabelButton(380, 110, Hex(0x8FB8F0), "", -1));
  Save(out, "UI/Settings/ButtonRestore", LabelButton(380, 110, Hex(0xFFB86E), "", -1));
  // The backups window: a row per backup (its file, date and time, a dress and the count of
  // outfits), and the two answers of its question, the one that overwrites outfits in red.
  Save(out, "UI/Backup/Row", Panel(560, 124, Hex(0xFFFFFF), Hex(0xF3C3DA), 30));
  Save(out, "UI/Backup/File", RoundButton(92, Hex(0xFFB86E), 81));
  Save(out, "UI/Backup/Outfits", RoundButton(72, Hex(0xFF9EC4), 82));
  Save(out, "UI/Backup/ButtonFill", LabelButton(560, 180, Hex(0x6CCB8E), "", 83));
  Save(out, "UI/Backup/ButtonReplace", LabelButton(560, 180, Hex(0xE8606E), "", 84));
  // Review.
  Save(out, "UI/Review/Star", Sprite(90, 90, [](cairo_t* cr) { Icon(cr, 53, Hex(0xFFD04E)); }));
  Save(out, "UI/Review/StarEmpty", Sprite(90, 90, [](cairo_t* cr) { DrawUnion(cr, {[](cairo_t* q) { Star(q, 0, 0, 34, 15, 5); }}, PaintOf(Hex(0xE8E0EC))); }));
  Save(out, "UI/Review/ButtonReview", LabelButton(330, 96, Hex(0x7FA8E8), "", 53));
  // Save slots.
  Save(out, "UI/SaveLoad/Slot", Panel(200, 260, Hex(0xFFFFFF), Hex(0xF3C3DA), 24));
  Save(out, "UI/SaveLoad/SlotSelected", Panel(200, 260, Hex(0xFFF3D6), Hex(0xFF9EC4), 24));
  // Laid over a free slot, its frame and miniature: a pale veil that fades the default doll, a
  // dashed line inside the frame (a place still to fill) and a plus badge at the lower right,
  // beside the doll's legs.
  Save(out, "UI/SaveLoad/SlotEmpty", Sprite(200, 260, [](cairo_t* cr) {
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    RoundRect(cr, -88, -116, 88, 118, 20);
    cairo_fill(cr);
    const double dash[] = {14, 10};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 5);
    SetRgb(cr, Hex(0xC890B4));
    // Broken where the slot's number sits on the top edge.
    cairo_save(cr);
    cairo_rectangle(cr, -100, -130, 200, 260);
    cairo_rectangle(cr, -40, 94, 80, 34);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    RoundRect(cr, -80, -108, 80, 110, 16);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    Paint badge = PaintOf(kAccent);
    badge.line = Hex(0xFFFFFF);
    badge.lineWidth = 5;
    DrawUnion(cr, {CircleShape(52, -78, 26)}, badge);
    SetRgb(cr, Hex(0xFFFFFF));
    cairo_set_line_width(cr, 8);
    cairo_move_to(cr, 40, -78); cairo_line_to(cr, 64, -78); cairo_move_to(cr, 52, -90); cairo_line_to(cr, 52, -66);
    cairo_stroke(cr);
  }));
  // A slot whose data cannot be read: a sheet torn in two, the heart on it broken along the tear.
  Save(out, "UI/SaveLoad/SlotUnreadable", Sprite(170, 210, [](cairo_t* cr) {
    const std::vector<std::pair<double, double>> tear = {{62, -2},  {46, 10}, {30, -8}, {14, 12},
                                                         {-2, -6},  {-18, 10}, {-34, -8}, {-50, 8}, {-62, -4}};
    for (int half : {1, -1}) {
      std::vector<std::pair<double, double>> pts = {{-62, half * 88.0}, {62, half * 88.0}};
      pts.insert(pts.end(), tear.begin(), tear.end());
      cairo_save(cr);
      cairo_translate(cr, -half * 7, half * 9);  // the top half up and left, the bottom down and right
      cairo_rotate(cr, half * 0.09);
      Paint sheet = PaintOf(Hex(0xF4EEF5));
      sheet.line = Hex(0xB9A6C4);
      sheet.lineWidth = 4;
      DrawUnion(cr, {PolyShape(pts)}, sheet);
      cairo_new_path(cr);
      cairo_move_to(cr, pts[0].first, pts[0].second);
      for (const auto& [x, y] : pts) cairo_line_to(cr, x, y);
      cairo_close_path(cr);
      cairo_clip(cr);
      Paint heart = PaintOf(Hex(0xE890AE));
      heart.line = Hex(0xB0607E);
      heart.lineWidth = 4;
      DrawUnion(cr, {[](cairo_t* k) { Heart(k, 0, -4, 30); }}, heart);
      cairo_restore(cr);
    }
  }));
  Save(out, "UI/SaveLoad/Page", RoundButton(80, Hex(0xE8D8F0), -1));
  Save(out, "UI/SaveLoad/PageCurrent", RoundButton(80, kAccent, -1));
  // The box icon at the left; the window writes the caption in the player's language.
  Save(out, "UI/SaveLoad/ButtonSave", LabelButton(260, 96, Hex(0x6CCB8E), "", 80));
  Save(out, "UI/SaveLoad/ButtonLoad", LabelButton(260, 96, Hex(0x8FB8F0), "", 81));
  Save(out, "UI/SaveLoad/ButtonDelete", RoundButton(96, Hex(0xE8707A), 39));
  Save(out, "UI/SaveLoad/SearchBox", Panel(420, 80, Hex(0xFFFFFF), Hex(0xE8C8DA), 30));
  // More games.
  for (int k = 1; k <= kListedGames; ++k) {
    Save(out, "UI/MoreApps/Game" + std::to_string(k), Sprite(160, 160, [=](cairo_t* cr) {
      ButtonArt(cr, 150, GameTile(k - 1), -1, false, false, false);
      GameIcon(cr, k - 1);
    }));
  }
  Save(out, "UI/MoreApps/ButtonPlay", LabelButton(300, 96, kAccent, "", 52));
}

}  // namespace

// The program's icon for desktops: the logo on a rounded tile in the intro's colours, drawn afresh
// at each size, so small icons keep a visible outline and leave out sparkles too small to see.
SurfacePtr AppIcon(int px) {
  constexpr double kSide = 424;  // units across the whole icon
  SurfacePtr s = NewSurface(px, px);
  cairo_t* cr = cairo_create(s.get());
  const double ppu = px / kSide;
  cairo_translate(cr, px / 2.0, px / 2.0);
  cairo_scale(cr, ppu, -ppu);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double line = std::max(kLine, 1.2 / ppu);  // at least about a pixel
  const double tile = kSide / 2 - 8 - line;         // half the tile, its outline inside the icon
  OutlineOnly(cr, {RoundRectShape(-tile, -tile, tile, tile, tile * 0.28)}, Hex(0xB48CC8), line, false);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, tile, 0, -tile);
  const Rgb top = Hex(0xFFE4EE), bottom = Hex(0xE3D6FF);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  RoundRect(cr, -tile, -tile, tile, tile, tile * 0.28);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  const double k = tile / 185;  // the logo fills the tile
  cairo_scale(cr, k, k);
  LogoArt(cr, 1.5, px >= 32, line / k);
  cairo_destroy(cr);
  return s;
}

void AddUiJobs(const fs::path& out, const Texts&, Jobs& jobs) {
  jobs.Add([out] { AtlasUi(out); });
  jobs.Add([out] { SceneArt(out); });
  // The game window's own icon (what the task bar and the window switcher show), the same art as
  // the desktop's icons.
  jobs.Add([out] { Save(out, "UI/WindowIcon", AppIcon(128)); });
}

void AddAppIconJobs(const fs::path& iconsDir, const std::string& name, Jobs& jobs) {
  jobs.Add([iconsDir, name] {
    std::error_code ec;
    fs::remove_all(iconsDir / "hicolor", ec);  // nothing stale under an earlier name
    for (int px : {16, 24, 32, 48, 64, 128, 256, 512}) {
      const std::string size = std::to_string(px) + "x" + std::to_string(px);
      WritePng(AppIcon(px).get(), iconsDir / "hicolor" / size / "apps" / (name + ".png"));
    }
  });
}

// ---- tutorial pictures ------------------------------------------------------------------------
namespace {

void PasteOutfit(cairo_t* cr, const Built& b, const Outfit& o, double x, double y, double scale, bool bg) {
  Layer l = RenderOutfit(b, o, scale, bg);
  cairo_set_source_surface(cr, l.surface.get(), x, y);
  cairo_paint(cr);
}

void IconAt(cairo_t* cr, int icon, Rgb fill, double x, double y, double size, bool round = true) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, size / 96 * 1.0, -size / 96 * 1.0);
  ButtonArt(cr, 96, fill, icon, round, false, false);
  cairo_restore(cr);
}

void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_set_source_rgb(cr, 1.0, 0.45, 0.65);
  cairo_set_line_width(cr, 8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
  double a = std::atan2(y1 - y0, x1 - x0);
  cairo_move_to(cr, x1 + 18 * std::cos(a), y1 + 18 * std::sin(a));
  cairo_line_to(cr, x1 + 16 * std::cos(a + 2.3), y1 + 16 * std::sin(a + 2.3));
  cairo_line_to(cr, x1 + 16 * std::cos(a - 2.3), y1 + 16 * std::sin(a - 2.3));
  cairo_close_path(cr);
  cairo_fill(cr);
}

// A fingertip tapping at (x, y): two ripples round a round pink tip with a white nail-shine.
void TapMark(cairo_t* cr, double x, double y) {
  cairo_set_line_width(cr, 6);
  for (double r : {46.0, 32.0}) {
    cairo_set_source_rgba(cr, 1.0, 0.45, 0.65, r > 40 ? 0.45 : 0.8);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_stroke(cr);
  }
  SetRgb(cr, Hex(0xFF73A6));
  Circle(cr, x, y, 20);
  cairo_fill_preserve(cr);
  SetRgb(cr, Hex(0xFFFFFF));
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  Ellipse(cr, x - 6, y - 7, 6, 4);
  cairo_fill(cr);
}

void Tutorial(const fs::path& out, const Built& b, int page) {
  const int W = 640, H = 480;
  SurfacePtr s = NewSurface(W, H);
  cairo_t* cr = cairo_create(s.get());
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.93, 0.96);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.93, 0.9, 1.0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  Outfit o;
  o.items = {{'A', 0}, {'B', 0}, {'C', 1}, {'E', 0}, {'F', 1}, {'H', 0}, {'J', 0}, {'L', 1}, {'M', 1}};
  for (int& h : o.hairColor) h = 3;  // fringe and long hair in one brown
  auto doll = [&](const Outfit& of, double x) { PasteOutfit(cr, b, of, x, 10, 0.48, false); };
  auto button = [&](char letter, int i, double x, double y, double size) {
    SurfacePtr img = ReadPicture(out / paths::ButtonImage(letter, i));
    if (!img || cairo_surface_status(img.get()) != CAIRO_STATUS_SUCCESS) return;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, size / kButtonPx, size / kButtonPx);
    cairo_set_source_surface(cr, img.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  };
  switch (page) {
    case 1:
      doll(o, 20);
      for (int c = 0; c < 4; ++c) IconAt(cr, c * 3, Mix(CategoryHue(c * 3), Rgb{1, 1, 1}, 0.35), 330 + c * 76, 70, 70, false);
      Arrow(cr, 330, 130, 600, 130);
      for (int k = 0; k < 6; ++k) button('H', k, 320 + (k % 3) * 96, 180 + (k / 3) * 96, 90);
      Arrow(cr, 615, 200, 615, 390);
      break;
    case 2:
      doll(o, 20);
      for (int k = 0; k < 4; ++k) button('B', k * 7 + 2, 330 + (k % 2) * 140, 90 + (k / 2) * 150, 130);
      break;
    case 3: {
      Outfit o2 = o;
      o2.skin = 8;
      o2.hairColor[0] = o2.hairColor[1] = 11;
      doll(o, -10);
      doll(o2, 190);
      for (int k = 0; k < 6; ++k) button('Y', k * 2, 420 + (k % 2) * 100, 60 + (k / 2) * 100, 90);
      break;
    }
    case 4: {
      // A tap on an item's button puts it on: the doll already wears the tapped top, and the
      // button shows a fingertip with its ripples (no arrow: dragging in the grid scrolls it).
      Outfit worn = o;
      worn.items['H'] = 4;
      doll(worn, 40);
      button('H', 4, 400, 130, 170);
      TapMark(cr, 500, 230);
      for (auto [x, y, r] : {std::tuple{300.0, 150.0, 16.0}, {335.0, 205.0, 10.0}, {290.0, 250.0, 12.0}}) {
        SetRgb(cr, Hex(0xFFD34E));
        Star(cr, x, y, r, r * 0.45, 4);
        cairo_fill(cr);
      }
      break;
    }
    case 5:
      // A held item goes down to the trash area, which takes the tab row's place at the bottom
      // of the screen while something is held (not the round trash button beside the doll).
      doll(o, 20);
      SetRgb(cr, Hex(0xF3DDE9));
      RoundRect(cr, 330, 372, 620, 460, 30);
      cairo_fill(cr);
      IconAt(cr, 39, Hex(0xB65A68), 475, 416, 96);
      button('J', 4, 415, 110, 120);
      Arrow(cr, 475, 245, 475, 345);
      break;
    case 6: {
      doll(o, 20);
      IconAt(cr, 34, Hex(0xA78BEA), 420, 120, 110);
      IconAt(cr, 33, Hex(0x8FB8F0), 540, 120, 110);
      IconAt(cr, 32, Hex(0x8FB8F0), 540, 250, 110);
      break;
    }
    case 7:
      doll(o, 20);
      IconAt(cr, 35, Hex(0xFFA86E), 420, 180, 120);
      IconAt(cr, 36, Hex(0xFFA86E), 560, 180, 120);
      break;
    case 8: {
      Outfit o2 = o;
      o2.items['S'] = 1;
      o2.items['U'] = 3;
      o2.items['T'] = 0;
      doll(o2, 20);
      for (int k = 0; k < 4; ++k) button("SUTW"[k], k * 2 + 1, 360 + (k % 2) * 130, 90 + (k / 2) * 150, 120);
      break;
    }
    case 9: {
      Outfit o2 = o;
      o2.items['V'] = 0;
      doll(o2, 20);
      cairo_select_font_face(cr, "Noto Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
      cairo_set_font_size(cr, 34);
      cairo_set_source_rgb(cr, 0.35, 0.2, 0.3);
      cairo_move_to(cr, 20 + (300 + 150 - 20) * 0.48, 10 + (500 - 318) * 0.48 + 12);
      cairo_show_text(cr, "Hi!");
      IconAt(cr, 21, Hex(0x8FD0F5), 500, 300, 140);
      break;
    }
    case 10: {
      // The save window as the game shows it: page arrows round the page number and the close
      // button on top, one row of three slots (the middle one chosen), save, load and delete below.
      auto paste = [&](const SurfacePtr& art, double cx, double cy, double w) {
        const double sw = cairo_image_surface_get_width(art.get()), sh = cairo_image_surface_get_height(art.get());
        const double k = w / sw;
        cairo_save(cr);
        cairo_translate(cr, cx - sw * k / 2, cy - sh * k / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, art.get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
      };
      auto digit = [&](const std::string& text, double x, double y, double size, bool centred) {
        cairo_select_font_face(cr, "Noto Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, size);
        cairo_text_extents_t te;
        cairo_text_extents(cr, text.c_str(), &te);
        cairo_move_to(cr, centred ? x - te.width / 2 - te.x_bearing : x, y);
        SetRgb(cr, Hex(0x8A3A66));
        cairo_show_text(cr, text.c_str());
      };
      paste(RoundButton(96, kAccent, 55), 160, 62, 72);
      paste(Panel(420, 80, Hex(0xFFFFFF), Hex(0xE8C8DA), 30), 320, 62, 190);
      digit("1", 250, 73, 30, false);
      paste(RoundButton(96, kAccent, 56), 480, 62, 72);
      paste(RoundButton(96, Hex(0xE8707A), 38), 590, 62, 72);
      for (int k = 0; k < 3; ++k) {
        Outfit o2 = o;
        if (k == 1) {
          o2.items['H'] = 7;
          o2.items['J'] = 10;
        } else {
          o2.items['H'] = k * 9 + 3;
          o2.items['E'] = k * 5;
        }
        const double cx = 115 + k * 205;
        paste(k == 1 ? Panel(200, 260, Hex(0xFFF3D6), Hex(0xFF9EC4), 24) : Panel(200, 260, Hex(0xFFFFFF), Hex(0xF3C3DA), 24),
              cx, 218, 160);
        PasteOutfit(cr, b, o2, cx - 57, 136, 0.19, false);
        digit(std::to_string(k + 1), cx, 148, 24, true);
      }
      paste(LabelButton(220, 96, Hex(0x6CCB8E), "", 80), 160, 402, 180);
      paste(LabelButton(220, 96, Hex(0x8FB8F0), "", 81), 360, 402, 180);
      paste(RoundButton(96, Hex(0xE8707A), 39), 540, 402, 80);
      break;
    }
    default:
      doll(o, 20);
      IconAt(cr, 42, Hex(0x8FD0F5), 420, 200, 140);
      IconAt(cr, 43, Hex(0xA78BEA), 570, 200, 120);
      break;
  }
  cairo_destroy(cr);
  WritePicture(s.get(), out / "Tutorial" / ("T" + std::to_string(page)));
}

// The ribbon under the game's name, centred at (0, kTitleRibbonY) of the title art, with its
// notched tails tucked behind it. The menu writes the subtitle on its face.
constexpr double kTitleRibbonY = -62, kTitleRibbonHalfW = 190, kTitleRibbonHalfH = 28;
void TitleRibbon(cairo_t* cr) {
  const Rgb face = Hex(0x5B86D6), tail = Hex(0x4A70BC);
  const double y = kTitleRibbonY, w = kTitleRibbonHalfW, h = kTitleRibbonHalfH;
  for (int side : {-1, 1}) {
    const double x0 = side * (w - 24), x1 = side * (w + 34);
    DrawUnion(cr, {PolyShape({{x0, y + h - 12}, {x1, y + h - 12}, {x1 - side * 16, y - 8}, {x1, y - h - 4},
                              {x0, y - h - 4}})},
              PaintOf(tail));
  }
  Paint p = PaintOf(face);
  p.line = Hex(0xFFFFFF);
  p.lineWidth = 4;
  DrawUnion(cr, {RoundRectShape(-w, y - h, w, y + h, h)}, p, nullptr,
            [=](cairo_t* k) { Ellipse(k, 0, y + h * 0.45, w * 0.8, h * 0.3); });
}

void Title(const fs::path& out, const Texts::Title& t, const Built& b) {
  Layer l = NewLayer({-300, -200, 300, 200});
  Ctx c(l);
  // Soft cloud plate with stars, the name, and under it a blank ribbon for the menu's subtitle
  // label: the art is shared by every language of its group, so it carries no words but the name.
  DrawUnion(c, {EllipseShape(-120, 20, 170, 120), EllipseShape(120, 20, 170, 120), EllipseShape(0, 50, 200, 130), RoundRectShape(-270, -110, 270, 40, 60)},
            PaintOf(Hex(0xFFF4FA)));
  // A sprinkle of stars along the cloud's top, above the name (never half hidden behind it).
  for (int k = 0; k < 7; ++k) {
    const double x = -225 + 75 * k + 30 * (Hash01(7, k, 1) - 0.5);
    const double y = 128 + 44 * Hash01(7, k, 2) - 18 * std::abs(x) / 225;
    DrawUnion(c, {[=](cairo_t* q) { Star(q, x, y, 14, 6, 5); }}, PaintOf(ClothesColor(k * 3)));
  }
  bool cjk = t.font.find("CJK") != std::string::npos;
  double size = cjk ? 96 : (t.font.find("Thai") != std::string::npos ? 92 : 108);
  if (t.name.size() > 16 && !cjk) size = 90;
  // The name stays inside the cloud, its outline included.
  size = FitTextSize(c, t.name, t.font.c_str(), size, 500);
  CenteredText(c, t.name, t.font.c_str(), size, 0, 40, Hex(0xFF7FB0), Hex(0xFFFFFF), 10);
  CenteredText(c, t.name, t.font.c_str(), size, 0, 40, Hex(0xFF7FB0), Hex(0x8A2E5A), 3);
  TitleRibbon(c);
  (void)b;
  WritePicture(l.surface.get(), out / "UI" / "Title" / ("Title" + t.group));
}

}  // namespace

void AddTutorialJobs(const fs::path& out, const Built& b, Jobs& jobs) {
  for (int p = 1; p <= 11; ++p) jobs.Add([&out, &b, p] { Tutorial(out, b, p); });
}

void AddTitleJobs(const fs::path& out, const Texts& texts, const Built& b, Jobs& jobs) {
  for (auto& t : texts.titles) jobs.Add([&out, &t, &b] { Title(out, t, b); });
}

}  // namespace ld::gen
