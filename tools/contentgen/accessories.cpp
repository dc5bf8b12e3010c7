// Accessories: necklaces (N), earrings (O), bags (P), hairbands (Q) and glasses (R).
#include <cmath>
#include <functional>

#include "tools/contentgen/doll.h"
#include "tools/contentgen/folds.h"
#include "tools/contentgen/item.h"

namespace ld::gen {

namespace {

const Rgb kGold = Hex(0xF2C64E);
const Rgb kSilver = Hex(0xD8DCE8);

// A short light line across a shape (the twist of a horn).
void InnerLineSegment(cairo_t* cr, double x0, double y0, double x1, double y1) {
  StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, x0, y0); cairo_line_to(k, x1, y1); }, Hex(0xD8A030), 2);
}

Shape Charm(int kind, double x, double y, double r) {
  return [=](cairo_t* cr) {
    switch (kind % 4) {
      case 0: Heart(cr, x, y, r); break;
      case 1: Star(cr, x, y, r * 1.25, r * 0.55, 5); break;
      case 2: Circle(cr, x, y, r * 0.9); break;
      default: Flower(cr, x, y, r * 1.6, 5); break;
    }
  };
}

void DrawNecklace(cairo_t* cr, int shape, Rgb c) {
  Rgb metal = (shape % 2) ? kSilver : kGold;
  auto chain = [&](double drop) {
    StrokeLine(cr, [&](cairo_t* k) {
      cairo_move_to(k, -24, 80);
      cairo_curve_to(k, -24, 80 - drop, 24, 80 - drop, 24, 80);
    }, LineOf(metal), 5);
    StrokeLine(cr, [&](cairo_t* k) {
      cairo_move_to(k, -24, 80);
      cairo_curve_to(k, -24, 80 - drop, 24, 80 - drop, 24, 80);
    }, metal, 2.6);
  };
  switch (shape) {
    case 0:
    case 3:
      chain(44);
      DrawUnion(cr, {Charm(shape == 0 ? 0 : 1, 0, 40, 11)}, PaintOf(c));
      break;
    case 1:  // pearls
      for (int k = 0; k <= 12; ++k) {
        double t = k / 12.0;
        double x = -26 + 52 * t, y = 80 - 40 * 4 * t * (1 - t) * 0.9;
        DrawUnion(cr, {CircleShape(x, y, 5.5)}, PaintOf(Mix(c, Rgb{1, 1, 1}, 0.7)));
      }
      break;
    case 2: {  // choker with a charm
      DrawUnion(cr, {RoundRectShape(-23, 86, 23, 98, 5)}, PaintOf(c));
      DrawUnion(cr, {Charm(2, 0, 80, 7)}, PaintOf(metal));
      break;
    }
    case 4:  // beads
      for (int k = 0; k <= 10; ++k) {
        double t = k / 10.0;
        double x = -28 + 56 * t, y = 80 - 34 * 4 * t * (1 - t);
        DrawUnion(cr, {CircleShape(x, y, 6.5)}, PaintOf(ClothesColor(k * 3 + static_cast<int>(c.r * 10))));
      }
      break;
    default: {  // ribbon bow choker
      DrawUnion(cr, {RoundRectShape(-23, 86, 23, 96, 4)}, PaintOf(c));
      DrawUnion(cr, {[](cairo_t* k) {
                      cairo_new_sub_path(k);
                      cairo_move_to(k, 0, 84);
                      cairo_curve_to(k, -26, 104, -30, 64, 0, 84);
                      cairo_curve_to(k, 30, 64, 26, 104, 0, 84);
                      cairo_close_path(k);
                      Circle(k, 0, 84, 6);
                    }},
                PaintOf(c));
      break;
    }
  }
}

void DrawEarrings(cairo_t* cr, int shape, Rgb c) {
  const auto& l = L();
  for (int side : {-1, 1}) {
    double x = side * (l.earX + 3), y = l.earY - 24;
    switch (shape) {
      case 0: DrawUnion(cr, {CircleShape(x, y, 7)}, PaintOf(c)); break;
      case 1:
        StrokeLine(cr, [&](cairo_t* k) { cairo_arc(k, x, y - 14, 14, 0, 2 * M_PI); }, LineOf(kGold), 6);
        StrokeLine(cr, [&](cairo_t* k) { cairo_arc(k, x, y - 14, 14, 0, 2 * M_PI); }, kGold, 3);
        break;
      case 2:
        DrawUnion(cr, {CircleShape(x, y, 4), [=](cairo_t* k) {
                         cairo_new_sub_path(k);
                         cairo_move_to(k, x, y - 6);
                         cairo_curve_to(k, x - 12, y - 22, x - 8, y - 34, x, y - 34);
                         cairo_curve_to(k, x + 8, y - 34, x + 12, y - 22, x, y - 6);
                         cairo_close_path(k);
                       }},
                  PaintOf(c));
        break;
      case 3: DrawUnion(cr, {Charm(1, x, y - 8, 10)}, PaintOf(c)); break;
      case 4:
        StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, x, y); cairo_curve_to(k, x - 6, y - 10, x - 10, y - 16, x - 10, y - 22); cairo_move_to(k, x, y); cairo_line_to(k, x + 8, y - 22); }, Hex(0x5A8A3A), 2.6);
        DrawUnion(cr, {CircleShape(x - 10, y - 28, 8), CircleShape(x + 9, y - 28, 8)}, PaintOf(Hex(0xE8505B)));
        break;
      default: DrawUnion(cr, {Charm(0, x, y - 10, 10)}, PaintOf(c)); break;
    }
  }
}

void DrawBag(cairo_t* cr, int shape, Rgb c) {
  const auto& l = L();
  Paint p = PaintOf(c, shape == 4 ? Pattern::Dots : Pattern::Plain, Mix(c, Rgb{1, 1, 1}, 0.6));
  Rgb strap = Mix(c, LineOf(c), 0.35);
  auto strapLine = [&](double x0, double y0, double x1, double y1, double sag) {
    StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, x0, y0); cairo_curve_to(k, (x0 + x1) / 2, (y0 + y1) / 2 - sag, (x0 + x1) / 2, (y0 + y1) / 2 - sag, x1, y1); }, LineOf(strap), 9);
    StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, x0, y0); cairo_curve_to(k, (x0 + x1) / 2, (y0 + y1) / 2 - sag, (x0 + x1) / 2, (y0 + y1) / 2 - sag, x1, y1); }, strap, 4);
  };
  switch (shape) {
    case 0:  // cross-body satchel
      strapLine(-46, 72, 84, -90, 0);
      DrawUnion(cr, {RoundRectShape(64, -150, 136, -86, 14)}, p, [](cairo_t* k) { cairo_rectangle(k, 64, -150, 80, 18); });
      DrawUnion(cr, {RoundRectShape(64, -112, 136, -86, 12)}, PaintOf(Mix(c, LineOf(c), 0.18)));
      DrawUnion(cr, {CircleShape(100, -112, 5)}, PaintOf(kGold));
      break;
    case 1: {  // handbag hanging from the right hand
      double hx = l.hand.x + 2, hy = l.hand.y;
      StrokeLine(cr, [&](cairo_t* k) { cairo_arc(k, hx, hy - 22, 20, M_PI * 0.05, M_PI * 0.95); }, LineOf(strap), 8);
      StrokeLine(cr, [&](cairo_t* k) { cairo_arc(k, hx, hy - 22, 20, M_PI * 0.05, M_PI * 0.95); }, strap, 4);
      DrawUnion(cr, {RoundRectShape(hx - 36, hy - 86, hx + 36, hy - 26, 14)}, p, [](cairo_t* k) { cairo_rectangle(k, -400, -400, 800, 200); });
      break;
    }
    case 2:  // round pochette on the left hip
      strapLine(46, 72, -74, -100, 0);
      DrawUnion(cr, {CircleShape(-86, -120, 30)}, p);
      DrawUnion(cr, {Charm(0, -86, -120, 10)}, PaintOf(Mix(c, Rgb{1, 1, 1}, 0.55)));
      break;
    case 3: {  // heart bag in the right hand
      double hx = l.hand.x, hy = l.hand.y - 48;
      StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, hx - 2, hy + 26); cairo_line_to(k, hx, l.hand.y); }, strap, 4);
      DrawUnion(cr, {Charm(0, hx, hy, 30)}, p);
      break;
    }
    case 4: {  // backpack straps and the pack peeking out on both sides
      for (int side : {-1, 1}) {
        DrawUnion(cr, {RoundRectShape(side > 0 ? 66 : -86, -40, side > 0 ? 86 : -66, 40, 8)}, p);
        strapLine(side * 34, 78, side * 48, -30, 6);
      }
      break;
    }
    default: {  // star purse on a long strap
      strapLine(-40, 74, 96, -120, 0);
      DrawUnion(cr, {Charm(1, 104, -140, 32)}, p);
      break;
    }
  }
}

// A hairband: a band of some width over the crown and what sits on it.
enum class BandTop { None, SideBow, TopBow, CatEars, BunnyEars, BearEars, Horns, Unicorn, Antennae, Tiara, Crown,
                     Heart, Stars, Flower, FlowerCrown, Halo, Pompoms, MouseEars, Sprout, Knot };

struct BandSpec {
  double width;  // half width of the band (0: no band)
  BandTop top;
};

void DrawHairband(cairo_t* cr, const BandSpec& b, Rgb c) {
  // The band follows the crown of the hair.
  const double cy = 250, rx = 166, ry = 156;
  const Paint p = PaintOf(c);
  const Rgb light = Mix(c, Rgb{1, 1, 1}, 0.5);
  auto crown = [&](double a, double out) { return Pt{(rx + out) * std::cos(a), cy + (ry + out) * std::sin(a)}; };
  auto ears = [&](const std::function<void(cairo_t*, int)>& one, const Paint& pp) {
    for (int side : {-1, 1}) DrawUnion(cr, {[=](cairo_t* k) { one(k, side); }}, pp);
  };
  // Behind the band: ears and horns stand up from it.
  switch (b.top) {
    case BandTop::CatEars:
      ears([](cairo_t* k, int sd) { cairo_new_sub_path(k); cairo_move_to(k, sd * 60.0, 386); cairo_line_to(k, sd * 118.0, 470); cairo_line_to(k, sd * 136.0, 350); cairo_close_path(k); }, p);
      ears([](cairo_t* k, int sd) { cairo_new_sub_path(k); cairo_move_to(k, sd * 82.0, 386); cairo_line_to(k, sd * 116.0, 440); cairo_line_to(k, sd * 124.0, 366); cairo_close_path(k); }, PaintOf(Hex(0xFFB0C8)));
      break;
    case BandTop::BunnyEars:
      for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, side * 56, 430);
        cairo_rotate(cr, -side * 0.18);
        DrawUnion(cr, {EllipseShape(0, 40, 24, 70)}, p);
        DrawUnion(cr, {EllipseShape(0, 40, 11, 50)}, PaintOf(Hex(0xFFC0D4)));
        cairo_restore(cr);
      }
      break;
    case BandTop::BearEars:
      ears([](cairo_t* k, int sd) { Circle(k, sd * 104.0, 396, 32); }, p);
      ears([](cairo_t* k, int sd) { Circle(k, sd * 104.0, 396, 16); }, PaintOf(light));
      break;
    case BandTop::MouseEars: ears([](cairo_t* k, int sd) { Circle(k, sd * 118.0, 420, 48); }, PaintOf(Hex(0x3E3A44))); break;
    case BandTop::Horns:
      ears([](cairo_t* k, int sd) { cairo_new_sub_path(k); cairo_move_to(k, sd * 70.0, 392); cairo_curve_to(k, sd * 80.0, 430, sd * 104.0, 450, sd * 112.0, 462); cairo_curve_to(k, sd * 114.0, 430, sd * 104.0, 396, sd * 96.0, 380); cairo_close_path(k); }, PaintOf(Hex(0xE8505B)));
      break;
    case BandTop::Unicorn:
      DrawUnion(cr, {PolyShape({{-18, 400}, {18, 400}, {0, 492}})}, PaintOf(Hex(0xF2C64E)));
      for (int q = 0; q < 3; ++q) InnerLineSegment(cr, -14 + q * 4, 414 + q * 22, 12 - q * 3, 424 + q * 22);
      ears([](cairo_t* k, int sd) { cairo_new_sub_path(k); cairo_move_to(k, sd * 40.0, 396); cairo_line_to(k, sd * 70.0, 440); cairo_line_to(k, sd * 80.0, 392); cairo_close_path(k); }, PaintOf(Hex(0xFFFFFF)));
      break;
    case BandTop::Antennae:
      for (int side : {-1, 1}) {
        StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, side * 40, 396); cairo_curve_to(k, side * 44, 440, side * 70, 460, side * 80, 470); }, LineOf(c), 5);
        DrawUnion(cr, {CircleShape(side * 82, 472, 13)}, PaintOf(Hex(0xFFE27A)));
      }
      break;
    case BandTop::Sprout:
      StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, 0, 400); cairo_curve_to(k, 0, 420, 4, 436, 0, 450); }, Hex(0x5A8A3A), 5);
      DrawUnion(cr, {[](cairo_t* k) { Ellipse(k, -22, 458, 24, 12); }, [](cairo_t* k) { Ellipse(k, 22, 462, 24, 12); }}, PaintOf(Hex(0x8AD06A)));
      break;
    case BandTop::Halo:
      StrokeLine(cr, [&](cairo_t* k) { Ellipse(k, 0, 470, 90, 20); }, LineOf(kGold), 11);
      StrokeLine(cr, [&](cairo_t* k) { Ellipse(k, 0, 470, 90, 20); }, kGold, 6);
      break;
    default: break;
  }
  if (b.width > 0) {
    DrawUnion(cr, {[=](cairo_t* k) {
                    cairo_new_sub_path(k);
                    for (int q = 0; q <= 24; ++q) {
                      const double a = 0.32 + (M_PI - 0.64) * q / 24;
                      cairo_line_to(k, (rx + b.width) * std::cos(a), cy + (ry + b.width) * std::sin(a));
                    }
                    for (int q = 24; q >= 0; --q) {
                      const double a = 0.32 + (M_PI - 0.64) * q / 24;
                      cairo_line_to(k, (rx - b.width) * std::cos(a), cy + (ry - b.width) * std::sin(a));
                    }
                    cairo_close_path(k);
                  }},
              p);
    if (b.width >= 10) {
      // A soft fold along a wide band.
      cairo_save(cr);
      cairo_new_path(cr);
      cairo_arc(cr, 0, cy, rx, 0.5, M_PI - 0.5);
      SetRgb(cr, InnerLineOf(c));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  }
  // On top of the band.
  switch (b.top) {
    case BandTop::SideBow: DrawUnion(cr, {BowShape(112, 368, 46, 32, 30)}, p); break;
    case BandTop::TopBow: DrawUnion(cr, {BowShape(0, 410, 62, 40, 0)}, PaintOf(light)); break;
    case BandTop::Tiara:
      DrawUnion(cr, {PolyShape({{-60, 392}, {-40, 432}, {-20, 410}, {0, 454}, {20, 410}, {40, 432}, {60, 392}, {0, 402}})}, PaintOf(kGold));
      DrawUnion(cr, {Charm(0, 0, 428, 9)}, p);
      break;
    case BandTop::Crown:
      DrawUnion(cr, {PolyShape({{-50, 396}, {-56, 470}, {-26, 440}, {0, 480}, {26, 440}, {56, 470}, {50, 396}})}, PaintOf(kGold));
      DrawUnion(cr, {CircleShape(0, 420, 8), CircleShape(-32, 416, 6), CircleShape(32, 416, 6)}, PaintOf(Hex(0xE8505B)));
      break;
    case BandTop::Heart: DrawUnion(cr, {Charm(0, 70, 392, 22)}, PaintOf(Mix(c, LineOf(c), 0.1))); break;
    case BandTop::Stars:
      for (int q = 0; q < 3; ++q) {
        Pt at = crown(0.9 + q * 0.66, 6);
        DrawUnion(cr, {[=](cairo_t* k) { Star(k, at.x, at.y, 22, 10, 5); }}, PaintOf(Hex(0xFFE27A)));
      }
      break;
    case BandTop::Flower:
      DrawUnion(cr, {[](cairo_t* k) { Flower(k, -100, 380, 42, 5); }}, PaintOf(light));
      DrawUnion(cr, {CircleShape(-100, 380, 9)}, PaintOf(Hex(0xFFE27A)));
      break;
    case BandTop::FlowerCrown:
      for (int q = 0; q < 9; ++q) {
        const double a = 0.35 + (M_PI - 0.7) * q / 8;
        Pt at = crown(a, 0);
        const Rgb pc = (q % 2) ? c : light;
        DrawUnion(cr, {[=](cairo_t* k) { Flower(k, at.x, at.y, 30, 5); }}, PaintOf(pc));
        SetRgb(cr, Hex(0xFFE27A));
        Circle(cr, at.x, at.y, 5);
        cairo_fill(cr);
      }
      break;
    case BandTop::Pompoms:
      for (int side : {-1, 1}) {
        Pt at = crown(M_PI / 2 - side * 0.75, 4);
        DrawUnion(cr, {CircleShape(at.x, at.y, 26)}, PaintOf(light));
      }
      break;
    case BandTop::Knot:
      DrawUnion(cr, {[](cairo_t* k) { SmoothClosed(k, {{96, 360}, {150, 410}, {176, 390}, {128, 344}}); },
                     [](cairo_t* k) { SmoothClosed(k, {{110, 356}, {170, 330}, {168, 302}, {112, 334}}); }, CircleShape(112, 352, 14)},
                p);
      break;
    default: break;
  }
}

BandSpec BandOf(int i) {
  using T = BandTop;
  const BandSpec kRows[] = {
      {7, T::SideBow},  {6, T::CatEars},   {6, T::BunnyEars}, {0, T::FlowerCrown}, {5, T::Tiara},    {9, T::Heart},
      {5, T::None},     {12, T::None},     {7, T::TopBow},    {6, T::BearEars},    {5, T::Horns},    {5, T::Unicorn},
      {4, T::Antennae}, {6, T::Crown},     {8, T::Stars},     {6, T::Flower},      {0, T::Halo},     {7, T::Pompoms},
      {6, T::MouseEars}, {5, T::Sprout},   {12, T::Knot},     {11, T::Flower},        {12, T::SideBow}, {4, T::TopBow},
      {7, T::SideBow},  {6, T::CatEars},   {6, T::BunnyEars}, {0, T::FlowerCrown}, {5, T::Tiara},    {9, T::Heart},
      {6, T::BearEars}, {5, T::Horns},     {5, T::Unicorn},   {6, T::Crown},       {8, T::Stars},    {7, T::Pompoms}};
  return kRows[i % 36];
}

// A pair of glasses: the shape and size of its lenses, tinted or clear, and how the frame sits.
enum class Lens { Circle, Rect, Heart, Star, CatEye, Oval, Aviator, Hexagon, Octagon, Flower, Cloud, HalfMoon, Diamond };
enum class Frame { Full, Browline, Goggles, Monocle };

struct GlassesSpec {
  Lens lens;
  double w, h;  // half width and half height of a lens
  bool tinted = false;
  Frame frame = Frame::Full;
};

void LensPath(cairo_t* k, const GlassesSpec& g, double cx, double y, int side) {
  const double w = g.w, h = g.h;
  auto polygon = [&](int n, double rot) {
    cairo_new_sub_path(k);
    for (int q = 0; q < n; ++q) {
      const double a = rot + q * 2 * M_PI / n;
      cairo_line_to(k, cx + w * std::cos(a), y + h * std::sin(a));
    }
    cairo_close_path(k);
  };
  switch (g.lens) {
    case Lens::Circle: Ellipse(k, cx, y, w, h); break;
    case Lens::Rect: RoundRect(k, cx - w, y - h, cx + w, y + h, std::min(w, h) * 0.3); break;
    case Lens::Heart: Heart(k, cx, y + 4, w); break;
    case Lens::Star: Star(k, cx, y, w * 1.2, w * 0.62, 5); break;
    case Lens::CatEye:
      SmoothClosed(k, {{cx - side * w, y + h * 0.45}, {cx - side * w * 0.25, y + h * 0.85}, {cx + side * w * 0.9, y + h * 1.05},
                       {cx + side * w, y}, {cx + side * w * 0.25, y - h}, {cx - side * w * 0.75, y - h * 0.8}});
      break;
    case Lens::Oval: Ellipse(k, cx, y, w, h); break;
    case Lens::Aviator:
      SmoothClosed(k, {{cx - side * w, y + h * 0.8}, {cx + side * w, y + h * 0.8}, {cx + side * w * 0.9, y - h * 0.3}, {cx + side * w * 0.1, y - h}, {cx - side * w * 0.8, y - h * 0.2}});
      break;
    case Lens::Hexagon: polygon(6, 0); break;
    case Lens::Octagon: polygon(8, M_PI / 8); break;
    case Lens::Flower: Flower(k, cx, y, w, 6); break;
    case Lens::Cloud:
      for (int q = -1; q <= 1; ++q) Circle(k, cx + q * w * 0.55, y + (q == 0 ? h * 0.3 : 0), w * 0.55);
      Ellipse(k, cx, y - h * 0.25, w * 0.9, h * 0.55);
      break;
    case Lens::HalfMoon:
      cairo_new_sub_path(k);
      cairo_move_to(k, cx - w, y + h * 0.4);
      cairo_line_to(k, cx + w, y + h * 0.4);
      cairo_curve_to(k, cx + w, y - h * 1.2, cx - w, y - h * 1.2, cx - w, y + h * 0.4);
      cairo_close_path(k);
      break;
    case Lens::Diamond: polygon(4, M_PI / 2); break;
  }
}

void DrawGlasses(cairo_t* cr, const GlassesSpec& g, Rgb c) {
  const auto& l = L();
  const double y = l.eyeY;
  const Rgb frame = c;
  Rgb lens{0.8, 0.9, 1.0};
  const double lensA = g.tinted ? 0.75 : 0.22;
  if (g.tinted) lens = Mix(c, Hex(0x2A2030), 0.55);
  auto ring = [&](const std::function<void(cairo_t*)>& path, double outer, double inner) {
    cairo_new_path(cr);
    path(cr);
    SetRgb(cr, lens, lensA);
    cairo_fill_preserve(cr);
    SetRgb(cr, LineOf(frame));
    cairo_set_line_width(cr, outer);
    cairo_stroke_preserve(cr);
    SetRgb(cr, frame);
    cairo_set_line_width(cr, inner);
    cairo_stroke(cr);
  };
  auto bar = [&](const std::function<void(cairo_t*)>& path, double w) {
    StrokeLine(cr, path, LineOf(frame), w + 4.5);
    StrokeLine(cr, path, frame, w);
  };
  if (g.frame == Frame::Goggles) {
    // One wide visor across both eyes and a strap to the ears.
    bar([&](cairo_t* k) { cairo_move_to(k, -150, y + 4); cairo_line_to(k, 150, y + 4); }, 8);
    ring([&](cairo_t* k) {
      SmoothClosed(k, {{-l.eyeX - g.w, y + g.h}, {0, y + g.h * 0.7}, {l.eyeX + g.w, y + g.h}, {l.eyeX + g.w + 6, y - g.h * 0.6}, {l.eyeX, y - g.h}, {0, y - g.h * 0.55}, {-l.eyeX, y - g.h}, {-l.eyeX - g.w - 6, y - g.h * 0.6}});
    }, 11, 6);
  } else {
    for (int side : {-1, 1}) {
      if (g.frame == Frame::Monocle && side < 0) continue;
      const double cx = side * l.eyeX;
      ring([&](cairo_t* k) { LensPath(k, g, cx, y, side); }, g.frame == Frame::Browline ? 6 : 10, g.frame == Frame::Browline ? 2.5 : 5);
      if (g.frame == Frame::Browline)
        bar([&](cairo_t* k) { cairo_move_to(k, cx - g.w, y + g.h - 2); cairo_curve_to(k, cx - g.w * 0.3, y + g.h + 6, cx + g.w * 0.3, y + g.h + 6, cx + g.w, y + g.h - 2); }, 7);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
      cairo_new_path(cr);
      cairo_arc(cr, cx - g.w * 0.4, y + g.h * 0.35, std::min(g.w, g.h) * 0.3, M_PI * 0.55, M_PI * 0.95);
      cairo_set_line_width(cr, 3.5);
      cairo_stroke(cr);
      // Temple pieces towards the ears.
      bar([&](cairo_t* k) { cairo_move_to(k, side * (l.eyeX + g.w + 2), y + 6); cairo_line_to(k, side * 146, y + 10); }, 3.5);
    }
    if (g.frame == Frame::Monocle) {
      // A fine chain down from the lens.
      StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, l.eyeX + 4, y - g.h); cairo_curve_to(k, l.eyeX + 10, y - g.h - 30, l.eyeX + 40, y - g.h - 20, l.eyeX + 56, y - g.h - 10); }, kGold, 2.4);
    } else {
      const double bx = std::max(8.0, l.eyeX - g.w + 2);
      bar([&](cairo_t* k) { cairo_move_to(k, -bx, y + 6); cairo_curve_to(k, -bx * 0.4, y + 14, bx * 0.4, y + 14, bx, y + 6); }, 3.5);
    }
  }
}

GlassesSpec GlassesOf(int i) {
  using G = Lens;
  const GlassesSpec kRows[] = {
      {G::Circle, 36, 36},         {G::Rect, 40, 30},          {G::Heart, 36, 36},         {G::Star, 38, 38, true},
      {G::CatEye, 40, 30},         {G::Oval, 42, 30, true},    {G::Circle, 27, 27},        {G::Rect, 46, 36},
      {G::Aviator, 40, 32, true},  {G::Hexagon, 38, 34},       {G::Octagon, 36, 34},       {G::Flower, 40, 40},
      {G::Heart, 28, 28, true},    {G::Star, 30, 30},          {G::Oval, 46, 20, true},    {G::CatEye, 46, 34, true},
      {G::Rect, 40, 28, false, Frame::Browline}, {G::Oval, 34, 30, true, Frame::Goggles}, {G::Circle, 44, 44},
      {G::Rect, 38, 20},           {G::Circle, 32, 32, false, Frame::Monocle}, {G::Diamond, 42, 40}, {G::Cloud, 40, 30},
      {G::HalfMoon, 40, 34, true}, {G::Circle, 36, 36, true},  {G::Rect, 40, 30, true},    {G::Heart, 36, 36},
      {G::Star, 38, 38},           {G::CatEye, 40, 30},        {G::Oval, 42, 30},          {G::Circle, 27, 27, true},
      {G::Rect, 46, 36},           {G::Aviator, 40, 32},       {G::Hexagon, 38, 34, true}, {G::Octagon, 36, 34},
      {G::Flower, 40, 40, true}};
  return kRows[i % 36];
}

}  // namespace

std::vector<ItemDef> AccessoryItems(char letter) {
  std::vector<ItemDef> items;
  for (int i = 0; i < 36; ++i) {
    ItemDef d;
    d.letter = letter;
    d.index = i;
    d.code = MakeCode(letter, i, false);
    int shape = i % 6;
    Rgb c = ClothesColor(i * 5 + (letter - 'N') * 3);
    switch (letter) {
      case 'N':
        d.box = {-90, 0, 90, 120};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawNecklace(cr, shape, c); };
        break;
      case 'O':
        d.box = {-200, 120, 200, 220};
        d.buttonClosesPair = true;
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawEarrings(cr, shape, c); };
        break;
      case 'P':
        d.box = {-220, -280, 220, 110};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawBag(cr, shape, c); };
        break;
      case 'Q':
        d.box = {-230, 250, 230, 530};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawHairband(cr, BandOf(i), c); };
        break;
      default: {
        const GlassesSpec g = GlassesOf(i);
        d.box = {-180, 140, 180, 280};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawGlasses(cr, g, c); };
        break;
      }
        break;
    }
    items.push_back(std::move(d));
  }
  return items;
}

}  // namespace ld::gen
