// Clothes: tops (H), trousers and shorts (I), skirts and dresses (J), coats (K: own-colour "O" and
// skin-toned "H" with a colour layer "C"), socks (L) and shoes (M). Everything is drawn against
// the doll's landmarks, so a piece worn at its catalogue position sits exactly on the body.
#include <cmath>

#include "tools/contentgen/doll.h"
#include "tools/contentgen/item.h"

namespace ld::gen {

namespace {

using Pts = std::vector<std::pair<double, double>>;

const Pattern kPatterns[] = {Pattern::Plain, Pattern::Stripes, Pattern::Dots,  Pattern::Plain,
                             Pattern::Stars, Pattern::Hearts,  Pattern::Checks, Pattern::Flowers,
                             Pattern::Hoops};

Rgb AccentFor(Rgb fill) {
  double lum = 0.3 * fill.r + 0.59 * fill.g + 0.11 * fill.b;
  return lum > 0.72 ? Mix(fill, LineOf(fill), 0.35) : Mix(fill, Rgb{1, 1, 1}, 0.6);
}

Paint GarmentPaint(int i, int seed, int patternStep) {
  Rgb fill = ClothesColor(i * 7 + seed);
  Pattern pat = kPatterns[static_cast<size_t>((i / patternStep + i) % 9)];
  return PaintOf(fill, pat, AccentFor(fill));
}

// The shadow tone of a garment: its right side and under the arms.
// The shadow the head casts on the collar and shoulders of a top.
Shape UnderHead() {
  return [](cairo_t* cr) { Ellipse(cr, 0, 86, 40, 18); };
}

// A garment's paint with shading that follows its form (edges away from the light, a lit rim).
Paint Formed(Paint p, double shade = 6) {
  p.formShade = shade;
  p.rim = 2.2;
  return p;
}

void Seam(cairo_t* cr, const std::function<void(cairo_t*)>& path, Rgb line) {
  StrokeLine(cr, path, line, 2.2);
}

// The round of the shoulder where a sleeve meets the body: without it the sleeve's square top
// end sticks out past the torso's edge and leaves a notch.
Shape ShoulderCap(int side, double extra) {
  const auto& l = L();
  Pt c = LimbAt(l.arm, 0, side);
  return CircleShape(c.x, c.y, LimbHalfWidth(l.arm, 0) + extra);
}

Pts CrewNeck() { return {{-36, 79}, {-24, 79}, {-15, 68}, {0, 64}, {15, 68}, {24, 79}, {36, 79}}; }
Pts VNeck() { return {{-36, 79}, {-24, 79}, {0, 44}, {24, 79}, {36, 79}}; }
Pts ScoopNeck() { return {{-40, 78}, {-30, 76}, {-20, 58}, {0, 52}, {20, 58}, {30, 76}, {40, 78}}; }
Pts StrapTop() { return {{-48, 70}, {-34, 82}, {-26, 82}, {-22, 54}, {0, 44}, {22, 54}, {26, 82}, {34, 82}, {48, 70}}; }

void Buttons(cairo_t* cr, double x, double yTop, double yBottom, int n, Rgb c) {
  for (int k = 0; k < n; ++k) {
    double y = yTop - (yTop - yBottom) * k / std::max(1, n - 1);
    SetRgb(cr, c);
    Circle(cr, x, y, 4.5);
    cairo_fill_preserve(cr);
    SetRgb(cr, LineOf(c));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
}

void Collar(cairo_t* cr, Rgb c, bool sailor) {
  for (int side : {-1, 1}) {
    Pts p = sailor ? Pts{{side * 14.0, 82}, {side * 62.0, 74}, {side * 58.0, 40}, {side * 6.0, 34}}
                   : Pts{{side * 6.0, 70}, {side * 22.0, 84}, {side * 40.0, 72}, {side * 22.0, 50}};
    DrawUnion(cr, {PolyShape(p)}, PaintOf(c));
  }
  if (sailor) {
    Paint bow = PaintOf(Hex(0xE8505B));
    DrawUnion(cr, {[](cairo_t* k) {
                    cairo_new_sub_path(k);
                    cairo_move_to(k, 0, 40);
                    cairo_line_to(k, -24, 52);
                    cairo_line_to(k, -22, 26);
                    cairo_close_path(k);
                    cairo_new_sub_path(k);
                    cairo_move_to(k, 0, 40);
                    cairo_line_to(k, 24, 52);
                    cairo_line_to(k, 22, 26);
                    cairo_close_path(k);
                    Circle(k, 0, 40, 7);
                  }},
              bow);
  }
}

// ---- H: tops --------------------------------------------------------------------------------
void DrawTop(cairo_t* cr, int shape, const Paint& p) {
  const auto& l = L();
  std::vector<Shape> s;
  double hem = shape == 8 ? -74 : -68;
  Pts neck = shape == 2 ? StrapTop() : (shape == 3 || shape == 8 ? ScoopNeck() : (shape == 6 ? VNeck() : CrewNeck()));
  s.push_back(TorsoPiece(80, hem, 5, shape == 8 ? 14 : 4, neck, 5));
  double sleeve = 0;
  switch (shape) {
    case 0: case 5: case 6: sleeve = 0.33; break;
    case 1: case 4: case 7: sleeve = 0.97; break;
    case 3: sleeve = 0.2; break;
    case 8: sleeve = 0.7; break;
    default: sleeve = 0;
  }
  for (int side : {-1, 1}) {
    if (sleeve > 0) {
      s.push_back(LimbShape(l.arm, 0, sleeve, side, 5, shape == 8 ? 8 : 3));
      s.push_back(ShoulderCap(side, 5));
    }
    if (shape == 3) s.push_back(EllipseShape(side * 70, 50, 30, 30));
  }
  DrawUnion(cr, s, Formed(p), UnderHead());
  Rgb line = p.line;
  if (shape == 4 || shape == 1 || shape == 7) {
    for (int side : {-1, 1}) Seam(cr, [&](cairo_t* k) { LimbCross(k, l.arm, 0.88, side, 5); }, line);
  }
  if (shape == 4 || shape == 7) {
    DrawUnion(cr, {RoundRectShape(-TorsoHalf(hem) - 6, hem - 4, TorsoHalf(hem) + 6, hem + 10, 5)}, PaintOf(Mix(p.fill, LineOf(p.fill), 0.2)));
  }
  if (shape == 5) Collar(cr, Hex(0xFFFFFF), true);
  if (shape == 6) {
    Collar(cr, Mix(p.fill, Rgb{1, 1, 1}, 0.6), false);
    Buttons(cr, 0, 34, 0, 3, Hex(0xFFFFFF));
  }
  if (shape == 7) {
    // Hood behind the neck and a front pocket.
    DrawUnion(cr, {RoundRectShape(-30, -40, 30, -8, 10)}, PaintOf(Mix(p.fill, LineOf(p.fill), 0.12)));
    for (int side : {-1, 1}) Seam(cr, [&](cairo_t* k) { cairo_move_to(k, side * 8, 62); cairo_line_to(k, side * 10, 30); }, Hex(0xFFFFFF));
  }
  if (shape == 8) {
    Seam(cr, [&](cairo_t* k) { cairo_move_to(k, -TorsoHalf(-40) - 6, -44); cairo_curve_to(k, -20, -50, 20, -50, TorsoHalf(-40) + 6, -44); }, line);
  }
  if (shape == 3) {
    Paint bow = PaintOf(Mix(p.fill, LineOf(p.fill), 0.3));
    DrawUnion(cr, {[](cairo_t* k) { Heart(k, 0, 50, 9); }}, bow);
  }
}

// ---- I: trousers and shorts -------------------------------------------------------------------
void DrawTrousers(cairo_t* cr, int shape, const Paint& p) {
  const auto& l = L();
  double len = shape == 2 || shape == 5 ? 0.3 : (shape == 3 ? 0.7 : 0.99);
  std::vector<Shape> s;
  s.push_back(TorsoPiece(-36, -128, 4, 0, {{-50, -36}, {0, -38}, {50, -36}}, 0));
  for (int side : {-1, 1}) s.push_back(LimbShape(l.leg, 0.04, len, side, 5, shape == 4 ? -2 : 2));
  if (shape == 5) {
    // Overall bib and straps.
    s.push_back(RoundRectShape(-34, -44, 34, 20, 8));
    for (int side : {-1, 1})
      s.push_back(PolyShape({{side * 22.0, 16}, {side * 34.0, 16}, {side * 44.0, 78}, {side * 32.0, 80}}));
  }
  DrawUnion(cr, s, Formed(p));
  Rgb line = p.line;
  Seam(cr, [&](cairo_t* k) { cairo_move_to(k, 0, -40); cairo_line_to(k, 0, -104); }, line);
  if (shape == 1) {
    for (int side : {-1, 1}) {
      Seam(cr, [&](cairo_t* k) { cairo_move_to(k, side * 50, -44); cairo_curve_to(k, side * 40, -60, side * 24, -62, side * 20, -44); }, Hex(0xF0C060));
      Seam(cr, [&](cairo_t* k) { LimbCross(k, l.leg, 0.93, side, 5); }, line);
    }
  }
  if (shape == 4)
    for (int side : {-1, 1})
      DrawUnion(cr, {LimbShape(l.leg, 0.9, 0.99, side, 6)}, PaintOf(Mix(p.fill, LineOf(p.fill), 0.2)));
  if (shape == 5) Buttons(cr, 0, 8, 8, 1, Hex(0xFFE27A));
  DrawUnion(cr, {RoundRectShape(-TorsoHalf(-38) - 5, -46, TorsoHalf(-38) + 5, -34, 4)}, PaintOf(Mix(p.fill, LineOf(p.fill), 0.15)));
}

// ---- J: skirts and dresses ---------------------------------------------------------------------
Shape SkirtShape(double top, double hem, double hemHalf, double scallop) {
  return [=](cairo_t* cr) {
    double w0 = TorsoHalf(top) + 5;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -w0, top);
    cairo_curve_to(cr, -w0 - 10, top - 30, -hemHalf + 6, hem + 40, -hemHalf, hem);
    int n = 10;
    for (int k = 1; k <= n; ++k) {
      double x = -hemHalf + 2 * hemHalf * k / n;
      double t = x / hemHalf;
      double y = hem - 8 * (1 - t * t);
      if (scallop > 0) {
        double xm = x - hemHalf / n;
        cairo_curve_to(cr, xm - hemHalf / n * 0.6, y - scallop, xm + hemHalf / n * 0.6, y - scallop, x, y);
      } else {
        cairo_line_to(cr, x, y);
      }
    }
    cairo_curve_to(cr, hemHalf - 6, hem + 40, w0 + 10, top - 30, w0, top);
    cairo_close_path(cr);
  };
}

void DrawSkirt(cairo_t* cr, int shape, const Paint& p) {
  const auto& l = L();
  struct S {
    double hem, half, scallop;
    bool bodice;
    double sleeve;
  };
  const S kS[] = {{-190, 118, 0, false, 0},   {-150, 112, 0, false, 0},  {-165, 138, 10, false, 0},
                  {-300, 132, 0, false, 0},   {-205, 124, 0, true, 0},  {-200, 130, 8, true, 0.2},
                  {-190, 116, 0, true, -1},   {-320, 170, 9, true, 0.3}, {-215, 120, 7, true, -2}};
  const S& s = kS[shape];
  std::vector<Shape> shapes;
  double top = s.bodice ? -40 : -36;
  shapes.push_back(SkirtShape(top, s.hem, s.half, s.scallop));
  if (s.bodice) {
    Pts neck = s.sleeve == -1 ? StrapTop() : (s.sleeve == -2 ? StrapTop() : ScoopNeck());
    shapes.push_back(TorsoPiece(80, top - 6, 4, 0, neck, 0));
    for (int side : {-1, 1})
      if (s.sleeve > 0) shapes.push_back(EllipseShape(side * 68, 50, 28, 27));
  }
  DrawUnion(cr, shapes, Formed(p), s.bodice ? UnderHead() : Shape());
  Rgb line = p.line;
  if (shape == 1 || shape == 7) {
    for (int k = -3; k <= 3; ++k) {
      double x0 = k * 12, x1 = k * s.half / 3.6;
      Seam(cr, [&](cairo_t* q) { cairo_move_to(q, x0, top - 8); cairo_line_to(q, x1, s.hem + 6); }, line);
    }
  }
  if (shape == 2) {
    Paint layer2 = PaintOf(Mix(p.fill, Rgb{1, 1, 1}, 0.45));
    DrawUnion(cr, {SkirtShape(top, s.hem + 34, s.half - 14, 8)}, layer2);
  }
  if (s.bodice) {
    Paint sash = PaintOf(Mix(p.fill, LineOf(p.fill), 0.25));
    DrawUnion(cr, {RoundRectShape(-TorsoHalf(-40) - 5, -48, TorsoHalf(-40) + 5, -34, 5)}, sash);
    if (shape == 7) {
      DrawUnion(cr, {[](cairo_t* k) { Heart(k, 0, -41, 10); }}, PaintOf(Hex(0xFFE27A)));
    }
  } else {
    DrawUnion(cr, {RoundRectShape(-TorsoHalf(-38) - 6, -44, TorsoHalf(-38) + 6, -32, 4)}, PaintOf(Mix(p.fill, LineOf(p.fill), 0.2)));
  }
  (void)l;
}

// ---- K: coats ---------------------------------------------------------------------------------
// A coat follows the body down to the hips and from there hangs free over both legs, a little
// wider towards its hem, so a long coat reads as one garment and not as a flap between the legs.
double CoatHalf(double y) {
  const double hipY = L().hipY, hipHalf = TorsoHalf(hipY);
  return y >= hipY ? TorsoHalf(y) : hipHalf + (hipY - y) * 0.22;
}

void DrawCoatO(cairo_t* cr, int shape, const Paint& p, int frame) {
  const auto& l = L();
  const double hems[] = {-96, -82, -150, -205, -66, -70};
  double hem = hems[shape];
  std::vector<Shape> s;
  double flutter = std::sin(frame * 2 * M_PI / 4) * 8;
  for (int side : {-1, 1}) {
    // One front panel; the coat is open down the middle.
    s.push_back([=](cairo_t* cr2) {
      int n = 30;
      cairo_new_sub_path(cr2);
      cairo_move_to(cr2, side * 26, 82);
      for (int k = 0; k <= n; ++k) {
        double y = 80 - (80 - hem) * k / n;
        double t = double(k) / n;
        cairo_line_to(cr2, side * (CoatHalf(y) + 9 + 12 * t * t), y);
      }
      cairo_line_to(cr2, side * 6, hem - 4);
      cairo_line_to(cr2, side * (shape == 1 ? 6 : 4), 10);
      cairo_line_to(cr2, side * 16, 60);
      cairo_close_path(cr2);
    });
    s.push_back(LimbShape(l.arm, 0, 0.97, side, 8, 4));
    s.push_back(ShoulderCap(side, 8));
  }
  if (shape == 5) {
    // A short cape over the shoulders.
    s.push_back([=](cairo_t* k) {
      SmoothClosed(k, {{-30, 86}, {30, 86}, {96, 40}, {112 + flutter, -10}, {0, -20}, {-112 - flutter, -10}, {-96, 40}});
    });
  }
  DrawUnion(cr, s, Formed(p), UnderHead());
  Rgb line = p.line;
  for (int side : {-1, 1}) {
    Seam(cr, [&](cairo_t* k) { LimbCross(k, l.arm, 0.84, side, 8); }, line);
    // Lapels.
    if (shape != 5) {
      Paint lap = PaintOf(Mix(p.fill, LineOf(p.fill), 0.12));
      DrawUnion(cr, {PolyShape({{side * 26.0, 82}, {side * 16.0, 60}, {side * 6.0, 14}, {side * 30.0, 50}, {side * 40.0, 76}})}, lap);
    }
    if (shape == 0 || shape == 3 || shape == 2) {
      const double pocketX = side * std::max(26.0, CoatHalf(hem + 39) * 0.55);
      Seam(cr, [&](cairo_t* k) { cairo_rectangle(k, pocketX - 11, hem + 30, 22, 18); }, line);
    }
  }
  Buttons(cr, 12, 0, std::max(hem + 20, -60.0), shape == 3 ? 4 : 3, Mix(p.fill, LineOf(p.fill), 0.5));
  if (shape == 5) {
    DrawUnion(cr, {[](cairo_t* k) { Circle(k, 0, 72, 9); }}, PaintOf(Hex(0xFFE27A)));
  }
}

// Skin-toned coat: the base holds arms and hands in white to light grey (tinted with the skin
// colour); the colour layer holds the garment with short or no sleeves.
void DrawCoatHBase(cairo_t* cr) {
  const auto& l = L();
  std::vector<Shape> s;
  for (int side : {-1, 1}) {
    s.push_back(LimbShape(l.arm, 0.02, 1, side, 0));
    s.push_back(HandShape(side, 0));
    s.push_back(ThumbShape(side, 0));
  }
  DrawUnion(cr, s, Formed(SkinPaint(), 4));
}

void DrawCoatHColour(cairo_t* cr, int shape, const Paint& p, int frame) {
  const auto& l = L();
  std::vector<Shape> s;
  double sway = std::sin(frame * 2 * M_PI / 4) * 6;
  switch (shape) {
    case 0:  // bolero with short puffed sleeves
      for (int side : {-1, 1}) {
        s.push_back(PolyShape({{side * 24.0, 82}, {side * (TorsoHalf(80) + 10), 80}, {side * 70.0, 40}, {side * 62.0, 6}, {side * 30.0, 14}, {side * 14.0, 56}}));
        s.push_back(LimbShape(l.arm, 0, 0.3, side, 8, 4));
      }
      break;
    case 1:  // vest
      for (int side : {-1, 1})
        s.push_back([side](cairo_t* k) {
          cairo_new_sub_path(k);
          cairo_move_to(k, side * 28, 82);
          for (int q = 0; q <= 20; ++q) {
            double y = 74 - 160.0 * q / 20;
            cairo_line_to(k, side * (TorsoHalf(y) + 7), y);
          }
          cairo_line_to(k, side * 4, -96);
          cairo_line_to(k, side * 6, 10);
          cairo_close_path(k);
        });
      break;
    case 2:  // poncho
      s.push_back([sway](cairo_t* k) {
        SmoothClosed(k, {{-26, 86}, {26, 86}, {100, 50}, {136 + sway, -36}, {60, -58}, {0, -72}, {-60, -58}, {-136 - sway, -36}, {-100, 50}});
      });
      break;
    case 3:  // shawl
      s.push_back([](cairo_t* k) {
        SmoothClosed(k, {{-34, 84}, {34, 84}, {90, 56}, {104, 10}, {30, -30}, {0, -52}, {-30, -30}, {-104, 10}, {-90, 56}});
      });
      break;
    case 4:  // short cape
      s.push_back([sway](cairo_t* k) {
        SmoothClosed(k, {{-30, 88}, {30, 88}, {92, 52}, {114 + sway, -4}, {0, 6}, {-114 - sway, -4}, {-92, 52}});
      });
      break;
    default:  // haori with wide sleeves
      for (int side : {-1, 1}) {
        s.push_back(PolyShape({{side * 24.0, 82}, {side * (TorsoHalf(80) + 10), 80}, {side * 70.0, 30}, {side * 74.0, -150}, {side * 6.0, -150}, {side * 8.0, 40}}));
        s.push_back(LimbShape(l.arm, 0, 0.5, side, 9, 14));
      }
      break;
  }
  DrawUnion(cr, s, Formed(p), UnderHead());
  if (shape == 2 || shape == 3) {
    for (int k = -5; k <= 5; ++k) {
      double x = k * 22;
      double y = shape == 2 ? -62 + std::fabs(k) * 5 : -30 + std::fabs(k) * 6;
      StrokeLine(cr, [&](cairo_t* q) { cairo_move_to(q, x, y); cairo_line_to(q, x + sway * 0.5, y - 16); }, p.line, 3);
    }
  }
  if (shape == 4) DrawUnion(cr, {[](cairo_t* k) { Heart(k, 0, 76, 10); }}, PaintOf(Hex(0xFF7F8F)));
}

// ---- L: socks ---------------------------------------------------------------------------------
void DrawSocks(cairo_t* cr, int shape, const Paint& p) {
  const auto& l = L();
  const double tops[] = {0.86, 0.72, 0.5, 0.3, 0.84, 0.0};
  std::vector<Shape> s;
  for (int side : {-1, 1}) {
    s.push_back(LimbShape(l.leg, tops[shape], 1, side, 2.5));
    s.push_back(FootShape(side, 2.5));
  }
  if (shape == 5) s.push_back(TorsoPiece(-40, -128, 3, 0, {{-50, -40}, {0, -42}, {50, -40}}, 0));
  DrawUnion(cr, s, Formed(p, 4));
  for (int side : {-1, 1}) {
    if (shape != 5)
      DrawUnion(cr, {LimbShape(l.leg, tops[shape], tops[shape] + 0.04, side, 3.5)}, PaintOf(Mix(p.fill, Rgb{1, 1, 1}, 0.4)));
    if (shape == 4) {
      Pt c = LimbAt(l.leg, tops[shape] + 0.02, side);
      Paint frill = PaintOf(Hex(0xFFFFFF));
      DrawUnion(cr, {[c](cairo_t* k) {
                      for (int q = -2; q <= 2; ++q) Circle(k, c.x + q * 8, c.y + 2, 6);
                    }},
                frill);
    }
  }
}

// ---- M: shoes ---------------------------------------------------------------------------------
void DrawShoes(cairo_t* cr, int shape, const Paint& p) {
  const auto& l = L();
  for (int side : {-1, 1}) {
    std::vector<Shape> s;
    s.push_back(FootShape(side, shape == 4 ? 3 : 5));
    double top = shape == 2 ? 0.82 : (shape == 3 ? 0.55 : (shape == 5 ? 0.62 : 1.0));
    if (top < 1) s.push_back(LimbShape(l.leg, top, 0.99, side, 5, 2));
    DrawUnion(cr, s, Formed(p, 5));
    double fx = side * l.foot.x, fy = l.foot.y;
    if (shape == 0) {
      DrawUnion(cr, {RoundRectShape(fx - 32, fy - 26, fx + 32, fy - 14, 6)}, PaintOf(Hex(0xFFFFFF)));
      for (int q = 0; q < 3; ++q)
        StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, fx - 10, fy + 8 - q * 8); cairo_line_to(k, fx + 10, fy + 8 - q * 8); }, Hex(0xFFFFFF), 3);
    }
    if (shape == 1) {
      StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, fx - 24, fy + 10); cairo_line_to(k, fx + 24, fy + 12); }, p.line, 5);
      SetRgb(cr, Hex(0xFFE27A));
      Circle(cr, fx + side * 18, fy + 11, 4.5);
      cairo_fill(cr);
    }
    if (shape == 4) DrawUnion(cr, {[&](cairo_t* k) { Heart(k, fx, fy + 6, 9); }}, PaintOf(Mix(p.fill, Rgb{1, 1, 1}, 0.5)));
    if (shape == 5) {
      cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
      Ellipse(cr, side * 30, -290, 4, 16);
      cairo_fill(cr);
    }
    if (shape == 2 || shape == 3) {
      Seam(cr, [&](cairo_t* k) { LimbCross(k, l.leg, top + 0.05, side, 5); }, p.line);
    }
  }
}

}  // namespace

std::vector<ItemDef> ClothesItems(char letter) {
  std::vector<ItemDef> items;
  for (int i = 0; i < 36; ++i) {
    ItemDef d;
    d.letter = letter;
    d.index = i;
    switch (letter) {
      case 'H': {
        int shape = i % 9;
        Paint p = GarmentPaint(i, 1, 9);
        d.code = MakeCode('H', i, false);
        d.box = {-200, -130, 200, 110};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawTop(cr, shape, p); };
        break;
      }
      case 'I': {
        int shape = i % 6;
        Paint p = GarmentPaint(i, 9, 6);
        if (shape == 1) p = PaintOf(Mix(Hex(0x5C84C4), ClothesColor(i), 0.2));
        d.code = MakeCode('I', i, false);
        d.box = {-120, -400, 120, 100};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawTrousers(cr, shape, p); };
        break;
      }
      case 'J': {
        int shape = i % 9;
        Paint p = GarmentPaint(i, 4, 9);
        d.code = MakeCode('J', i, false);
        d.box = {-220, -360, 220, 110};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawSkirt(cr, shape, p); };
        break;
      }
      case 'K': {
        bool own = i < 18;
        int shape = i % 6;
        Paint p = GarmentPaint(i, 11, 6);
        d.animated = (i == 5 || i == 11 || i == 20 || i == 22);
        d.code = MakeCode('K', i, d.animated, own ? "O" : "H");
        d.box = {-230, -260, 230, 120};
        if (d.animated) d.frameCount = 4;
        if (own) {
          d.draw = [=](cairo_t* cr, const std::string&, int f) { DrawCoatO(cr, shape, p, f); };
        } else {
          d.parts = {"", "C"};
          d.button = {{"", SkinColor(2)}, {"C", std::nullopt}};
          d.draw = [=](cairo_t* cr, const std::string& part, int f) {
            if (part == "C") DrawCoatHColour(cr, shape, p, f);
            else DrawCoatHBase(cr);
          };
        }
        break;
      }
      case 'L': {
        int shape = i % 6;
        Paint p = GarmentPaint(i, 2, 6);
        if (p.pattern == Pattern::Stripes) p.pattern = Pattern::Hoops;
        d.code = MakeCode('L', i, false);
        d.box = {-100, -400, 100, -20};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawSocks(cr, shape, p); };
        break;
      }
      default: {  // 'M'
        int shape = i % 6;
        Paint p = PaintOf(ClothesColor(i * 5 + 6));
        if (shape == 3 && i % 12 == 3) p = PaintOf(Hex(0x8A5A3C));
        d.code = MakeCode('M', i, false);
        d.box = {-100, -400, 100, -120};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawShoes(cr, shape, p); };
        break;
      }
    }
    items.push_back(std::move(d));
  }
  return items;
}

}  // namespace ld::gen
