// Clothes: tops (H), trousers and shorts (I), skirts and dresses (J), coats (K: own-colour "O" and
// skin-toned "H" with a colour layer "C"), socks (L) and shoes (M). Everything is drawn against
// the doll's landmarks, so a piece worn at its catalogue position sits exactly on the body.
#include <cmath>

#include "tools/contentgen/doll.h"
#include "tools/contentgen/folds.h"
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
// A top is put together from independent parts: its sleeves, its neckline, its hem and a trim.
enum class Sleeve { None, Cap, Short, Puff, Elbow, Long, Bell };
enum class Neck { Crew, V, Scoop, Square, Collar, Bow, Turtle, Strap, Halter, OffShoulder, OneShoulder, Hood };
enum class Hem { Cropped, Waist, Peplum, Tunic, Ruffle };

struct TopSpec {
  Sleeve sleeve;
  Neck neck;
  Hem hem;
  bool pocket = false;
};

Pts SquareNeck() { return {{-36, 79}, {-26, 79}, {-24, 56}, {24, 56}, {26, 79}, {36, 79}}; }
Pts HalterTop() { return {{-44, 62}, {-22, 70}, {-12, 92}, {-4, 92}, {-8, 60}, {0, 54}, {8, 60}, {4, 92}, {12, 92}, {22, 70}, {44, 62}}; }
Pts TurtleNeck() { return {{-36, 79}, {-26, 84}, {-25, 100}, {0, 104}, {25, 100}, {26, 84}, {36, 79}}; }

Pts NeckPoints(Neck n) {
  switch (n) {
    case Neck::V: return VNeck();
    case Neck::Scoop: return ScoopNeck();
    case Neck::Square: return SquareNeck();
    case Neck::Turtle: return TurtleNeck();
    case Neck::Strap: return StrapTop();
    case Neck::Halter: return HalterTop();
    default: return CrewNeck();
  }
}

double HemY(Hem h) {
  switch (h) {
    case Hem::Cropped: return -26;
    case Hem::Peplum: return -46;
    case Hem::Tunic: return -104;
    default: return -66;
  }
}

// How far down the arm a sleeve reaches and how wide its cuff opens.
void SleeveReach(Sleeve s, double& u, double& flare) {
  switch (s) {
    case Sleeve::Cap: u = 0.16, flare = 2; break;
    case Sleeve::Short: u = 0.34, flare = 4; break;
    case Sleeve::Puff: u = 0.2, flare = 2; break;
    case Sleeve::Elbow: u = 0.6, flare = 5; break;
    case Sleeve::Long: u = 0.96, flare = 2; break;
    case Sleeve::Bell: u = 0.86, flare = 22; break;
    default: u = 0, flare = 0;
  }
}

void DrawTop(cairo_t* cr, const TopSpec& t, const Paint& p) {
  const auto& l = L();
  std::vector<Shape> s;
  const double hem = HemY(t.hem);
  const double flare = t.hem == Hem::Tunic ? 12 : (t.hem == Hem::Cropped ? 2 : 4);
  const bool offShoulder = t.neck == Neck::OffShoulder, oneShoulder = t.neck == Neck::OneShoulder;
  if (oneShoulder) {
    // Up over the left shoulder, then across the chest to the right, where the cloth falls round
    // under the arm into the side seam instead of ending in a corner.
    const double yArm = 40, xSide = TorsoHalf(yArm) + 5;
    Pts across{{-xSide, yArm}, {-68, 60}, {-62, 74}, {-44, 86}, {-24, 88}, {30, 58}};
    for (int k = 1; k <= 8; ++k) {
      const double u = k / 8.0, a = (1 - u) * (1 - u), b = 2 * u * (1 - u), c = u * u;
      across.push_back({a * 30 + b * 64 + c * xSide, a * 58 + b * 57 + c * yArm});
    }
    s.push_back(TorsoPiece(yArm, hem, 5, flare, across, t.hem == Hem::Cropped ? 2 : 5));
  } else if (offShoulder) {
    // Worn below the shoulders: a straight neckline across the chest.
    const Pts across{{-68, 60}, {-30, 56}, {0, 55}, {30, 56}, {68, 60}};
    s.push_back(TorsoPiece(60, hem, 5, flare, across, t.hem == Hem::Cropped ? 2 : 5));
  } else {
    s.push_back(TorsoPiece(80, hem, 5, flare, NeckPoints(t.neck), t.hem == Hem::Cropped ? 2 : 5));
  }
  if (t.neck == Neck::Hood)
    // The hood lies rolled round the neck: a soft round lobe beside it on each side that slopes
    // away down the shoulder.
    for (int side : {-1, 1})
      s.push_back(SmoothShape({{side * 19.0, 62}, {side * 20.0, 76}, {side * 27.0, 88}, {side * 41.0, 95},
                               {side * 56.0, 93}, {side * 67.0, 86}, {side * 74.0, 76}, {side * 78.0, 66}, {side * 76.0, 58}, {side * 60.0, 56}, {side * 40.0, 60}}));
  double u = 0, cuff = 0;
  SleeveReach(t.sleeve, u, cuff);
  for (int side : {-1, 1}) {
    if (offShoulder) {
      s.push_back(LimbShape(l.arm, 0.06, u, side, 5, cuff));
    } else if (oneShoulder) {
      if (side < 0) {
        s.push_back(LimbShape(l.arm, 0, 0.2, side, 6, 12));
        s.push_back(ShoulderCap(side, 6));
      }
    } else if (u > 0) {
      s.push_back(LimbShape(l.arm, 0, u, side, 5, cuff));
      s.push_back(ShoulderCap(side, 5));
    }
    if (t.sleeve == Sleeve::Puff) s.push_back(EllipseShape(side * 72, 48, 27, 29));
  }
  if (t.hem == Hem::Peplum) {
    const double w0 = TorsoHalf(-40) + 5;
    s.push_back([w0](cairo_t* k) {
      SmoothClosed(k, {{-w0, -36}, {w0, -36}, {w0 + 26, -80}, {0, -86}, {-w0 - 26, -80}});
    });
  }
  if (t.hem == Hem::Ruffle) {
    const double w = TorsoHalf(hem) + 9;
    s.push_back(ScallopBand(-w - 4, w + 4, hem - 4, 14, 9, 8));
  }
  DrawUnion(cr, s, Formed(p), UnderHead());
  const Rgb f = p.fill;
  // Folds: where the arm meets the body, at the elbow of a long sleeve, up from the hem.
  for (int side : {-1, 1}) {
    const double sx = side;
    if (u > 0.3) {
      Pt a = LimbAt(l.arm, 0.24, side), b = LimbAt(l.arm, 0.3, side);
      Fold(cr, {a.x - sx * 8, a.y + 6}, {a.x - sx * 2, a.y - 2}, {b.x - sx * 6, b.y - 4}, f);
    }
    if (u > 0.55) {
      Pt e = LimbAt(l.arm, 0.5, side);
      Fold(cr, {e.x - sx * 10, e.y + 4}, {e.x - sx * 2, e.y - 2}, {e.x + sx * 2, e.y + 6}, f, 2.2);
      Fold(cr, {e.x - sx * 8, e.y - 6}, {e.x - sx * 1, e.y - 9}, {e.x + sx * 4, e.y - 4}, f, 1.8);
    }
    if (u > 0) {
      Pt c = LimbAt(l.arm, u - 0.02, side);
      InnerLine(cr, {c.x - sx * 9, c.y + 4}, {c.x, c.y - 1}, {c.x + sx * 9, c.y - 3}, f, 1.4);
    }
    if (t.sleeve == Sleeve::Puff) {
      Fold(cr, {sx * 64, 66}, {sx * 70, 50}, {sx * 66, 30}, f, 2);
      Fold(cr, {sx * 80, 62}, {sx * 88, 48}, {sx * 82, 32}, f, 1.8);
    }
    // Drape from the waist towards the hem.
    if (hem < -30) {
      Fold(cr, {sx * 30, -8}, {sx * 34, -30}, {sx * 30, hem + 8}, f, 2.2, 0.4);
    }
  }
  if (t.hem == Hem::Tunic)
    for (int side : {-1, 1}) Fold(cr, {side * 18.0, -60}, {side * 14.0, -80}, {side * 20.0, -100}, f, 2, 0.45);
  // Trims on top.
  const Rgb trim = Mix(f, LineOf(f), 0.22);
  if (t.sleeve == Sleeve::Long)
    for (int side : {-1, 1}) DrawUnion(cr, {LimbShape(l.arm, 0.86, 0.96, side, 5.5, 1)}, PaintOf(trim));
  if (t.hem == Hem::Waist && t.sleeve == Sleeve::Long)
    DrawUnion(cr, {RoundRectShape(-TorsoHalf(hem) - 7, hem - 4, TorsoHalf(hem) + 7, hem + 9, 5)}, PaintOf(trim));
  if (t.hem == Hem::Peplum)
    DrawUnion(cr, {RoundRectShape(-TorsoHalf(-40) - 6, -46, TorsoHalf(-40) + 6, -34, 5)}, PaintOf(trim));
  if (t.hem == Hem::Ruffle) {
    const double w = TorsoHalf(hem) + 9;
    InnerLine(cr, {-w, hem + 8}, {0, hem + 6}, {w, hem + 8}, f, 1.4);
  }
  if (offShoulder) {
    // A frill along the neckline, over both arms.
    DrawUnion(cr, {ScallopBand(-100, 100, 54, 9, 7, 10)}, PaintOf(Mix(f, Rgb{1, 1, 1}, 0.35)));
  }
  if (t.neck == Neck::Hood) {
    // The roll's edge, and the shade in the hollow it makes against the neck.
    for (int side : {-1, 1}) {
      const double sx = side;
      Fold(cr, {sx * 24, 66}, {sx * 34, 84}, {sx * 56, 86}, f, 2.4, 0.5);
      InnerLine(cr, {sx * 60, 84}, {sx * 66, 76}, {sx * 64, 66}, f, 1.4);
    }
    // Drawstrings with their tips, and the pouch pocket.
    for (int side : {-1, 1}) {
      StrokeLine(cr, [side](cairo_t* k) { cairo_move_to(k, side * 10, 66); cairo_curve_to(k, side * 12, 52, side * 8, 40, side * 12, 30); }, Hex(0xFFFFFF), 2.6);
      DrawUnion(cr, {RoundRectShape(side * 12 - 2.5, 22, side * 12 + 2.5, 31, 1.5)}, PaintOf(Mix(f, LineOf(f), 0.4)));
    }
    DrawUnion(cr, {PolyShape({{-30, hem + 44}, {30, hem + 44}, {42, hem + 14}, {-42, hem + 14}})}, PaintOf(Mix(f, LineOf(f), 0.1)));
  }
  switch (t.neck) {
    case Neck::Collar:
      Collar(cr, Mix(f, Rgb{1, 1, 1}, 0.65), false);
      Buttons(cr, 0, 40, hem + 20, t.hem == Hem::Tunic ? 5 : 3, Mix(f, Rgb{1, 1, 1}, 0.7));
      break;
    case Neck::Bow: DrawUnion(cr, {BowShape(0, 62, 16, 10, 14)}, PaintOf(Mix(f, LineOf(f), 0.35))); break;
    case Neck::Turtle:
      InnerLine(cr, {-24, 88}, {0, 84}, {24, 88}, f, 1.4);
      InnerLine(cr, {-24, 94}, {0, 90}, {24, 94}, f, 1.2);
      break;
    case Neck::Square: DrawUnion(cr, {RoundRectShape(-24, 52, 24, 58, 3)}, PaintOf(trim)); break;
    case Neck::V: InnerLine(cr, {-20, 76}, {-8, 60}, {0, 48}, f, 1.4); InnerLine(cr, {20, 76}, {8, 60}, {0, 48}, f, 1.4); break;
    default: break;
  }
  if (t.pocket) {
    DrawUnion(cr, {RoundRectShape(-30, hem + 14, 30, hem + 42, 10)}, PaintOf(Mix(f, LineOf(f), 0.12)));
  }
}

// The tops of the catalogue: every sleeve meets every hem once in the first 35 items (sleeve i % 7,
// hem (3 (i / 7) + i) % 5), and the neckline suits the sleeve.
TopSpec TopOf(int i) {
  TopSpec t;
  t.sleeve = static_cast<Sleeve>(i % 7);
  t.hem = static_cast<Hem>((3 * ((i / 7) % 5) + i % 7) % 5);
  if (t.sleeve == Sleeve::None) {
    const Neck bare[] = {Neck::Strap, Neck::Halter, Neck::Square, Neck::Strap, Neck::Halter, Neck::Bow};
    t.neck = bare[(i / 7) % 6];
  } else {
    const Neck sleeved[] = {Neck::Crew, Neck::V, Neck::Collar, Neck::Scoop, Neck::Bow, Neck::Square, Neck::Turtle};
    t.neck = sleeved[(i * 3 + i / 7) % 7];
    if (t.neck == Neck::Turtle && (t.sleeve == Sleeve::Cap || t.sleeve == Sleeve::Puff)) t.neck = Neck::Crew;
  }
  t.pocket = (t.hem == Hem::Tunic || t.hem == Hem::Waist) && i % 3 == 0 && t.neck != Neck::Collar;
  // Three tops whose combination repeats an earlier outline are cut differently: a hoodie, a
  // top worn off the shoulders and a one-shouldered top.
  if (i == 14) t = {Sleeve::Long, Neck::Hood, Hem::Waist, false};
  if (i == 35) t = {Sleeve::Short, Neck::OffShoulder, Hem::Waist, false};
  if (i == 31) t = {Sleeve::None, Neck::OneShoulder, Hem::Cropped, false};
  return t;
}

// ---- I: trousers and shorts -------------------------------------------------------------------
// Trousers combine a leg length, a cut and a waist.
enum class Cut { Straight, Skinny, Wide, Flare, Jogger, Balloon, Culotte };
enum class Waist { Normal, High, Bib, Paperbag, Jumpsuit, Braces };

struct TrouserSpec {
  double length;  // down the leg, 0 hip to 1 ankle
  Cut cut;
  Waist waist;
};

// One trouser leg from u0 to u1: its outer and inner edges stand off the leg by their own widths
// and flares, so a wide leg opens outwards and keeps the gap between the legs.
// `bulge` puffs the leg out between its ends (balloon shorts, harem trousers).
Shape TrouserLeg(int side, double u0, double u1, double outer, double inner, double outerFlare, double innerFlare,
                 double bulge = 0) {
  return [=](cairo_t* cr) {
    const auto& l = L();
    const int n = 40;
    std::vector<Pt> a, b;
    for (int k = 0; k <= n; ++k) {
      const double u = u0 + (u1 - u0) * k / n, t = double(k) / n;
      Pt p = LimbAt(l.leg, u, side);
      Pt q = LimbAt(l.leg, std::min(1.0, u + 0.01), side), r = LimbAt(l.leg, std::max(0.0, u - 0.01), side);
      double dx = q.x - r.x, dy = q.y - r.y, len = std::hypot(dx, dy);
      Pt nm{-dy / len * side, dx / len * side};  // points outwards on both sides
      if (nm.x * side < 0) nm = {-nm.x, -nm.y};
      const double w = LimbHalfWidth(l.leg, u, std::min(outer, inner));
      // At the hip the leg starts from the body's own line and only below it stands off, so a
      // wide leg grows out of the hip instead of sitting on it like a shelf.
      const double h0 = std::clamp((u - 0.04) / 0.16, 0.0, 1.0), ramp = h0 * h0 * (3 - 2 * h0);
      const double puff = bulge * std::sin(M_PI * t);
      const double hip = std::min(outer, 5.0), o = hip + (outer - hip) * ramp + outerFlare * t * t + puff;
      const double in = inner + innerFlare * t * t + puff * 0.45;
      a.push_back({p.x + nm.x * (w + o), p.y + nm.y * (w + o)});
      b.push_back({p.x - nm.x * (w + in), p.y - nm.y * (w + in)});
    }
    cairo_new_sub_path(cr);
    for (auto& p : a) cairo_line_to(cr, p.x, p.y);
    for (auto it = b.rbegin(); it != b.rend(); ++it) cairo_line_to(cr, it->x, it->y);
    cairo_close_path(cr);
  };
}

void DrawTrousers(cairo_t* cr, const TrouserSpec& t, const Paint& p) {
  const auto& l = L();
  const double len = t.length;
  const bool shorts = len < 0.6;
  // Outer and inner stand-off and flare of the legs.
  double out = 6, in = 5, outF = 2, inF = 1;
  switch (t.cut) {
    case Cut::Skinny: out = 0.5, in = 0.5, outF = shorts ? 0 : -2, inF = shorts ? 0 : -1; break;
    case Cut::Wide: out = shorts ? 20 : 18, in = shorts ? -6 : 6, outF = shorts ? 16 : 14, inF = shorts ? 0 : 6; break;
    case Cut::Flare: out = 2, in = shorts ? -3 : 2, outF = shorts ? 18 : 40, inF = shorts ? 0 : 16; break;
    case Cut::Jogger: out = 13, in = 9, outF = -5, inF = -3; break;
    case Cut::Balloon: out = 4, in = 3, outF = 0, inF = 0; break;
    case Cut::Culotte: out = 24, in = -8, outF = 30, inF = 0; break;
    default: break;
  }
  const double bulge = t.cut == Cut::Balloon ? (shorts ? 26 : 34) : 0;
  const double top = t.waist == Waist::High || t.waist == Waist::Paperbag ? 0 : -36;
  std::vector<Shape> s;
  // The seat ends above the crotch: below it the legs part in a soft curve of their own.
  s.push_back(TorsoPiece(top, -114, 4, bulge * 0.6, {{-50, top}, {0, top - 2}, {50, top}}, 0));
  s.push_back(EllipseShape(0, -118, 17, 12));
  const double cuffLen = t.cut == Cut::Jogger || t.cut == Cut::Balloon ? std::min(0.07, len * 0.3) : 0;
  for (int side : {-1, 1}) {
    s.push_back(TrouserLeg(side, 0.04, len - cuffLen, out, in, outF, inF, bulge));
    if (cuffLen > 0) s.push_back(LimbShape(l.leg, len - cuffLen - 0.01, len, side, 4));
  }
  if (t.waist == Waist::Braces)
    for (int side : {-1, 1})
      s.push_back(PolyShape({{side * 18.0, -34}, {side * 31.0, -34}, {side * 45.0, 79}, {side * 32.0, 81}}));
  if (t.waist == Waist::Bib) {
    s.push_back(RoundRectShape(-34, -44, 34, 20, 8));
    for (int side : {-1, 1})
      s.push_back(PolyShape({{side * 22.0, 16}, {side * 34.0, 16}, {side * 44.0, 78}, {side * 32.0, 80}}));
  }
  if (t.cut == Cut::Flare && shorts)
    for (int side : {-1, 1})
      for (int k = -2; k <= 2; ++k) {
        Pt h = LimbAt(l.leg, len, side);
        s.push_back(CircleShape(h.x + k * 11 + side * 6, h.y - 2 - std::abs(k) * 1.5, 9));
      }
  if (t.waist == Waist::Jumpsuit) s.push_back(TorsoPiece(80, -30, 5, 0, StrapTop(), 0));
  if (t.waist == Waist::Paperbag) s.push_back(ScallopBand(-TorsoHalf(0) - 8, TorsoHalf(0) + 8, 6, 8, -7, 6));
  DrawUnion(cr, s, Formed(p), t.waist == Waist::Jumpsuit ? UnderHead() : Shape());
  const Rgb f = p.fill, line = p.line;
  // Straight shorts have their hems rolled up once.
  if (shorts && t.cut == Cut::Straight)
    for (int side : {-1, 1})
      DrawUnion(cr, {TrouserLeg(side, len - 0.05, len + 0.004, out + 2.5 + outF, in + 2.5 + inF, 0, 0)},
                Formed(PaintOf(Mix(f, Rgb{1, 1, 1}, 0.18), p.pattern, p.accent), 3));
  InnerLine(cr, {0, top - 6}, {0, -70}, {0, -112}, f, 1.6);
  for (int side : {-1, 1}) {
    const double sx = side;
    // Folds from the crotch and at the knee of long legs, a crease at the hem.
    Fold(cr, {sx * 6, -110}, {sx * 14, -122}, {sx * 24, -126}, f, 2.2);
    if (len > 0.6) {
      Pt k = LimbAt(l.leg, 0.5, side);
      Fold(cr, {k.x - sx * 12, k.y + 6}, {k.x - sx * 2, k.y + 1}, {k.x + sx * 8, k.y + 5}, f, 2);
      Fold(cr, {k.x - sx * 10, k.y - 5}, {k.x, k.y - 9}, {k.x + sx * 10, k.y - 6}, f, 1.7);
    }
    Pt h = LimbAt(l.leg, len - 0.015, side);
    if (cuffLen > 0) {
      Pt c = LimbAt(l.leg, len - cuffLen, side);
      InnerLine(cr, {c.x - 12, c.y + 1}, {c.x, c.y}, {c.x + 12, c.y + 1}, f, 1.6);
      Fold(cr, {c.x - 6, c.y + 12}, {c.x - 2, c.y + 6}, {c.x - 4, c.y + 1}, f, 1.8);
    } else {
      Fold(cr, {h.x + sx * 4, h.y + 16}, {h.x + sx * 8, h.y + 8}, {h.x + sx * 6, h.y + 1}, f, 1.8, 0.45);
    }
    if (t.cut == Cut::Straight && !shorts) InnerLine(cr, {sx * 50, top - 8}, {sx * 42, top - 22}, {sx * 22, top - 10}, f, 1.4);
  }
  if (t.waist == Waist::Bib) {
    DrawUnion(cr, {RoundRectShape(-16, -20, 16, 4, 5)}, PaintOf(Mix(f, LineOf(f), 0.12)));
    for (int side : {-1, 1}) Buttons(cr, side * 28, 12, 12, 1, Hex(0xFFE27A));
  }
  const double bandY = top == 0 ? -2 : -40;
  if (t.waist == Waist::Jumpsuit) {
    for (int side : {-1, 1}) Fold(cr, {side * 30.0, 30}, {side * 34.0, 0}, {side * 30.0, -30}, f, 2.2, 0.4);
    Buttons(cr, 0, 40, 10, 3, Mix(f, Rgb{1, 1, 1}, 0.6));
  }
  if (t.waist != Waist::Paperbag)
    DrawUnion(cr, {RoundRectShape(-TorsoHalf(bandY) - 5, bandY - 6, TorsoHalf(bandY) + 5, bandY + 6, 4)}, PaintOf(Mix(f, LineOf(f), 0.15)));
  else
    DrawUnion(cr, {BowShape(0, -4, 14, 8, 12)}, PaintOf(Mix(f, LineOf(f), 0.3)));
  if (t.waist == Waist::High) Buttons(cr, 0, -14, -30, 2, Mix(f, Rgb{1, 1, 1}, 0.6));
  if (t.waist == Waist::Braces)
    for (int side : {-1, 1}) Buttons(cr, side * 24.5, -30, -30, 1, Hex(0xFFE27A));
  (void)line;
}

// The trousers of the catalogue: plain waists in five lengths and five cuts, then dungarees,
// jumpsuits and high waists, then balloon shorts, harem trousers, shorts on braces and culottes.
TrouserSpec TrousersOf(int i) {
  struct Row {
    double length;
    Cut cut;
    Waist waist;
  };
  const Row kRows[] = {
      {0.99, Cut::Straight, Waist::Normal}, {0.3, Cut::Straight, Waist::Normal},  {0.72, Cut::Straight, Waist::Normal},
      {0.16, Cut::Straight, Waist::Normal}, {0.5, Cut::Straight, Waist::Normal},  {0.99, Cut::Wide, Waist::Normal},
      {0.3, Cut::Wide, Waist::Normal},      {0.72, Cut::Wide, Waist::Normal},     {0.16, Cut::Flare, Waist::Normal},
      {0.5, Cut::Jogger, Waist::Normal},    {0.99, Cut::Flare, Waist::Normal},    {0.99, Cut::Jogger, Waist::Normal},
      {0.72, Cut::Jogger, Waist::Normal},   {0.99, Cut::Skinny, Waist::Normal},   {0.72, Cut::Flare, Waist::Normal},
      {0.5, Cut::Wide, Waist::Normal},      {0.99, Cut::Straight, Waist::Bib},    {0.3, Cut::Straight, Waist::Bib},
      {0.72, Cut::Straight, Waist::Bib},    {0.99, Cut::Wide, Waist::Bib},        {0.5, Cut::Jogger, Waist::Bib},
      {0.16, Cut::Straight, Waist::Jumpsuit}, {0.3, Cut::Wide, Waist::Jumpsuit},  {0.99, Cut::Wide, Waist::Jumpsuit},
      {0.72, Cut::Straight, Waist::Jumpsuit}, {0.99, Cut::Flare, Waist::Jumpsuit}, {0.99, Cut::Straight, Waist::High},
      {0.3, Cut::Wide, Waist::Paperbag},    {0.99, Cut::Wide, Waist::Paperbag},   {0.72, Cut::Skinny, Waist::High},
      {0.5, Cut::Straight, Waist::Paperbag}, {0.38, Cut::Balloon, Waist::Normal}, {0.99, Cut::Balloon, Waist::Normal},
      {0.16, Cut::Straight, Waist::Braces},  {0.6, Cut::Culotte, Waist::Normal},   {0.72, Cut::Balloon, Waist::High}};
  const Row& r = kRows[i % 36];
  return {r.length, r.cut, r.waist};
}

// ---- J: skirts and dresses ---------------------------------------------------------------------
// A skirt combines a cut and a length; a dress adds a bodice with its sleeves.
enum class Skirt { ALine, Pencil, Circle, Tutu, Pleated, Tiered, Mermaid, Bubble, HighLow };
enum class Bodice { None, Straps, Puff, Short, Long, Pinafore };

struct SkirtSpec {
  Skirt cut;
  double hem;  // y of the hem at the middle
  Bodice bodice;
};

// The skirt's outline from the waist line `top` down to `hem`.
Shape SkirtOutline(Skirt cut, double top, double hem) {
  return [=](cairo_t* cr) {
    const double w0 = TorsoHalf(top) + 5, drop = top - hem;
    double half = w0 + drop * 0.42;  // A-line
    switch (cut) {
      case Skirt::Pencil: half = w0 + 10 + drop * 0.04; break;
      case Skirt::Circle: half = w0 + drop * 0.78 + 20; break;
      case Skirt::Tutu: half = w0 + drop * 1.1 + 26; break;
      case Skirt::Mermaid: half = w0 + 12 + drop * 0.32; break;
      case Skirt::Bubble: half = w0 + drop * 0.5; break;
      case Skirt::Pleated: half = w0 + drop * 0.5; break;
      default: break;
    }
    half = std::min(half, 196.0);  // the widest hem still stays inside the container
    // The narrow cuts swell over the hips, so the body and its underclothes stay inside them.
    const double hipY = L().hipY, hipHalf = TorsoHalf(hipY) + 8;
    if (cut == Skirt::Pencil) half = std::max(half, hipHalf);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -w0, top);
    if (cut == Skirt::Mermaid) {
      // Round over the hips, close in at the knees, then a flared hem.
      const double knee = top - drop * 0.68;
      cairo_curve_to(cr, -w0 - 6, top - 20, -hipHalf, hipY + 22, -hipHalf, hipY);
      cairo_curve_to(cr, -hipHalf, hipY - 30, -w0 - 4, knee + 20, -w0 + 2, knee);
      cairo_curve_to(cr, -w0 - 6, knee - 20, -half + 4, hem + 16, -half, hem);
    } else if (cut == Skirt::Pencil) {
      cairo_curve_to(cr, -w0 - 6, top - 20, -hipHalf, hipY + 22, -hipHalf, hipY);
      cairo_curve_to(cr, -hipHalf, hipY - 30, -half + 1, hem + (hipY - hem) * 0.4, -half, hem);
    } else if (cut == Skirt::Bubble) {
      cairo_curve_to(cr, -half - 12, top - drop * 0.3, -half - 8, hem + drop * 0.15, -half + 18, hem);
    } else {
      cairo_curve_to(cr, -w0 - 10, top - 30, -half + 6, hem + drop * 0.3, -half, hem);
    }
    const int n = cut == Skirt::Pleated ? 12 : 10;
    const double hx = cut == Skirt::Bubble ? half - 18 : half;
    for (int k = 1; k <= n; ++k) {
      const double x = -hx + 2 * hx * k / n, t = x / hx;
      double y = hem - 8 * (1 - t * t);
      if (cut == Skirt::HighLow) y = hem + drop * 0.22 * (1 - t * t);
      if (cut == Skirt::Pleated && k % 2) y -= 7;
      if (cut == Skirt::Tutu || cut == Skirt::Circle) {
        const double xm = x - hx / n;
        const double dip = cut == Skirt::Tutu ? 14 : 9;
        cairo_curve_to(cr, xm - hx / n * 0.6, y - dip, xm + hx / n * 0.6, y - dip, x, y);
      } else {
        cairo_line_to(cr, x, y);
      }
    }
    if (cut == Skirt::Mermaid) {
      const double knee = top - drop * 0.68;
      cairo_curve_to(cr, half - 4, hem + 16, w0 + 6, knee - 20, w0 - 2, knee);
      cairo_curve_to(cr, w0 + 4, knee + 20, hipHalf, hipY - 30, hipHalf, hipY);
      cairo_curve_to(cr, hipHalf, hipY + 22, w0 + 6, top - 20, w0, top);
    } else if (cut == Skirt::Pencil) {
      cairo_curve_to(cr, half - 1, hem + (hipY - hem) * 0.4, hipHalf, hipY - 30, hipHalf, hipY);
      cairo_curve_to(cr, hipHalf, hipY + 22, w0 + 6, top - 20, w0, top);
    } else if (cut == Skirt::Bubble) {
      cairo_curve_to(cr, half + 8, hem + drop * 0.15, half + 12, top - drop * 0.3, w0, top);
    } else {
      cairo_curve_to(cr, half - 6, hem + drop * 0.3, w0 + 10, top - 30, w0, top);
    }
    cairo_close_path(cr);
  };
}

void DrawSkirt(cairo_t* cr, const SkirtSpec& sk, const Paint& p) {
  const auto& l = L();
  std::vector<Shape> shapes;
  const bool dress = sk.bodice != Bodice::None;
  const double top = dress ? -40 : -36;
  if (sk.cut == Skirt::Tiered) {
    // Three tiers, each wider than the one above, each with a gathered edge.
    const double drop = top - sk.hem;
    for (int k = 0; k < 3; ++k) {
      const double y0 = top - drop * k / 3.0, y1 = top - drop * (k + 1) / 3.0;
      const double h0 = TorsoHalf(top) + 5 + k * drop * 0.16, h1 = TorsoHalf(top) + 14 + (k + 1) * drop * 0.16;
      shapes.push_back(PolyShape({{-h0, y0 + 2}, {h0, y0 + 2}, {h1, y1}, {-h1, y1}}));
      shapes.push_back(ScallopBand(-h1, h1, y1, 4, 6, 6 + 2 * k));
    }
  } else {
    shapes.push_back(SkirtOutline(sk.cut, top, sk.hem));
  }
  if (dress) {
    Pts neck = sk.bodice == Bodice::Straps ? StrapTop() : (sk.bodice == Bodice::Pinafore ? SquareNeck() : ScoopNeck());
    if (sk.bodice == Bodice::Long) neck = CrewNeck();
    shapes.push_back(TorsoPiece(80, top - 6, 4, 0, neck, 0));
    for (int side : {-1, 1}) {
      if (sk.bodice == Bodice::Puff) shapes.push_back(EllipseShape(side * 70, 50, 28, 28));
      if (sk.bodice == Bodice::Short) {
        shapes.push_back(LimbShape(l.arm, 0, 0.3, side, 5, 5));
        shapes.push_back(ShoulderCap(side, 5));
      }
      if (sk.bodice == Bodice::Long) {
        shapes.push_back(LimbShape(l.arm, 0, 0.95, side, 5, 8));
        shapes.push_back(ShoulderCap(side, 5));
      }
    }
  }
  DrawUnion(cr, shapes, Formed(p), dress ? UnderHead() : Shape());
  const Rgb f = p.fill;
  const double drop = top - sk.hem;
  // Folds fall from the waist and fan out towards the hem.
  const int folds = sk.cut == Skirt::Pencil ? 1 : 3;
  for (int k = -folds; k <= folds; ++k) {
    if (k == 0) continue;
    const double x0 = k * 9.0, spread = sk.cut == Skirt::Pencil ? 1.1 : (sk.cut == Skirt::Circle || sk.cut == Skirt::Tutu ? 3.4 : 2.4);
    const double y1 = sk.hem + (sk.cut == Skirt::HighLow ? drop * 0.2 : 8);
    if (sk.cut == Skirt::Pleated)
      InnerLine(cr, {x0 * 1.2, top - 10}, {x0 * 1.8, top - drop * 0.5}, {x0 * spread, y1}, f, 1.5);
    else
      Fold(cr, {x0, top - 14}, {x0 * 1.4, top - drop * 0.45}, {x0 * spread, y1}, f, 2.4, 0.42);
  }
  if (dress) {
    Paint sash = PaintOf(Mix(f, LineOf(f), 0.25));
    DrawUnion(cr, {RoundRectShape(-TorsoHalf(-40) - 5, -48, TorsoHalf(-40) + 5, -34, 5)}, sash);
    if (sk.bodice == Bodice::Puff || sk.bodice == Bodice::Straps)
      DrawUnion(cr, {BowShape(0, -41, 14, 9, 12)}, PaintOf(Mix(f, LineOf(f), 0.4)));
    if (sk.bodice == Bodice::Pinafore) Buttons(cr, 0, 40, 10, 3, Mix(f, Rgb{1, 1, 1}, 0.6));
    if (sk.bodice == Bodice::Long)
      for (int side : {-1, 1}) {
        Pt e = LimbAt(l.arm, 0.5, side);
        Fold(cr, {e.x - side * 10, e.y + 4}, {e.x - side * 2, e.y - 2}, {e.x + side * 2, e.y + 6}, f, 2.2);
      }
  } else {
    DrawUnion(cr, {RoundRectShape(-TorsoHalf(-38) - 6, -44, TorsoHalf(-38) + 6, -32, 4)}, PaintOf(Mix(f, LineOf(f), 0.2)));
  }
}

// The skirts and dresses of the catalogue: every cut in more than one length, skirts first.
SkirtSpec SkirtOf(int i) {
  const double mini = -150, knee = -200, midi = -255, maxi = -315;
  const SkirtSpec kRows[] = {
      {Skirt::ALine, knee, Bodice::None},      {Skirt::Pleated, mini, Bodice::None},   {Skirt::Tutu, mini, Bodice::None},
      {Skirt::ALine, maxi, Bodice::None},      {Skirt::Pencil, knee, Bodice::None},    {Skirt::Circle, knee, Bodice::None},
      {Skirt::Tiered, midi, Bodice::None},     {Skirt::Mermaid, maxi, Bodice::None},   {Skirt::Bubble, mini, Bodice::None},
      {Skirt::HighLow, midi, Bodice::None},    {Skirt::Pencil, midi, Bodice::None},    {Skirt::Circle, mini, Bodice::None},
      {Skirt::Pleated, knee, Bodice::None},    {Skirt::ALine, mini, Bodice::None},     {Skirt::Tiered, maxi, Bodice::None},
      {Skirt::ALine, knee, Bodice::Straps},    {Skirt::Circle, knee, Bodice::Puff},    {Skirt::Pencil, knee, Bodice::Short},
      {Skirt::ALine, midi, Bodice::Long},      {Skirt::Tutu, mini, Bodice::Straps},    {Skirt::Tiered, maxi, Bodice::Puff},
      {Skirt::Pleated, knee, Bodice::Pinafore}, {Skirt::Mermaid, maxi, Bodice::Straps}, {Skirt::Bubble, mini, Bodice::Puff},
      {Skirt::HighLow, midi, Bodice::Short},   {Skirt::Circle, maxi, Bodice::Long},    {Skirt::ALine, mini, Bodice::Pinafore},
      {Skirt::Tiered, knee, Bodice::Short},    {Skirt::Circle, midi, Bodice::Straps},  {Skirt::Pencil, midi, Bodice::Long},
      {Skirt::Tutu, mini, Bodice::Puff},       {Skirt::ALine, knee, Bodice::None},     {Skirt::Pleated, mini, Bodice::None},
      {Skirt::ALine, knee, Bodice::Puff},      {Skirt::Circle, knee, Bodice::Straps},  {Skirt::Pencil, knee, Bodice::None}};
  return kRows[i % 36];
}

// ---- K: coats ---------------------------------------------------------------------------------
// A coat follows the body down to the hips and from there hangs free over both legs, a little
// wider towards its hem, so a long coat reads as one garment and not as a flap between the legs.
double CoatHalf(double y) {
  const double hipY = L().hipY, hipHalf = TorsoHalf(hipY);
  return y >= hipY ? TorsoHalf(y) : hipHalf + (hipY - y) * 0.22;
}

// An own-colour coat: its hem, how far its sleeves reach, how much it flares, and a cape or a fur
// collar on top.
struct CoatSpec {
  double hem, sleeve, flare;
  bool cape = false, fur = false;
};

CoatSpec CoatOf(int i) {
  const CoatSpec kRows[] = {
      {-96, 0.97, 12},  {-82, 0.97, 12},  {-150, 0.97, 12}, {-205, 0.97, 12}, {-66, 0.97, 12},        {-70, 0.97, 12, true},
      {-20, 0.97, 4},   {-96, 0.6, 12},   {-150, 0.97, 34}, {-205, 0.97, 44}, {-82, 0.34, 12},        {-70, 0.6, 12, true},
      {-20, 0.34, 4},   {-150, 0.6, 12},  {-120, 0.97, 18, false, true}, {-96, 0.97, 12, false, true}, {-205, 0.6, 20}, {-40, 0.97, 26}};
  return kRows[i % 18];
}

void DrawCoatO(cairo_t* cr, int shape, const CoatSpec& spec, const Paint& p, int frame) {
  const auto& l = L();
  double hem = spec.hem;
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
        cairo_line_to(cr2, side * (CoatHalf(y) + 9 + spec.flare * t * t), y);
      }
      cairo_line_to(cr2, side * 6, hem - 4);
      cairo_line_to(cr2, side * (shape == 1 ? 6 : 4), 10);
      cairo_line_to(cr2, side * 16, 60);
      cairo_close_path(cr2);
    });
    s.push_back(LimbShape(l.arm, 0, spec.sleeve, side, 8, spec.sleeve < 0.9 ? 8 : 4));
    s.push_back(ShoulderCap(side, 8));
  }
  if (spec.fur) s.push_back([](cairo_t* k) { SmoothClosed(k, {{-30, 90}, {30, 90}, {70, 76}, {64, 46}, {0, 40}, {-64, 46}, {-70, 76}}); });
  if (spec.cape) {
    // A short cape over the shoulders.
    s.push_back([=](cairo_t* k) {
      SmoothClosed(k, {{-30, 86}, {30, 86}, {96, 40}, {112 + flutter, -10}, {0, -20}, {-112 - flutter, -10}, {-96, 40}});
    });
  }
  DrawUnion(cr, s, Formed(p), UnderHead());
  Rgb line = p.line;
  for (int side : {-1, 1}) {
    Seam(cr, [&](cairo_t* k) { LimbCross(k, l.arm, spec.sleeve - 0.13, side, 8); }, line);
    Pt e = LimbAt(l.arm, 0.5, side);
    if (spec.sleeve > 0.55) Fold(cr, {e.x - side * 12, e.y + 4}, {e.x - side * 2, e.y - 3}, {e.x + side * 4, e.y + 6}, p.fill, 2.4);
    // Lapels.
    if (!spec.cape && !spec.fur) {
      Paint lap = PaintOf(Mix(p.fill, LineOf(p.fill), 0.12));
      DrawUnion(cr, {PolyShape({{side * 26.0, 82}, {side * 16.0, 60}, {side * 6.0, 14}, {side * 30.0, 50}, {side * 40.0, 76}})}, lap);
    }
    if (shape == 0 || shape == 3 || shape == 2) {
      const double pocketX = side * std::max(26.0, CoatHalf(hem + 39) * 0.55);
      Seam(cr, [&](cairo_t* k) { cairo_rectangle(k, pocketX - 11, hem + 30, 22, 18); }, line);
    }
  }
  Buttons(cr, 12, 0, std::max(hem + 20, -60.0), shape == 3 ? 4 : 3, Mix(p.fill, LineOf(p.fill), 0.5));
  if (spec.cape) {
    DrawUnion(cr, {[](cairo_t* k) { Circle(k, 0, 72, 9); }}, PaintOf(Hex(0xFFE27A)));
  }
  if (spec.fur) {
    // The fur collar on top, soft and light.
    DrawUnion(cr, {[](cairo_t* k) { SmoothClosed(k, {{-30, 90}, {30, 90}, {70, 76}, {64, 46}, {0, 40}, {-64, 46}, {-70, 76}}); }}, PaintOf(Hex(0xFFF6EC)));
    for (int q = -2; q <= 2; ++q) Fold(cr, {q * 22.0, 82}, {q * 24.0, 66}, {q * 26.0, 50}, Hex(0xFFF6EC), 1.8, 0.5);
  }
}

// Skin-toned coat: the base holds arms and hands in white to light grey (tinted with the skin
// colour); the colour layer holds the garment with short or no sleeves.
void DrawCoatHBase(cairo_t* cr) {
  // The body's own arms and the round of its shoulders, so the outline is the body's.
  std::vector<Shape> s{NeckAndShoulders()};
  for (int side : {-1, 1})
    for (auto& arm : ArmShapes(side)) s.push_back(arm);
  cairo_save(cr);
  ClipToArms(cr);
  DrawUnion(cr, s, Formed(SkinPaint(), 4));
  cairo_restore(cr);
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
    case 6:  // long sleeveless vest down to the knees
    case 11:  // sleeveless trench, flared
      for (int side : {-1, 1})
        s.push_back([side, shape](cairo_t* k) {
          const double hem = shape == 6 ? -205 : -150, fl = shape == 6 ? 14 : 36;
          cairo_new_sub_path(k);
          cairo_move_to(k, side * 28, 82);
          for (int q = 0; q <= 24; ++q) {
            const double y = 74 - (74 - hem) * q / 24, t = q / 24.0;
            cairo_line_to(k, side * (CoatHalf(y) + 7 + fl * t * t), y);
          }
          cairo_line_to(k, side * 4, hem);
          cairo_line_to(k, side * 6, 10);
          cairo_close_path(k);
        });
      break;
    case 7:  // cropped bolero without sleeves
      for (int side : {-1, 1})
        s.push_back(PolyShape({{side * 24.0, 82}, {side * (TorsoHalf(80) + 10), 80}, {side * 72.0, 50}, {side * 60.0, 30}, {side * 20.0, 34}, {side * 12.0, 60}}));
      break;
    case 8:  // ruffled capelet
      s.push_back([](cairo_t* k) { SmoothClosed(k, {{-30, 88}, {30, 88}, {86, 56}, {96, 26}, {0, 20}, {-96, 26}, {-86, 56}}); });
      s.push_back(ScallopBand(-100, 100, 26, 10, 10, 10));
      break;
    case 9:  // kimono jacket with wide open sleeves
      for (int side : {-1, 1}) {
        s.push_back(PolyShape({{side * 24.0, 82}, {side * (TorsoHalf(80) + 10), 80}, {side * 68.0, 30}, {side * 70.0, -70}, {side * 6.0, -70}, {side * 8.0, 40}}));
        s.push_back(LimbShape(l.arm, 0, 0.72, side, 10, 30));
      }
      break;
    case 10:  // short poncho
      s.push_back([sway](cairo_t* k) { SmoothClosed(k, {{-26, 86}, {26, 86}, {86, 50}, {106 + sway, 0}, {0, -18}, {-106 - sway, 0}, {-86, 50}}); });
      break;
    case 12:  // cropped shrug with long sleeves
      for (int side : {-1, 1}) {
        s.push_back(PolyShape({{side * 24.0, 82}, {side * (TorsoHalf(80) + 10), 80}, {side * 72.0, 50}, {side * 62.0, 26}, {side * 26.0, 34}, {side * 14.0, 62}}));
        s.push_back(LimbShape(l.arm, 0, 0.94, side, 7, 5));
        s.push_back(ShoulderCap(side, 7));
      }
      break;
    case 13:  // long open cardigan with sleeves to the elbow
      for (int side : {-1, 1}) {
        s.push_back([side](cairo_t* k) {
          cairo_new_sub_path(k);
          cairo_move_to(k, side * 26, 82);
          for (int q = 0; q <= 24; ++q) {
            const double y = 76 - (76 + 176) * q / 24.0, t = q / 24.0;
            cairo_line_to(k, side * (CoatHalf(y) + 8 + 10 * t * t), y);
          }
          cairo_line_to(k, side * 10, -176);
          cairo_line_to(k, side * 8, 20);
          cairo_close_path(k);
        });
        s.push_back(LimbShape(l.arm, 0, 0.56, side, 8, 10));
        s.push_back(ShoulderCap(side, 8));
      }
      break;
    case 14:  // hooded cape down to the hips
      s.push_back([sway](cairo_t* k) {
        SmoothClosed(k, {{-28, 84}, {28, 84}, {88, 62}, {118, 10}, {128 + sway, -78}, {60, -92}, {0, -96}, {-60, -92}, {-128 - sway, -78}, {-118, 10}, {-88, 62}});
      });
      for (int side : {-1, 1})
        s.push_back(SmoothShape({{side * 20.0, 70}, {side * 25.0, 86}, {side * 42.0, 97}, {side * 66.0, 94}, {side * 84.0, 78}, {side * 58.0, 66}}));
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
  if (shape == 12)
    for (int side : {-1, 1}) DrawUnion(cr, {LimbShape(l.arm, 0.84, 0.94, side, 8, 5)}, PaintOf(Mix(p.fill, LineOf(p.fill), 0.2)));
  if (shape == 13) {
    for (int side : {-1, 1}) {
      Seam(cr, [&](cairo_t* k) { cairo_rectangle(k, side * 44.0 - 12, -128, 24, 20); }, p.line);
      Fold(cr, {side * 40.0, -20}, {side * 44.0, -70}, {side * 42.0, -160}, p.fill, 2.2, 0.4);
    }
    Buttons(cr, 12, 40, -60, 4, Mix(p.fill, Rgb{1, 1, 1}, 0.6));
  }
  if (shape == 14) {
    for (int side : {-1, 1}) Fold(cr, {side * 70.0, 40}, {side * 90.0, -20}, {side * 96.0, -80}, p.fill, 2.4, 0.45);
    DrawUnion(cr, {CircleShape(0, 70, 7)}, PaintOf(Hex(0xFFE27A)));
  }
}

// ---- L: socks ---------------------------------------------------------------------------------
// Socks combine a height, a top edge and whether they cover the foot.
enum class SockTop { Band, Frill, Bow, Cuff, Lace, Pompom, Warmer };

struct SockSpec {
  double top;    // leg parameter of the top edge (0: tights up to the waist)
  SockTop edge;
  bool foot = true;
  double left = -1;  // odd socks: the top of the left one (-1: as the right)
  double end = 0.97; // footless: where the leg ends (leggings cut above the ankle)
};

void DrawSocks(cairo_t* cr, const SockSpec& sk, const Paint& p) {
  const auto& l = L();
  const Rgb f = p.fill;
  std::vector<Shape> s;
  const bool warmer = sk.edge == SockTop::Warmer;
  auto topOf = [&](int side) { return side < 0 && sk.left >= 0 ? sk.left : sk.top; };
  for (int side : {-1, 1}) {
    if (warmer) {
      // A loose tube that gathers in soft rings down to the ankle.
      s.push_back(LimbShape(l.leg, sk.top, 0.97, side, 8, 4));
      for (int q = 0; q < 4; ++q) {
        Pt c = LimbAt(l.leg, sk.top + (0.97 - sk.top) * (q + 0.5) / 4, side);
        s.push_back(EllipseShape(c.x, c.y, LimbHalfWidth(l.leg, sk.top + (0.97 - sk.top) * (q + 0.5) / 4, 10) + 12, 9));
      }
    } else {
      s.push_back(LimbShape(l.leg, std::max(topOf(side), 0.02), sk.foot ? 1 : sk.end, side, 2.5));
    }
    if (sk.foot) s.push_back(FootShape(side, 2.5));
  }
  if (sk.top <= 0) s.push_back(TorsoPiece(-40, -128, 3, 0, {{-50, -40}, {0, -42}, {50, -40}}, 0));
  DrawUnion(cr, s, Formed(p, 4));
  for (int side : {-1, 1}) {
    const double u = topOf(side);
    // A soft wrinkle at the ankle.
    Pt a = LimbAt(l.leg, 0.93, side);
    if (sk.end > 0.93) Fold(cr, {a.x - 10, a.y + 3}, {a.x, a.y - 1}, {a.x + 10, a.y + 2}, f, 1.8, 0.45);
    if (!sk.foot) {
      Pt e = LimbAt(l.leg, sk.end - 0.005, side);
      const double ew = LimbHalfWidth(l.leg, sk.end, 2.5);
      InnerLine(cr, {e.x - ew, e.y + 4}, {e.x, e.y + 2}, {e.x + ew, e.y + 4}, f, 1.5);
    }
    if (u <= 0 || warmer) continue;
    Pt c = LimbAt(l.leg, u + 0.02, side);
    const double w = LimbHalfWidth(l.leg, u, 3);
    const Paint band = PaintOf(Mix(f, Rgb{1, 1, 1}, 0.4));
    switch (sk.edge) {
      case SockTop::Band: DrawUnion(cr, {LimbShape(l.leg, u, u + 0.04, side, 3.5)}, band); break;
      case SockTop::Cuff: DrawUnion(cr, {LimbShape(l.leg, u, u + 0.12, side, 10)}, band); break;
      case SockTop::Frill:
        DrawUnion(cr, {[c, w](cairo_t* k) { for (int q = -2; q <= 2; ++q) Circle(k, c.x + q * (w * 0.45 + 2), c.y + 4, 11); }}, PaintOf(Hex(0xFFFFFF)));
        break;
      case SockTop::Lace: DrawUnion(cr, {ScallopBand(c.x - w - 9, c.x + w + 9, c.y - 4, 10, 9, 5)}, PaintOf(Hex(0xFFFFFF))); break;
      case SockTop::Bow:
        DrawUnion(cr, {LimbShape(l.leg, u, u + 0.04, side, 3.5)}, band);
        DrawUnion(cr, {BowShape(c.x + side * (w * 0.6), c.y + 4, 21, 14, 18)}, PaintOf(Mix(f, LineOf(f), 0.35)));
        break;
      case SockTop::Pompom:
        DrawUnion(cr, {LimbShape(l.leg, u, u + 0.04, side, 3.5)}, band);
        DrawUnion(cr, {CircleShape(c.x + side * (w + 10), c.y + 6, 16)}, PaintOf(Mix(f, Rgb{1, 1, 1}, 0.6)));
        break;
      default: break;
    }
  }
}

SockSpec SockOf(int i) {
  using T = SockTop;
  const SockSpec kRows[] = {
      {0.93, T::Band},  {0.84, T::Frill},  {0.48, T::Band},  {0.32, T::Band},  {0.74, T::Lace},  {0.0, T::Band},
      {0.62, T::Bow},   {0.93, T::Frill},  {0.4, T::Cuff},   {0.14, T::Band},  {0.74, T::Pompom}, {0.5, T::Warmer, false},
      {0.84, T::Band},  {0.22, T::Bow},    {0.0, T::Band, false}, {0.93, T::Pompom}, {0.55, T::Band, false}, {0.14, T::Band, false},
      {0.84, T::Bow},   {0.32, T::Band, false}, {0.25, T::Warmer, false}, {0.88, T::Cuff}, {0.62, T::Band, false}, {0.66, T::Pompom},
      {0.72, T::Warmer, false}, {0.84, T::Pompom},   {0.62, T::Frill}, {0.93, T::Band, true, 0.32}, {0.0, T::Band, false, -1, 0.6}, {0.32, T::Band},
      {0.84, T::Frill, true, 0.14}, {0.0, T::Band},    {0.62, T::Bow},   {0.74, T::Lace},  {0.48, T::Cuff},  {0.14, T::Band}};
  return kRows[i % 36];
}

// ---- M: shoes ---------------------------------------------------------------------------------
const Rgb kBellGold = Hex(0xF2C64E);

// A shoe combines how far up the leg it reaches, the toe, the sole and what sits on it.
enum class ShoeDeco { None, Laces, Strap, Bow, Ears, Pompom, Wings, Wheels, Fur, Heel, Sandal, Blade, Flower, Ribbons, Frog, Buckle, Flat, FlipFlop, Flipper, Elf };

struct ShoeSpec {
  double shaft = 1;       // leg parameter where the shaft starts (1: no shaft)
  double shaftWide = 5;   // how far the shaft stands off the leg
  double toe = 5;         // how far the shoe stands off the foot
  double sole = 4;        // sole height
  ShoeDeco deco = ShoeDeco::None;
  bool pointy = false;
};

// The foot as the shoes see it: a rounded shape `extra` units outside the skin. Its half width at
// height y (0 above and below it), so straps and openings can follow its curve.
double FootHalfAt(double y, double extra) {
  const auto& l = L();
  const double ry = l.footRy + extra, t = (y - l.foot.y) / ry;
  return t <= -1 || t >= 1 ? 0 : (l.footRx + extra) * std::sqrt(1 - t * t);
}

// A strap across the foot between heights y0 (lower edge at the middle) and y1: its ends meet the
// foot's edges `extra` units out, and it arches up by `arch` at the middle where the instep rises.
Shape FootStrap(int side, double y0, double y1, double extra, double arch) {
  return [=](cairo_t* cr) {
    const double fx = side * L().foot.x;
    const int n = 16;
    cairo_new_sub_path(cr);
    for (int k = 0; k <= n; ++k) {
      const double t = -1 + 2.0 * k / n, hw = FootHalfAt(y0 - arch, extra);
      cairo_line_to(cr, fx + t * hw, y0 - arch * t * t);
    }
    for (int k = n; k >= 0; --k) {
      const double t = -1 + 2.0 * k / n, hw = FootHalfAt(y1 - arch, extra);
      cairo_line_to(cr, fx + t * hw, y1 - arch * t * t);
    }
    cairo_close_path(cr);
  };
}

// A strap round the ankle: it follows the leg's edges and curves down at the front, where the
// ankle is closest to the viewer.
Shape AnkleStrap(int side, double u0, double u1, double extra, double sag) {
  return [=](cairo_t* cr) {
    const auto& l = L();
    const int n = 16;
    Pt c0 = LimbAt(l.leg, u0, side), c1 = LimbAt(l.leg, u1, side);
    const double w0 = LimbHalfWidth(l.leg, u0, extra) + extra, w1 = LimbHalfWidth(l.leg, u1, extra) + extra;
    cairo_new_sub_path(cr);
    for (int k = 0; k <= n; ++k) {
      const double t = -1 + 2.0 * k / n;
      cairo_line_to(cr, c0.x + t * w0, c0.y - sag * (1 - t * t));
    }
    for (int k = n; k >= 0; --k) {
      const double t = -1 + 2.0 * k / n;
      cairo_line_to(cr, c1.x + t * w1, c1.y - sag * (1 - t * t));
    }
    cairo_close_path(cr);
  };
}

// A sandal: a footbed under the foot with its lighter top face, a wide strap over the toes, a
// strap round the ankle with its buckle on the outside, and a thin strap down the instep joining
// them. The foot shows between the straps.
void DrawSandal(cairo_t* cr, int side, const Paint& p) {
  const auto& l = L();
  const double fx = side * l.foot.x, sx = side, fy = l.foot.y;
  const Rgb f = p.fill, cork = Hex(0xE2BE8E);
  const double half = l.footRx + 3.5;
  // The sole's edge, and on it the footbed seen a little from above.
  DrawUnion(cr, {[=](cairo_t* k) { SmoothClosed(k, {{fx - half, l.sole + 1}, {fx, l.sole + 4}, {fx + half, l.sole + 1}, {fx + half - 3, l.sole - 4}, {fx, l.sole - 6}, {fx - half + 3, l.sole - 4}}); }},
            Formed(PaintOf(Mix(cork, f, 0.3)), 3));
  DrawUnion(cr, {EllipseShape(fx, l.sole + 0.5, half - 3.5, 2.8)}, PaintOf(Mix(cork, Rgb{1, 1, 1}, 0.4)));
  // The instep strap first, so the cross straps lie over its ends.
  Pt a = LimbAt(l.leg, 0.965, side);
  const double ix = (fx + a.x) / 2;
  DrawUnion(cr, {[=](cairo_t* k) { SmoothClosed(k, {{ix - 3.5, fy - 6}, {ix + 3.5, fy - 6}, {a.x + 3, a.y - 6}, {a.x - 3, a.y - 6}}); }},
            Formed(PaintOf(f), 2));
  DrawUnion(cr, {FootStrap(side, fy - 10, fy + 1, 2.5, -3.5)}, Formed(PaintOf(f), 3));
  DrawUnion(cr, {AnkleStrap(side, 0.952, 0.978, 2.5, 3)}, Formed(PaintOf(f), 2));
  Pt b = LimbAt(l.leg, 0.965, side);
  const double bx = b.x + sx * (LimbHalfWidth(l.leg, 0.965, 2.5) - 4);
  DrawUnion(cr, {RoundRectShape(bx - 3.2, b.y - 5.2, bx + 3.2, b.y + 1.2, 1.5)}, PaintOf(Hex(0xFFE27A)));
  // A little flower where the straps cross.
  DrawUnion(cr, {[=](cairo_t* k) { Flower(k, ix, fy - 4.5, 7, 5); }}, PaintOf(Mix(f, Rgb{1, 1, 1}, 0.55)));
  SetRgb(cr, Hex(0xFFE27A));
  Circle(cr, ix, fy - 4.5, 2.2);
  cairo_fill(cr);
}

// A flip-flop: a thick sole under the foot and a thong whose two straps part from between the
// toes to both sides of the foot, with a flower where they meet.
void DrawFlipFlop(cairo_t* cr, int side, const Paint& p) {
  const auto& l = L();
  const double fx = side * l.foot.x, fy = l.foot.y;
  const Rgb f = p.fill;
  const double half = l.footRx + 5;
  DrawUnion(cr, {[=](cairo_t* k) { SmoothClosed(k, {{fx - half, l.sole + 2}, {fx, l.sole + 5}, {fx + half, l.sole + 2}, {fx + half - 2, l.sole - 7}, {fx, l.sole - 9}, {fx - half + 2, l.sole - 7}}); }},
            Formed(PaintOf(Mix(f, Rgb{1, 1, 1}, 0.45)), 3));
  DrawUnion(cr, {EllipseShape(fx, l.sole + 1, half - 3.5, 3)}, PaintOf(Mix(f, Rgb{1, 1, 1}, 0.7)));
  const Pt knot{fx, fy - 8};
  for (int e : {-1, 1}) {
    const double ex = fx + e * FootHalfAt(fy + 4, 2), ey = fy + 4;
    DrawUnion(cr, {[=](cairo_t* k) {
                TaperedCurve(k, knot.x, knot.y, knot.x + e * 6, knot.y + 8, ex - e * 8, ey + 2, ex, ey - 4, 6.5, 5);
              }},
              Formed(PaintOf(f), 2));
  }
  DrawUnion(cr, {[=](cairo_t* k) { Flower(k, knot.x, knot.y, 7.5, 5); }}, PaintOf(Mix(f, Rgb{1, 1, 1}, 0.6)));
  SetRgb(cr, Hex(0xFFE27A));
  Circle(cr, knot.x, knot.y, 2.4);
  cairo_fill(cr);
}

// A ballet flat: a soft low shoe that covers the toes and the sides of the foot and leaves the
// instep bare above its curved opening, with a binding along the opening, a thin sole and a small
// flat bow at the front.
void DrawBalletFlat(cairo_t* cr, int side, const Paint& p) {
  const auto& l = L();
  const double fx = side * l.foot.x, fy = l.foot.y, sx = side;
  const double rx = l.footRx + 2.5, ry = l.footRy + 2.5;
  const Rgb f = p.fill;
  // The foot's outline from the top of the inner side wall down round the toes to the outer one,
  // then the opening's curve back across the instep: it leaves each wall along the foot's own
  // curve and is lowest at the front.
  const double aIn = std::asin(0.8), aOut = std::asin(0.76), dip = fy + ry * 0.24;
  const Shape shoe = [=](cairo_t* k) {
    auto at = [&](double a) { return Pt{fx + sx * rx * std::cos(a) * (std::cos(a) > 0 ? 1.04 : 1.0), fy + ry * std::sin(a)}; };
    auto dir = [&](double a) {
      const double dx = -rx * std::sin(a) * sx, dy = ry * std::cos(a), n = std::hypot(dx, dy);
      return Pt{dx / n, dy / n};
    };
    const double a0 = M_PI - aIn, a1 = 2 * M_PI + aOut;
    cairo_new_sub_path(k);
    const int n = 28;
    for (int q = 0; q <= n; ++q) {
      const Pt pt = at(a0 + (a1 - a0) * q / n);
      cairo_line_to(k, pt.x, pt.y);
    }
    const Pt o = at(a1), od = dir(a1), i = at(a0), id = dir(a0);
    cairo_curve_to(k, o.x + od.x * 4, o.y + od.y * 4, fx + sx * rx * 0.55, dip, fx, dip);
    cairo_curve_to(k, fx - sx * rx * 0.55, dip, i.x - id.x * 4, i.y - id.y * 4, i.x, i.y);
    cairo_close_path(k);
  };
  DrawUnion(cr, {shoe}, Formed(p, 4), nullptr, [=](cairo_t* k) { Ellipse(k, fx - 12, fy - 5, 6, 3); });
  // The binding along the opening.
  InnerLine(cr, {{fx - sx * rx * 0.56, fy + ry * 0.7}, {fx - sx * rx * 0.3, dip + 1}, {fx, dip - 2.5},
                 {fx + sx * rx * 0.3, dip + 1}, {fx + sx * rx * 0.62, fy + ry * 0.68}},
            Mix(f, LineOf(f), 0.55), 2.4);
  // The thin sole under the toes.
  cairo_save(cr);
  cairo_new_path(cr);
  shoe(cr);
  cairo_clip(cr);
  SetRgb(cr, Mix(f, LineOf(f), 0.45));
  cairo_rectangle(cr, fx - rx - 6, fy - ry - 4, 2 * rx + 12, 7);
  cairo_fill(cr);
  cairo_restore(cr);
  DrawUnion(cr, {BowShape(fx, dip - 1.5, 7.5, 4.2, 5)}, PaintOf(Mix(f, LineOf(f), 0.18)));
}

// A swimming flipper: a rubber shoe over the foot and a wide fin fanning out below and beside it,
// with ribs along the fin and a strap round the heel.
void DrawFlipper(cairo_t* cr, int side, const Paint& p) {
  const auto& l = L();
  const double fx = side * l.foot.x, fy = l.foot.y, sx = side;
  const Rgb f = p.fill, fin = Mix(f, Rgb{1, 1, 1}, 0.25);
  // The fin: from the sides of the foot out to a wide, softly scalloped edge at the floor.
  const double y1 = -405, inner = fx - sx * 42, outer = fx + sx * 60;
  std::vector<std::pair<double, double>> edge{{fx - sx * 20, fy + 4}, {fx - sx * 34, fy - 20}};
  for (int q = 0; q <= 6; ++q) {
    const double t = q / 6.0, x = inner + (outer - inner) * t;
    edge.push_back({x, y1 + (q % 2 ? 6 : 0) + 3 * std::sin(M_PI * t)});
  }
  edge.push_back({fx + sx * 50, fy - 20});
  edge.push_back({fx + sx * 22, fy + 4});
  DrawUnion(cr, {SmoothShape(edge)}, Formed(PaintOf(fin), 4));
  for (int q = -1; q <= 1; ++q)
    InnerLine(cr, {{fx + q * 8, fy - 16}, {fx + q * 18 + sx * 4, fy - 30}, {fx + q * 28 + sx * 8, y1 + 10}}, InnerLineOf(fin), 2.2);
  DrawUnion(cr, {FootShape(side, 2.5)}, Formed(p, 4), nullptr, [=](cairo_t* k) { Ellipse(k, fx - sx * 6, fy + 10, 8, 4.5); });
  DrawUnion(cr, {AnkleStrap(side, 0.95, 0.985, 3, 2)}, Formed(PaintOf(Mix(f, LineOf(f), 0.3)), 2));
}

// An elf's shoe: soft and pointed, its toe curling up outwards into a spiral with a bell on it.
void DrawElfShoe(cairo_t* cr, int side, const Paint& p) {
  const auto& l = L();
  const double fx = side * l.foot.x, fy = l.foot.y, sx = side;
  const Rgb f = p.fill;
  const Shape toe = [=](cairo_t* k) {
    TaperedCurve(k, fx + sx * 12, fy - 8, fx + sx * 52, fy - 26, fx + sx * 76, fy + 4, fx + sx * 56, fy + 22, 22, 4);
  };
  DrawUnion(cr, {FootShape(side, 4), toe, LimbShape(l.leg, 0.9, 0.99, side, 4, 3)}, Formed(p, 5), nullptr,
            [=](cairo_t* k) { Ellipse(k, fx - sx * 6, fy + 8, 8, 4.5); });
  // A pointed cuff round the ankle, and the bell on the curled tip.
  Pt a = LimbAt(l.leg, 0.93, side);
  const double hw = LimbHalfWidth(l.leg, 0.93, 6) + 6;
  std::vector<std::pair<double, double>> cuff{{a.x - hw, a.y + 6}, {a.x + hw, a.y + 6}};
  for (int q = 0; q <= 4; ++q) cuff.push_back({a.x + hw - 2 * hw * q / 4, a.y - (q % 2 ? 4 : 12)});
  DrawUnion(cr, {PolyShape(cuff)}, Formed(PaintOf(Mix(f, LineOf(f), 0.25)), 2));
  DrawUnion(cr, {CircleShape(fx + sx * 54, fy + 27, 6)}, PaintOf(kBellGold));
  SetRgb(cr, LineOf(kBellGold));
  Circle(cr, fx + sx * 54, fy + 25, 1.6);
  cairo_fill(cr);
}

void DrawShoe(cairo_t* cr, int side, const ShoeSpec& sp, const Paint& p) {
  const auto& l = L();
  const double fx = side * l.foot.x, fy = l.foot.y, sx = side;
  const Rgb f = p.fill;
  const Rgb soleC = sp.deco == ShoeDeco::Laces || sp.sole >= 7 ? Hex(0xFFFFFF) : Mix(f, LineOf(f), 0.45);
  // Behind the shoe: wings, a heel.
  if (sp.deco == ShoeDeco::Wings)
    DrawUnion(cr, {[=](cairo_t* k) { SmoothClosed(k, {{fx + sx * 18, fy + 6}, {fx + sx * 44, fy + 30}, {fx + sx * 58, fy + 26}, {fx + sx * 50, fy + 12}, {fx + sx * 56, fy + 4}, {fx + sx * 30, fy - 4}}); }},
              PaintOf(Hex(0xFFFFFF)));
  // Shoes with a drawing of their own.
  using OwnDrawing = void (*)(cairo_t*, int, const Paint&);
  const std::pair<ShoeDeco, OwnDrawing> kOwn[] = {{ShoeDeco::Sandal, DrawSandal},   {ShoeDeco::Flat, DrawBalletFlat},
                                                  {ShoeDeco::FlipFlop, DrawFlipFlop}, {ShoeDeco::Flipper, DrawFlipper},
                                                  {ShoeDeco::Elf, DrawElfShoe}};
  for (const auto& [deco, draw] : kOwn)
    if (sp.deco == deco) {
      draw(cr, side, p);
      return;
    }
  std::vector<Shape> s;
  s.push_back(FootShape(side, sp.toe));
  if (sp.pointy) s.push_back(PolyShape({{fx + sx * 14, fy + 16}, {fx + sx * (l.footRx + sp.toe + 16), fy - 12}, {fx + sx * 14, fy - 20}}));
  if (sp.shaft < 1) {
    s.push_back(LimbShape(l.leg, sp.shaft, 0.99, side, sp.shaftWide, sp.deco == ShoeDeco::Fur ? 0 : 3));
  }
  if (sp.sole > 0) s.push_back(RoundRectShape(fx - l.footRx - sp.toe - 1, l.sole - sp.sole - sp.toe + 2, fx + l.footRx + sp.toe + 1, l.sole - sp.toe + 10, 6));
  DrawUnion(cr, s, Formed(p, 5), nullptr, [=](cairo_t* k) { Ellipse(k, fx - sx * 6, fy + 10, 9, 5); });
  if (sp.sole > 0)
    DrawUnion(cr, {RoundRectShape(fx - l.footRx - sp.toe - 1, l.sole - sp.sole - sp.toe + 2, fx + l.footRx + sp.toe + 1, l.sole - sp.toe + 3, 5)}, PaintOf(soleC));
  // A crease where the foot bends.
  Fold(cr, {fx - 10, fy + 4}, {fx, fy + 1}, {fx + 10, fy + 4}, f, 1.8, 0.4);
  const double top = sp.shaft < 1 ? sp.shaft : 0.9;
  switch (sp.deco) {
    case ShoeDeco::Laces:
      for (int q = 0; q < 3; ++q) InnerLine(cr, {fx - 9, fy + 12 - q * 7}, {fx, fy + 9 - q * 7}, {fx + 9, fy + 12 - q * 7}, Hex(0x888888), 2.4);
      break;
    case ShoeDeco::Strap:
      DrawUnion(cr, {RoundRectShape(fx - l.footRx - sp.toe, fy + 8, fx + l.footRx + sp.toe, fy + 15, 3)}, PaintOf(Mix(f, LineOf(f), 0.3)));
      DrawUnion(cr, {CircleShape(fx + sx * 16, fy + 11, 4)}, PaintOf(Hex(0xFFE27A)));
      break;
    case ShoeDeco::Bow: DrawUnion(cr, {BowShape(fx, fy + 12, 12, 7)}, PaintOf(Mix(f, LineOf(f), 0.3))); break;
    case ShoeDeco::Ears:
      for (int e : {-1, 1}) DrawUnion(cr, {EllipseShape(fx + e * 12, fy + 34, 8, 20)}, PaintOf(f));
      DrawUnion(cr, {CircleShape(fx - 9, fy + 6, 3), CircleShape(fx + 9, fy + 6, 3)}, PaintOf(Hex(0x3A2530)));
      break;
    case ShoeDeco::Pompom: DrawUnion(cr, {CircleShape(fx, fy + 22, 19)}, PaintOf(Mix(f, Rgb{1, 1, 1}, 0.6))); break;
    case ShoeDeco::Wheels:
      for (int q : {-1, 1}) DrawUnion(cr, {CircleShape(fx + q * 17, l.sole - sp.sole - 16, 12)}, PaintOf(Hex(0xFFE27A)));
      break;
    case ShoeDeco::Blade:
      DrawUnion(cr, {RoundRectShape(fx - 32, l.sole - sp.sole - 16, fx + 34, l.sole - sp.sole - 10, 3),
                     RoundRectShape(fx - 20, l.sole - sp.sole - 12, fx - 14, l.sole - sp.sole + 2, 2),
                     RoundRectShape(fx + 14, l.sole - sp.sole - 12, fx + 20, l.sole - sp.sole + 2, 2)},
                PaintOf(Hex(0xD8DCE8)));
      break;
    case ShoeDeco::Fur: DrawUnion(cr, {LimbShape(l.leg, top - 0.02, top + 0.07, side, sp.shaftWide + 6)}, PaintOf(Hex(0xFFF6EC))); break;
    case ShoeDeco::Heel:
      DrawUnion(cr, {PolyShape({{fx - sx * 22, l.sole - 4}, {fx - sx * 10, l.sole - 4}, {fx - sx * 13, l.sole - 24}, {fx - sx * 20, l.sole - 24}})}, PaintOf(Mix(f, LineOf(f), 0.3)));
      break;
    case ShoeDeco::Flower:
      DrawUnion(cr, {[=](cairo_t* k) { Flower(k, fx, fy + 12, 14, 5); }}, PaintOf(Hex(0xFFFFFF)));
      DrawUnion(cr, {CircleShape(fx, fy + 12, 4)}, PaintOf(Hex(0xFFE27A)));
      break;
    case ShoeDeco::Ribbons:
      for (int q = 0; q < 3; ++q) {
        Pt a = LimbAt(l.leg, 0.98 - q * 0.05, side), b = LimbAt(l.leg, 0.95 - q * 0.05, side);
        StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, a.x - 14, a.y); cairo_line_to(k, b.x + 14, b.y); cairo_move_to(k, a.x + 14, a.y); cairo_line_to(k, b.x - 14, b.y); }, Mix(f, LineOf(f), 0.3), 3);
      }
      break;
    case ShoeDeco::Frog:
      for (int e : {-1, 1}) {
        DrawUnion(cr, {CircleShape(fx + e * 14, fy + 30, 11)}, PaintOf(Hex(0xFFFFFF)));
        SetRgb(cr, Hex(0x2A2030));
        Circle(cr, fx + e * 14, fy + 30, 5);
        cairo_fill(cr);
      }
      break;
    case ShoeDeco::Buckle: {
      Pt b = LimbAt(l.leg, top + 0.05, side);
      DrawUnion(cr, {LimbShape(l.leg, top + 0.03, top + 0.07, side, sp.shaftWide + 1)}, PaintOf(Mix(f, LineOf(f), 0.35)));
      DrawUnion(cr, {RoundRectShape(b.x - 6, b.y - 5, b.x + 6, b.y + 5, 2)}, PaintOf(Hex(0xFFE27A)));
      break;
    }
    default: break;
  }
  if (sp.shaft < 1 && sp.deco != ShoeDeco::Fur) {
    Pt c = LimbAt(l.leg, sp.shaft + 0.03, side);
    InnerLine(cr, {c.x - 12, c.y}, {c.x, c.y - 2}, {c.x + 12, c.y}, f, 1.5);
  }
}

ShoeSpec ShoeOf(int i) {
  using D = ShoeDeco;
  // shaft, shaft width, toe, sole, decoration, pointy toe
  const ShoeSpec kRows[] = {
      {1, 5, 5, 7, D::Laces, false},     {1, 5, 3, 3, D::Strap, false},    {1, 5, 1.5, 0, D::Flat, false},
      {1, 5, 3, 3, D::Sandal, false},    {1, 5, 9, 3, D::Ears, false},     {0.86, 5, 5, 5, D::None, false},
      {0.62, 10, 6, 6, D::None, false},  {0.48, 4, 4, 5, D::Buckle, false}, {0.78, 5, 5, 8, D::Laces, false},
      {1, 5, 4, 16, D::Strap, false},    {0.86, 6, 6, 5, D::Wheels, false}, {0.72, 7, 7, 6, D::Fur, false},
      {1, 5, 10, 10, D::None, false},    {1, 5, 2.5, 2, D::Heel, true},    {1, 5, 7, 2, D::Pompom, false},
      {1, 5, 5, 7, D::Wings, false},     {0.6, 6, 4, 6, D::Heel, true},    {0.8, 12, 12, 8, D::None, false},
      {1, 5, 3, 18, D::Flower, false},   {1, 5, 1.5, 0, D::Ribbons, false}, {1, 5, 4, 5, D::Buckle, false},
      {0.86, 5, 4, 4, D::Blade, false},  {0.8, 8, 6, 6, D::Frog, false},   {0.36, 4, 4, 5, D::Fur, false},
      {1, 5, 4, 4, D::None, true},       {0.76, 3, 4, 3, D::Bow, false},   {1, 5, 4, 0, D::Flipper, false},
      {1, 5, 4, 0, D::Elf, false},     {0.86, 5, 5, 5, D::None, false},  {0.62, 10, 6, 6, D::None, false},
      {1, 5, 1.5, 0, D::Flat, false},    {1, 5, 9, 3, D::Ears, false},     {0.78, 5, 5, 8, D::Laces, false},
      {1, 5, 3, 3, D::FlipFlop, false},  {0.48, 4, 4, 5, D::Buckle, false}, {1, 5, 4, 16, D::Strap, false}};
  return kRows[i % 36];
}

// The feet and ankles, in a middle skin tone with the body's own outline, the legs fading out
// upwards.
void DrawBareFeet(cairo_t* cr) {
  const auto& l = L();
  const Rgb skin = SkinColor(2);
  Paint p = PaintOf(skin);
  p.line = Mix(skin, SkinPaint().line, 0.75);
  cairo_push_group(cr);
  for (int side : {-1, 1}) DrawUnion(cr, {FootShape(side, 0), LimbShape(l.leg, 0.86, 0.99, side, 0)}, p);
  cairo_pop_group_to_source(cr);
  cairo_pattern_t* fade = cairo_pattern_create_linear(0, l.foot.y + 14, 0, l.foot.y + 40);
  cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
  cairo_mask(cr, fade);
  cairo_pattern_destroy(fade);
}

void DrawShoes(cairo_t* cr, const ShoeSpec& sp, const Paint& p) {
  for (int side : {-1, 1}) DrawShoe(cr, side, sp, p);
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
        TopSpec t = TopOf(i);
        Paint p = GarmentPaint(i, 1, 9);
        d.code = MakeCode('H', i, false);
        d.box = {-200, -130, 200, 110};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawTop(cr, t, p); };
        break;
      }
      case 'I': {
        TrouserSpec t = TrousersOf(i);
        Paint p = GarmentPaint(i, 9, 6);
        // Every fourth pair is denim.
        if (i % 4 == 1) p = PaintOf(Mix(Hex(0x5C84C4), ClothesColor(i), 0.2));
        d.code = MakeCode('I', i, false);
        d.box = {-120, -400, 120, 100};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawTrousers(cr, t, p); };
        break;
      }
      case 'J': {
        SkirtSpec sk = SkirtOf(i);
        Paint p = GarmentPaint(i, 4, 9);
        d.code = MakeCode('J', i, false);
        d.box = {-220, -360, 220, 110};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawSkirt(cr, sk, p); };
        break;
      }
      case 'K': {
        bool own = i < 18;
        // Skin-toned coats 30 to 32 are kinds of their own, the rest repeat the first twelve.
        int shape = own ? i % 6 : (i >= 30 && i <= 32 ? i - 18 : (i - 18) % 12);
        const CoatSpec spec = CoatOf(i);
        Paint p = GarmentPaint(i, 11, 6);
        d.animated = (i == 5 || i == 11 || i == 20 || i == 22);
        d.code = MakeCode('K', i, d.animated, own ? "O" : "H");
        d.box = {-230, -260, 230, 120};
        if (d.animated) d.frameCount = 4;
        if (own) {
          d.draw = [=](cairo_t* cr, const std::string&, int f) { DrawCoatO(cr, shape, spec, p, f); };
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
        SockSpec sk = SockOf(i);
        Paint p = GarmentPaint(i, 2, 6);
        if (p.pattern == Pattern::Stripes) p.pattern = Pattern::Hoops;
        d.code = MakeCode('L', i, false);
        d.box = {-100, -400, 100, -20};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawSocks(cr, sk, p); };
        break;
      }
      default: {  // 'M'
        ShoeSpec sp = ShoeOf(i);
        Paint p = PaintOf(ClothesColor(i * 5 + 6));
        // Boots in leather browns now and then.
        if (sp.shaft < 0.7 && i % 3 == 1) p = PaintOf(Hex(0x8A5A3C));
        d.code = MakeCode('M', i, false);
        d.box = {-110, -408, 110, -120};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawShoes(cr, sp, p); };
        // Shoes that leave the foot bare show it on their button, so they read as shoes.
        if (sp.deco == ShoeDeco::Flat || sp.deco == ShoeDeco::Sandal || sp.deco == ShoeDeco::FlipFlop)
          d.buttonUnder = [](cairo_t* cr) { DrawBareFeet(cr); };
        break;
      }
    }
    items.push_back(std::move(d));
  }
  return items;
}

}  // namespace ld::gen
