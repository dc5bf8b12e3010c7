// The doll's landmarks, body geometry, body art and palettes (see doll.h).
#include "tools/contentgen/doll.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>


namespace ld::gen {

const Landmarks& L() {
  static const Landmarks kLandmarks;
  return kLandmarks;
}

Pt LimbAt(const Limb& l, double u, int side) {
  double a = (1 - u) * (1 - u), b = 2 * u * (1 - u), c = u * u;
  return {side * (a * l.top.x + b * l.ctrl.x + c * l.end.x), a * l.top.y + b * l.ctrl.y + c * l.end.y};
}

double LimbHalfWidth(const Limb& l, double u, double extra) {
  // A smooth taper through the three widths, then the joint's inward curve and the swell below it.
  const double taper = l.w0 * (2 * u - 1) * (u - 1) + l.w1 * 4 * u * (1 - u) + l.w2 * u * (2 * u - 1);
  const double form = -l.joint * std::exp(-std::pow((u - 0.5) / 0.085, 2)) +
                      l.belly * std::exp(-std::pow((u - 0.7) / 0.12, 2));
  return taper + form * std::clamp(1 - extra / 7, 0.0, 1.0);
}

namespace {
Pt LimbNormal(const Limb& l, double u, int side) {
  Pt a = LimbAt(l, std::max(0.0, u - 0.01), side), b = LimbAt(l, std::min(1.0, u + 0.01), side);
  double dx = b.x - a.x, dy = b.y - a.y, n = std::hypot(dx, dy);
  return {-dy / n, dx / n};
}
}  // namespace

Shape LimbShape(const Limb& l, double u0, double u1, int side, double extra, double flare,
                bool roundEnd) {
  return [=](cairo_t* cr) {
    const int n = 48;
    std::vector<Pt> left, right;
    for (int i = 0; i <= n; ++i) {
      double u = u0 + (u1 - u0) * i / n;
      Pt p = LimbAt(l, u, side), nm = LimbNormal(l, u, side);
      double w = LimbHalfWidth(l, u, extra) + extra + flare * (double(i) / n) * (double(i) / n);
      left.push_back({p.x + nm.x * w, p.y + nm.y * w});
      right.push_back({p.x - nm.x * w, p.y - nm.y * w});
    }
    cairo_new_sub_path(cr);
    for (auto& p : left) cairo_line_to(cr, p.x, p.y);
    if (roundEnd) {
      // Close over the far side of the end with a half circle.
      Pt e = LimbAt(l, u1, side), nm = LimbNormal(l, u1, side);
      Pt tg{nm.y, -nm.x};
      Pt before = LimbAt(l, std::max(0.0, u1 - 0.02), side);
      if (tg.x * (e.x - before.x) + tg.y * (e.y - before.y) < 0) tg = {-tg.x, -tg.y};
      double w = LimbHalfWidth(l, u1, extra) + extra + flare;
      for (int i = 1; i < 12; ++i) {
        double t = M_PI * i / 12;
        cairo_line_to(cr, e.x + nm.x * w * std::cos(t) + tg.x * w * std::sin(t),
                      e.y + nm.y * w * std::cos(t) + tg.y * w * std::sin(t));
      }
    }
    for (auto it = right.rbegin(); it != right.rend(); ++it) cairo_line_to(cr, it->x, it->y);
    cairo_close_path(cr);
  };
}

void LimbCross(cairo_t* cr, const Limb& l, double u, int side, double extra) {
  Pt p = LimbAt(l, u, side), nm = LimbNormal(l, u, side);
  double w = LimbHalfWidth(l, u, extra) + extra;
  cairo_move_to(cr, p.x + nm.x * w, p.y + nm.y * w);
  cairo_line_to(cr, p.x - nm.x * w, p.y - nm.y * w);
}

double TorsoHalf(double y) {
  static const double kProfile[][2] = {{82, 22},  {78, 46},  {73, 57},  {64, 63},   {50, 64},
                                       {30, 58},  {0, 52},   {-42, 47}, {-70, 54},  {-94, 62},
                                       {-110, 57}, {-122, 42}, {-128, 20}};
  const int n = sizeof kProfile / sizeof kProfile[0];
  if (y >= kProfile[0][0]) return kProfile[0][1];
  for (int i = 1; i < n; ++i) {
    if (y >= kProfile[i][0]) {
      double t = (y - kProfile[i][0]) / (kProfile[i - 1][0] - kProfile[i][0]);
      return kProfile[i][1] + (kProfile[i - 1][1] - kProfile[i][1]) * t;
    }
  }
  return kProfile[n - 1][1];
}

Shape TorsoPiece(double yTop, double yBottom, double margin, double flare,
                 const std::vector<std::pair<double, double>>& top, double hemCurve) {
  return [=](cairo_t* cr) {
    std::vector<Pt> side;
    int n = std::max(4, static_cast<int>((yTop - yBottom) / 3));
    for (int i = 0; i <= n; ++i) {
      double y = yTop - (yTop - yBottom) * i / n;
      double t = double(i) / n;
      side.push_back({TorsoHalf(y) + margin + flare * t * t, y});
    }
    cairo_new_sub_path(cr);
    for (auto& p : side) cairo_line_to(cr, -p.x, p.y);
    // Hem: a soft curve dipping by hemCurve at the middle.
    double hw = side.back().x;
    for (int i = 1; i < 16; ++i) {
      double x = -hw + 2 * hw * i / 16;
      double t = x / hw;
      cairo_line_to(cr, x, yBottom - hemCurve * (1 - t * t));
    }
    for (auto it = side.rbegin(); it != side.rend(); ++it) cairo_line_to(cr, it->x, it->y);
    for (auto it = top.rbegin(); it != top.rend(); ++it) cairo_line_to(cr, it->first, it->second);
    cairo_close_path(cr);
  };
}

Shape FootShape(int side, double extra) {
  const auto& l = L();
  return [=](cairo_t* cr) {
    double cx = side * l.foot.x, cy = l.foot.y;
    double rx = l.footRx + extra, ry = l.footRy + extra;
    // A rounded foot, flatter at the sole, a little wider to the outside.
    SmoothClosed(cr, {{cx - side * rx * 0.9, cy + ry * 0.2},
                      {cx - side * rx * 0.55, cy + ry * 0.95},
                      {cx + side * rx * 0.2, cy + ry * 1.0},
                      {cx + side * rx * 0.95, cy + ry * 0.35},
                      {cx + side * rx * 1.0, cy - ry * 0.5},
                      {cx + side * rx * 0.5, cy - ry * 0.98},
                      {cx - side * rx * 0.4, cy - ry * 1.0},
                      {cx - side * rx * 0.95, cy - ry * 0.45}});
  };
}

Shape HandShape(int side, double extra) {
  const auto& l = L();
  return [=](cairo_t* cr) {
    double cx = side * l.hand.x, cy = l.hand.y, r = l.handR + extra;
    SmoothClosed(cr, {{cx - side * r * 0.8, cy + r * 0.75},
                      {cx + side * r * 0.55, cy + r * 0.9},
                      {cx + side * r * 1.0, cy + r * 0.1},
                      {cx + side * r * 0.85, cy - r * 0.75},
                      {cx + side * r * 0.05, cy - r * 1.05},
                      {cx - side * r * 0.8, cy - r * 0.6},
                      {cx - side * r * 1.0, cy + r * 0.1}});
  };
}

Shape ThumbShape(int side, double extra) {
  const auto& l = L();
  return [=](cairo_t* cr) {
    const double r = l.handR;
    // On the inner side of the hand, pointing down and a little inward.
    const double cx = side * (l.hand.x - r * 0.74), cy = l.hand.y - r * 0.16;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, std::atan2(-0.87, -side * 0.5));
    cairo_scale(cr, r * 0.5 + extra, r * 0.3 + extra);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
  };
}

namespace {

// Where along the arm the shoulder's curve runs into the arm's outer edge.
constexpr double kShoulderJoin = 0.1;

Pt CubicAt(Pt a, Pt b, Pt c, Pt d, double t) {
  const double u = 1 - t;
  return {u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
          u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y};
}

// A point on the arm's outer (+1) or inner (-1) edge at u, on the doll's right.
Pt ArmEdge(double u, int edge) {
  const auto& l = L();
  const Pt p = LimbAt(l.arm, u, 1), n = LimbNormal(l.arm, u, 1);
  const double w = LimbHalfWidth(l.arm, u) * edge;
  return {p.x + n.x * w, p.y + n.y * w};
}

}  // namespace

Shape NeckAndShoulders() {
  return [](cairo_t* cr) {
    // The right side from the jaw down; a little way past the join it goes down the arm's outer
    // edge, across it and back up its inner edge, so the arm's shape and this one overlap
    // instead of meeting in a seam.
    std::vector<Pt> side = ShoulderLine();
    for (int i = 1; i <= 6; ++i) side.push_back(ArmEdge(kShoulderJoin + 0.01 * i, 1));
    for (int i = 6; i >= 0; --i) side.push_back(ArmEdge(kShoulderJoin + 0.01 * i, -1));
    side.push_back({40, 20});
    cairo_new_sub_path(cr);
    for (auto& p : side) cairo_line_to(cr, -p.x, p.y);
    for (auto it = side.rbegin(); it != side.rend(); ++it) cairo_line_to(cr, it->x, it->y);
    cairo_close_path(cr);
  };
}

std::vector<Pt> ShoulderLine() {
  const auto& l = L();
  std::vector<Pt> line;
  // Down the neck, which narrows a little from the jaw.
  const double neckY = 100;
  auto neckX = [&](double y) { return l.neckHalf - 2.5 * std::sin(M_PI * std::min(1.0, (l.neckTop - y) / 40)); };
  for (int i = 0; i < 12; ++i) {
    const double y = l.neckTop - (l.neckTop - neckY) * i / 12.0;
    line.push_back({neckX(y), y});
  }
  // Out of the neck in a hollow curve that becomes the slope of the shoulder...
  const Pt n0{neckX(neckY), neckY}, slope{44, 77.5};
  const Pt slopeDir{0.992, -0.124};
  const Pt n1{n0.x + 1, neckY - 12}, n2{slope.x - slopeDir.x * 16, slope.y - slopeDir.y * 16};
  for (int i = 0; i < 16; ++i) line.push_back(CubicAt(n0, n1, n2, slope, i / 16.0));
  // ...and round over the shoulder into the arm, meeting its outer edge in the arm's direction.
  const Pt join = ArmEdge(kShoulderJoin, 1), before = ArmEdge(kShoulderJoin - 0.01, 1);
  const double dx = join.x - before.x, dy = join.y - before.y, len = std::hypot(dx, dy);
  const Pt c1{slope.x + slopeDir.x * 20, slope.y + slopeDir.y * 20}, c2{join.x - dx / len * 18, join.y - dy / len * 18};
  for (int i = 0; i <= 24; ++i) line.push_back(CubicAt(slope, c1, c2, join, i / 24.0));
  return line;
}

std::vector<Shape> ArmShapes(int side) {
  const auto& l = L();
  return {LimbShape(l.arm, kShoulderJoin, 1, side, 0), HandShape(side, 0), ThumbShape(side, 0)};
}

void ClipToArms(cairo_t* cr) {
  const Pt inner = ArmEdge(kShoulderJoin, -1);
  for (int side : {-1, 1}) {
    // Outside the torso's side from the feet up to the armpit, and from there outside a line up
    // through the shoulder's slope, clear of the neck.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, side * 48.0, 200);
    cairo_line_to(cr, side * 300.0, 200);
    cairo_line_to(cr, side * 300.0, -400);
    for (int i = 0; i <= 40; ++i) {
      const double y = -400 + (inner.y + 400) * i / 40.0;
      cairo_line_to(cr, side * TorsoHalf(y), y);
    }
    cairo_line_to(cr, side * 48.0, 60);
    cairo_close_path(cr);
  }
  cairo_clip(cr);
}

std::vector<Shape> TrunkShapes() {
  const auto& l = L();
  std::vector<Shape> s;
  s.push_back(NeckAndShoulders());
  // The torso starts under the shoulder line, which alone makes the body's outline up there.
  s.push_back(TorsoPiece(60, -126, 0, 0, {{-40, 60}, {0, 60}, {40, 60}}, 4));
  for (int side : {-1, 1}) {
    for (auto& arm : ArmShapes(side)) s.push_back(arm);
    s.push_back(LimbShape(l.leg, 0, 1, side, 0));
    s.push_back(FootShape(side, 0));
  }
  return s;
}

std::vector<Shape> HeadShapes() {
  const auto& l = L();
  std::vector<Shape> s;
  for (int side : {-1, 1}) s.push_back(EllipseShape(side * l.earX, l.earY, 19, 27));
  // A soft chibi head: round crown, full cheeks, small chin.
  double cx = l.head.x, cy = l.head.y, rx = l.headRx, ry = l.headRy;
  s.push_back(SmoothShape({{cx, cy + ry},
                           {cx + rx * 0.72, cy + ry * 0.72},
                           {cx + rx, cy + ry * 0.05},
                           {cx + rx * 0.9, cy - ry * 0.55},
                           {cx + rx * 0.52, cy - ry * 0.9},
                           {cx, l.chin},
                           {cx - rx * 0.52, cy - ry * 0.9},
                           {cx - rx * 0.9, cy - ry * 0.55},
                           {cx - rx, cy + ry * 0.05},
                           {cx - rx * 0.72, cy + ry * 0.72}}));
  return s;
}

Paint SkinPaint() {
  Paint p;
  p.fill = {1, 1, 1};
  // Multiplied by the skin colour, this grey gives every skin its own outline: darker than the
  // skin and a little warmer, so the line stays visible on the darkest skin as on the lightest.
  p.line = {0.42, 0.28, 0.25};
  p.shadow = {0.62, 0.56, 0.56};
  p.shadowAlpha = 0.32;
  return p;
}

void DrawBodySkin(cairo_t* cr) {
  const auto& l = L();
  Paint p = SkinPaint();
  // The trunk with its outline, then the head over it with its own full outline (chin over neck).
  DrawUnion(cr, TrunkShapes(), p, [&](cairo_t* c) {
    // Under the chin and the hips only: the legs stay one tone with the arms, so every skin
    // colour reads as one skin.
    Ellipse(c, 0, l.neckTop - 22, 40, 30);
    Ellipse(c, 0, -112, 30, 14);
  });
  // The hands: the crease of the thumb and a hint of fingers, thinner and lighter than the outline.
  const Rgb inner = Mix(p.fill, p.line, 0.6);
  for (int side : {-1, 1}) {
    const double cx = side * l.hand.x, cy = l.hand.y, r = l.handR;
    InnerLine(cr, {{cx - side * r * 0.42, cy + r * 0.32}, {cx - side * r * 0.3, cy}, {cx - side * r * 0.52, cy - r * 0.5}},
              inner, 1.8);
    for (double f : {0.08, 0.46})
      InnerLine(cr, {{cx + side * r * f, cy - r * 0.4}, {cx + side * r * (f + 0.06), cy - r * 0.88}}, inner, 1.6);
  }
  DrawUnion(cr, HeadShapes(), p, [&](cairo_t* c) {
    for (int side : {-1, 1}) Ellipse(c, side * l.earX, l.earY, 9, 15);
  });
  // Ear folds and the nose, in the same tintable line tone.
  for (int side : {-1, 1}) {
    std::vector<std::pair<double, double>> fold;
    for (int k = 0; k <= 6; ++k) {
      const double a = -1.2 + 2.4 * k / 6;
      fold.push_back({side * (l.earX + 2 + 11 * std::cos(a)), l.earY + 11 * std::sin(a)});
    }
    InnerLine(cr, fold, Mix(p.fill, p.line, 0.8), 2.4);
  }
  SetRgb(cr, Mix(p.fill, p.line, 0.55));
  Ellipse(cr, 0, l.noseY, 4, 3);
  cairo_fill(cr);
}

void DrawBodyLine(cairo_t* cr) {
  const auto& l = L();
  // Simple underclothes so the doll is dressed before anything is chosen: a cream bandeau vest
  // and lilac bloomers, drawn in their own colours on the untinted layer. The vest has no straps
  // and its top edge runs below the lowest neckline of any top, so a strapless, off-shoulder or
  // one-shoulder top worn over it shows bare shoulders, not the vest; it ends above the hem of
  // the cropped tops, so they show the midriff and not the vest under them.
  Paint vest = PaintOf(Hex(0xFFF8EE));
  vest.line = Hex(0xC9B5A8);
  const std::vector<std::pair<double, double>> edge{{-60, 43}, {-40, 39}, {-18, 36.5}, {0, 36}, {18, 36.5}, {40, 39}, {60, 43}};
  DrawUnion(cr, {TorsoPiece(43, -10, 1.5, 0, edge, 2)}, vest);
  // The gathered band along its top, and the hem band.
  const Rgb band = Mix(vest.fill, vest.line, 0.5);
  for (double dy : {-5.0, -9.0})
    InnerLine(cr, {{-56, 41 + dy}, {-30, 37 + dy}, {0, 36 + dy}, {30, 37 + dy}, {56, 41 + dy}}, band, 1.2);
  InnerLine(cr, {{-44, -4}, {-20, -6.5}, {0, -7}, {20, -6.5}, {44, -4}}, band, 1.2);
  // The bloomers sit snug on the skin, from under every waistband to high on the thighs, where
  // they are cut up towards the middle: every skirt and pair of trousers covers them.
  Paint bloom = PaintOf(Hex(0xE6DAF6));
  DrawUnion(cr, {TorsoPiece(-40, -120, 0, 0, {{-44, -40}, {0, -41}, {44, -40}}, 3),
                 LimbShape(l.leg, 0, 0.12, -1, 0), LimbShape(l.leg, 0, 0.12, 1, 0)},
            bloom);
  InnerLine(cr, {{-46, -46}, {-20, -48}, {0, -48.5}, {20, -48}, {46, -46}}, Mix(bloom.fill, LineOf(bloom.fill), 0.5), 1.2);
}

const std::vector<Rgb>& ClothesColors() {
  static const std::vector<Rgb> k = {
      Hex(0xFF9EC4), Hex(0x8FD0F5), Hex(0xFFE27A), Hex(0x9EE6C4), Hex(0xC6A8F2), Hex(0xFFB98A),
      Hex(0xFF7F8F), Hex(0xFFF4E4), Hex(0x4A5A9C), Hex(0x5C84C4), Hex(0x3FB5B0), Hex(0xA33A5A),
      Hex(0xB0B0BC), Hex(0x4E4656), Hex(0xE8505B), Hex(0x9A6A4A), Hex(0xE8D2B0), Hex(0x8AB45A)};
  return k;
}
Rgb ClothesColor(int i) {
  const auto& k = ClothesColors();
  return k[static_cast<size_t>(((i % int(k.size())) + int(k.size())) % int(k.size()))];
}

const std::vector<Rgb>& IrisColors() {
  static const std::vector<Rgb> k = {Hex(0x7A4A2E), Hex(0x3C7FD0), Hex(0x3FA06A), Hex(0x8E5AC8),
                                     Hex(0xD05A8E), Hex(0x2E2A3A), Hex(0xC08A2E), Hex(0x2AA8B0)};
  return k;
}

const std::vector<std::pair<Rgb, Rgb>>& NaturalHair() {
  static const std::vector<std::pair<Rgb, Rgb>> k = {
      {Hex(0x5A3B2E), Hex(0x2E1C16)}, {Hex(0xF2CF7E), Hex(0xB0803C)}, {Hex(0x3B3540), Hex(0x17131A)},
      {Hex(0xC8603D), Hex(0x7A2E1C)}, {Hex(0x9A6A44), Hex(0x54341E)}, {Hex(0xBEB4C2), Hex(0x6A5E72)}};
  return k;
}

namespace {
Palettes g_palettes;
}

const Palettes& Pal() { return g_palettes; }

bool LoadPalettes(const std::string& file) {
  std::ifstream in(file);
  if (!in) {
    LogError("cannot read " + file);
    return false;
  }
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.contains("skin") || !j.contains("hair")) {
    LogError("bad palette file " + file);
    return false;
  }
  g_palettes = {};
  for (auto& s : j["skin"]) g_palettes.skin.push_back(s.get<std::string>());
  for (auto& h : j["hair"]) g_palettes.hair.push_back({h[0].get<std::string>(), h[1].get<std::string>()});
  return true;
}

Rgb SkinColor(int i) {
  const auto& s = g_palettes.skin;
  if (s.empty()) return {1, 0.85, 0.75};
  const std::string& t = s[static_cast<size_t>(i) % s.size()];
  return Hex(static_cast<uint32_t>(std::stoul(t.substr(1), nullptr, 16)));
}

double Hash01(int a, int b, int c) {
  uint32_t h = 2166136261u;
  for (int v : {a, b, c}) {
    h ^= static_cast<uint32_t>(v);
    h *= 16777619u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
  }
  return (h & 0xFFFFFF) / double(0x1000000);
}

}  // namespace ld::gen
