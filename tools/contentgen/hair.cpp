// Hair: front hair (E), back hair (F) and hair extensions (G). Every style is drawn three ways
// from one geometry: the tintable base "B" (white to grey with its shading), the tintable line
// "L" (outline and strands in white) and the own-colour art ("O", or "S"), plus an untinted
// accessory "A" for some styles.
#include <cmath>
#include <utility>
#include <vector>

#include "tools/contentgen/doll.h"
#include "tools/contentgen/item.h"

namespace ld::gen {

namespace {

using Pts = std::vector<std::pair<double, double>>;

enum class Mode { Base, Line, Own };

// The hair's shade: full strength between x0 and x1 below `top`, fading out over `side` units
// beyond either edge and over `fade` units above the top, so it never ends on a drawn line.
struct SoftShade {
  double x0 = 0, x1 = 0, side = 0;
  double top = 0, fade = 0;
};

// One hair silhouette: its outline shapes, the strand curves drawn on the line layer, the
// shade and the shine band.
struct HairArt {
  std::vector<Shape> shapes;
  std::vector<std::function<void(cairo_t*)>> strands;
  SoftShade shade;
  Shape shine;
  std::function<void(cairo_t*)> accessory;  // own colours; empty when the style has none
};

// Lays the shade over the hair, inside its silhouette only.
void DrawShade(cairo_t* cr, const HairArt& h, Rgb tone, double alpha) {
  const SoftShade& s = h.shade;
  const double w = s.x1 - s.x0 + 2 * s.side;
  if (w <= 0) return;
  // The fade across goes in small even steps rather than a smooth ramp: too small to see
  // (about 1 % lighter each), they leave rows of equal pixels, which the picture format packs
  // into runs. A smooth ramp made every pixel different and the hair three times larger and
  // twice as slow to decode.
  cairo_pattern_t* across = cairo_pattern_create_linear(s.x0 - s.side, 0, s.x1 + s.side, 0);
  constexpr int kSteps = 12;
  const double edge = s.side / w;
  std::vector<std::pair<double, double>> stops;  // offset, alpha; in order along the line
  for (int k = 0; k < kSteps; ++k) {
    const double a = alpha * (k + 1) / (kSteps + 1);
    stops.push_back({edge * k / kSteps, a});
    stops.push_back({edge * (k + 1) / kSteps, a});
  }
  stops.push_back({edge, alpha});
  stops.push_back({1 - edge, alpha});
  for (int k = kSteps - 1; k >= 0; --k) {
    const double a = alpha * (k + 1) / (kSteps + 1);
    stops.push_back({1 - edge * (k + 1) / kSteps, a});
    stops.push_back({1 - edge * k / kSteps, a});
  }
  for (auto [offset, a] : stops) cairo_pattern_add_color_stop_rgba(across, offset, tone.r, tone.g, tone.b, a);
  cairo_pattern_t* down = cairo_pattern_create_linear(0, s.top + s.fade, 0, s.top);
  cairo_pattern_add_color_stop_rgba(down, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(down, 1, 0, 0, 0, 1);
  cairo_save(cr);
  // The silhouette first, then the shade kept only where it is.
  cairo_push_group(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  for (auto& shape : h.shapes) {
    cairo_new_path(cr);
    shape(cr);
    cairo_fill(cr);
  }
  cairo_push_group(cr);
  cairo_set_source(cr, across);
  cairo_mask(cr, down);
  cairo_pop_group_to_source(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_IN);
  cairo_paint(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(across);
  cairo_pattern_destroy(down);
}

void DrawHairArt(cairo_t* cr, const HairArt& h, Mode mode, Rgb base, Rgb line) {
  const double kTone = 0.93;  // base art is a light grey, so the shine can be brighter
  if (mode == Mode::Line) {
    OutlineOnly(cr, h.shapes, Rgb{1, 1, 1});
    for (auto& s : h.strands) StrokeLine(cr, s, Rgb{1, 1, 1}, 2.4);
    return;
  }
  Paint p;
  p.outline = mode == Mode::Own;
  Rgb fill = mode == Mode::Base ? Rgb{kTone, kTone, kTone} : Rgb{base.r * kTone, base.g * kTone, base.b * kTone};
  p.fill = fill;
  p.line = line;
  p.highlightAlpha = 0.55;
  DrawUnion(cr, h.shapes, p, nullptr, h.shine);
  DrawShade(cr, h, Rgb{0.25, 0.22, 0.3}, 0.22);
  if (mode == Mode::Own)
    for (auto& s : h.strands) StrokeLine(cr, s, line, 2.4);
}

// ---- front hair -----------------------------------------------------------------------------
struct FrontStyle {
  double fringeY;   // bottom of the fringe at the middle
  int tips;         // number of fringe locks
  double depth;     // notch depth between locks
  double slant;     // fringe lower on the right by this much
  double part;      // middle parting lift (curtain bangs)
  double lockEnd;   // where the side locks end
  double fluff;     // scallops on the outline
};

const FrontStyle kFront[] = {
    {292, 7, 12, 0, 0, 150, 0},    {302, 5, 24, 38, 0, 185, 0},  {286, 6, 10, 0, 62, 122, 0},
    {306, 6, 26, 0, 0, 228, 5},    {296, 9, 16, 0, 0, 168, 7},   {288, 12, 4, 0, 0, 118, 0}};

HairArt FrontArt(int style, int frame) {
  const FrontStyle& s = kFront[style];
  double cy = 250, Rx = 167, Ry = 154;
  double sway = std::sin(frame * 2 * M_PI / 4) * 4;
  Pts pts;
  // Crown from the right side over the top to the left side.
  for (int k = 0; k <= 20; ++k) {
    double a = -0.22 + (M_PI + 0.44) * k / 20;
    double r = 1 + s.fluff / 150 * std::fabs(std::sin(a * 9));
    pts.push_back({Rx * r * std::cos(a), cy + Ry * r * std::sin(a)});
  }
  // Left lock: outer edge down, tip, inner edge up.
  double lockOut = 160, lockIn = 124;
  pts.push_back({-lockOut - 2 - sway * 0.3, (pts.back().second + s.lockEnd) / 2});
  pts.push_back({-lockOut + 10 - sway, s.lockEnd});
  pts.push_back({-(lockOut + lockIn) / 2 - sway, s.lockEnd - 10});
  pts.push_back({-lockIn - 2 - sway * 0.5, s.lockEnd + 14});
  pts.push_back({-lockIn, (s.lockEnd + s.fringeY) / 2 + 10});
  // Fringe from left to right: tips and notches.
  double x0 = -lockIn + 4, x1 = lockIn - 4;
  int n = s.tips;
  for (int k = 0; k <= 2 * n; ++k) {
    double x = x0 + (x1 - x0) * k / (2 * n);
    double t = x / lockIn;
    double y = s.fringeY + s.slant * (-t) * 0.5 + s.part * std::max(0.0, 1 - std::fabs(t) * 2.2) +
               (k % 2 ? s.depth : 0) + 16 * t * t;
    if (k % 2 == 0 && k > 0 && k < 2 * n) y -= 2;
    pts.push_back({x + (k % 2 == 0 ? sway * 0.4 : 0), y});
  }
  pts.push_back({lockIn, (s.lockEnd + s.fringeY) / 2 + 10});
  pts.push_back({lockIn + 2 + sway * 0.5, s.lockEnd + 14});
  pts.push_back({(lockOut + lockIn) / 2 + sway, s.lockEnd - 10});
  pts.push_back({lockOut - 10 + sway, s.lockEnd});
  pts.push_back({lockOut + 2 + sway * 0.3, (pts.front().second + s.lockEnd) / 2});
  HairArt h;
  h.shapes = {PolyShape(pts)};
  // Smooth the polygon by drawing it as a smooth closed curve instead.
  h.shapes = {SmoothShape(pts)};
  for (int k = 1; k < n; k += 2) {
    double x = x0 + (x1 - x0) * k / (2 * n);
    h.strands.push_back([=](cairo_t* cr) {
      cairo_move_to(cr, x * 0.45, 372);
      cairo_curve_to(cr, x * 0.8, 345, x, s.fringeY + s.depth + 30, x, s.fringeY + s.depth + 8);
    });
  }
  for (int side : {-1, 1})
    h.strands.push_back([=](cairo_t* cr) {
      cairo_move_to(cr, side * 146, 250);
      cairo_curve_to(cr, side * 146, 215, side * (142 + sway * side * 0.0), s.lockEnd + 40, side * 140, s.lockEnd + 18);
    });
  // The shade sits under the crown, over the fringe only: across the side locks it read as a
  // stripe painted over the hair. It darkens the tips and fades out towards the crown.
  h.shade = {-96, 96, 26, s.fringeY + 14, 34};
  h.shine = [=](cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, cy, 132, M_PI * 0.22, M_PI * 0.78);
    cairo_arc_negative(cr, 0, cy, 118, M_PI * 0.78, M_PI * 0.22);
    cairo_close_path(cr);
  };
  return h;
}

// ---- back hair --------------------------------------------------------------------------------
struct BackStyle {
  double width, endY;
  int bottom;    // 0 rounded in, 1 flipped out, 2 pointed locks, 3 wavy
  double fluff;
};
const BackStyle kBack[] = {{178, 128, 0, 0}, {188, 36, 1, 0}, {184, -120, 2, 0},
                           {194, -170, 3, 0}, {186, -262, 2, 0}, {212, 40, 3, 10}};

HairArt BackArt(int style, int frame) {
  const BackStyle& s = kBack[style];
  double cy = 252;
  double sway = std::sin(frame * 2 * M_PI / 4) * 6;
  Pts pts;
  // Right side down, bottom, left side up, over the top.
  double topR = 172;
  for (int k = 0; k <= 8; ++k) {
    double a = M_PI / 2 - (M_PI / 2) * k / 8;
    pts.push_back({topR * std::cos(a) * (s.width / 180), cy + 158 * std::sin(a)});
  }
  auto sideX = [&](double y, int side) {
    double t = std::clamp((cy - y) / std::max(1.0, cy - s.endY), 0.0, 1.0);
    // Long hair narrows below the shoulders and rounds in towards its ends.
    double len = std::clamp((cy - s.endY) / 400.0, 0.0, 1.0);
    double w = s.width + 10 * std::sin(t * M_PI) - (s.bottom == 0 ? 26 * t * t : 0) + (s.bottom == 1 ? 18 * t * t * t : 0) -
               len * 34 * t * t;
    w += s.bottom == 3 ? 8 * std::sin(t * 10) : 0;
    return side * (w + s.fluff * std::fabs(std::sin(t * 12))) + sway * t;
  };
  for (int k = 1; k <= 10; ++k) {
    double y = cy - (cy - s.endY) * k / 10;
    pts.push_back({sideX(y, 1), y});
  }
  // Bottom edge from right to left.
  int locks = 6;
  double wEnd = std::fabs(sideX(s.endY, 1) - sway);
  for (int k = 1; k < 2 * locks; ++k) {
    double x = wEnd - 2 * wEnd * k / (2 * locks) + sway;
    double y = s.endY;
    if (s.bottom == 0) y += 12 * (std::fabs(x) / wEnd);
    if (s.bottom == 2) y += (k % 2 ? -14 : 4);
    if (s.bottom == 3) y += (k % 2 ? 10 : -4);
    if (s.bottom == 1) y += 10 * (1 - std::fabs(x) / wEnd);
    pts.push_back({x, y});
  }
  for (int k = 10; k >= 1; --k) {
    double y = cy - (cy - s.endY) * k / 10;
    pts.push_back({sideX(y, -1), y});
  }
  for (int k = 0; k < 8; ++k) {
    double a = M_PI - (M_PI / 2) * k / 8;
    pts.push_back({topR * std::cos(a) * (s.width / 180), cy + 158 * std::sin(a)});
  }
  HairArt h;
  h.shapes = {SmoothShape(pts)};
  for (int side : {-1, 1})
    for (int k = 0; k < 2; ++k)
      h.strands.push_back([=](cairo_t* cr) {
        double x = side * (s.width - 30 - 26 * k);
        cairo_move_to(cr, x, cy - 20);
        cairo_curve_to(cr, x + side * 6, (cy + s.endY) / 2, x + sway, s.endY + 60, x + sway * 0.8, s.endY + 24);
      });
  // The inner hair behind the neck is in the head's shadow: darkest down the middle, fading out
  // towards the sides and up under the crown.
  h.shade = {-36, 36, 64, cy - 30, 70};
  h.shine = [=](cairo_t* cr) {
    for (int side : {-1, 1}) Ellipse(cr, side * (s.width - 36), cy + 40, 12, 60);
  };
  return h;
}

// ---- hair extensions -------------------------------------------------------------------------
// Kinds: 0 pigtails, 1 twin buns, 2 side ponytail, 3 braids, 4 top knot, 5 long twin curls.
HairArt ExtArt(int kind, int frame, Rgb acc, bool withAcc) {
  HairArt h;
  double swing = std::sin(frame * 2 * M_PI / 6) * 0.09;
  std::vector<std::pair<double, double>> ties;
  auto tail = [&](int side, double ax, double ay, double len, double w, double curl) {
    // A tail hanging from (ax, ay), swinging by `swing`.
    Pts pts;
    int n = 10;
    std::vector<Pt> c;
    for (int k = 0; k <= n; ++k) {
      double t = double(k) / n;
      double ang = -M_PI / 2 + side * (0.42 - 0.25 * t) + swing * t * side;
      double x = ax + side * std::sin(t * M_PI * 0.9) * 30 * curl + std::cos(ang) * len * t;
      double y = ay + std::sin(ang) * len * t;
      c.push_back({x, y});
    }
    for (int k = 0; k <= n; ++k) {
      double t = double(k) / n;
      double ww = w * (0.65 + 0.55 * std::sin(std::min(1.0, t * 1.3) * M_PI * 0.8)) * (1 - 0.55 * t * t);
      pts.push_back({c[static_cast<size_t>(k)].x - ww, c[static_cast<size_t>(k)].y});
    }
    for (int k = n; k >= 0; --k) {
      double t = double(k) / n;
      double ww = w * (0.65 + 0.55 * std::sin(std::min(1.0, t * 1.3) * M_PI * 0.8)) * (1 - 0.55 * t * t);
      pts.push_back({c[static_cast<size_t>(k)].x + ww, c[static_cast<size_t>(k)].y + (k == n ? -6 : 0)});
    }
    h.shapes.push_back(SmoothShape(pts));
    h.strands.push_back([c](cairo_t* cr) {
      cairo_move_to(cr, c[1].x, c[1].y);
      cairo_curve_to(cr, c[4].x, c[4].y, c[6].x, c[6].y, c[8].x, c[8].y);
    });
    ties.push_back({ax, ay});
  };
  switch (kind) {
    case 0:
      for (int side : {-1, 1}) tail(side, side * 156, 318, 250, 34, 0.4);
      break;
    case 1:
      for (int side : {-1, 1}) {
        h.shapes.push_back(CircleShape(side * 112, 380, 50));
        h.strands.push_back([side](cairo_t* cr) { cairo_arc(cr, side * 112, 380, 30, 0.6, 2.4); });
        ties.push_back({side * 100, 340});
      }
      break;
    case 2:
      tail(1, 162, 302, 300, 38, 0.6);
      break;
    case 3:
      for (int side : {-1, 1}) {
        double x = side * 150;
        for (int k = 0; k < 7; ++k) {
          double y = 210 - k * 34;
          double w = 26 - k * 1.4;
          h.shapes.push_back(EllipseShape(x + side * k * 2 + swing * 40 * k / 7.0 * side, y, w, 22));
        }
        h.shapes.push_back([x, side](cairo_t* cr) {
          cairo_new_sub_path(cr);
          cairo_move_to(cr, x - 14 + side * 14, -26);
          cairo_line_to(cr, x + side * 16, -62);
          cairo_line_to(cr, x + 14 + side * 14, -26);
          cairo_close_path(cr);
        });
        ties.push_back({x + side * 13, -24});
      }
      break;
    case 4:
      h.shapes.push_back(EllipseShape(0, 418, 58, 46));
      h.strands.push_back([](cairo_t* cr) { cairo_arc(cr, 0, 418, 34, 0.5, 2.6); });
      ties.push_back({0, 376});
      break;
    default:
      for (int side : {-1, 1}) {
        tail(side, side * 150, 334, 380, 36, 0.9);
      }
      break;
  }
  // The hanging ends are a little darker, fading in below the ties.
  h.shade = {-400, 400, 0, 0, 50};
  h.shine = nullptr;
  if (withAcc) {
    h.accessory = [ties, acc, kind](cairo_t* cr) {
      for (auto& [x, y] : ties) {
        if (kind == 1 || kind == 4) {
          // A ribbon bow at the base of the bun.
          DrawUnion(cr, {[x = x, y = y](cairo_t* k) {
                          cairo_new_sub_path(k);
                          cairo_move_to(k, x, y);
                          cairo_curve_to(k, x - 30, y + 26, x - 36, y - 22, x, y);
                          cairo_curve_to(k, x + 36, y + 22, x + 30, y - 26, x, y);
                          cairo_close_path(k);
                          Circle(k, x, y, 8);
                        }},
                    PaintOf(acc));
        } else {
          DrawUnion(cr, {EllipseShape(x, y, 22, 14)}, PaintOf(acc, Pattern::Dots, Rgb{1, 1, 1}));
        }
      }
    };
  }
  return h;
}

// A hair clip for front hair styles: a star, heart or flower clip above the right temple.
std::function<void(cairo_t*)> FrontClip(int kind, Rgb c) {
  return [=](cairo_t* cr) {
    double x = 92, y = 338;
    Paint p = PaintOf(c);
    if (kind == 0) DrawUnion(cr, {[=](cairo_t* k) { Star(k, x, y, 24, 11, 5, 0.2); }}, p);
    if (kind == 1) DrawUnion(cr, {[=](cairo_t* k) { Heart(k, x, y, 19); }}, p);
    if (kind == 2) {
      DrawUnion(cr, {[=](cairo_t* k) { Flower(k, x, y, 30, 5); }}, p);
      SetRgb(cr, Hex(0xFFE27A));
      Circle(cr, x, y, 7);
      cairo_fill(cr);
    }
  };
}

}  // namespace

std::vector<ItemDef> HairItems(char letter) {
  std::vector<ItemDef> items;
  const auto& natural = NaturalHair();
  for (int i = 0; i < 36; ++i) {
    int style = i % 6;
    Rgb base = natural[static_cast<size_t>((i / 6 + i) % 6)].first;
    Rgb line = natural[static_cast<size_t>((i / 6 + i) % 6)].second;
    bool animated = (letter == 'G' && (i == 30 || i == 35)) || (letter == 'F' && i == 33);
    bool hasAcc = letter == 'E' ? (i % 3 == 1) : (letter == 'G' ? (i % 2 == 0) : false);
    std::string own = (i % 4 == 3) ? "S" : "O";
    Rgb accColor = ClothesColor(i * 7 + 3);
    ItemDef d;
    d.letter = letter;
    d.index = i;
    d.animated = animated;
    d.code = MakeCode(letter, i, animated, own);
    d.parts = {"", "B", "L"};
    if (hasAcc) d.parts.push_back("A");
    if (animated) {
      d.frameCount = letter == 'G' ? 6 : 4;
      d.fps = 8;
    }
    d.button = {{"", std::nullopt}};
    if (letter == 'E') d.box = {-200, 100, 200, 440};
    if (letter == 'F') d.box = {-250, -320, 250, 440};
    if (letter == 'G') d.box = {-260, -200, 260, 480};
    int accKind = (i / 3) % 3;
    d.draw = [=](cairo_t* cr, const std::string& part, int frame) {
      HairArt h = letter == 'E'   ? FrontArt(style, frame)
                  : letter == 'F' ? BackArt(style, frame)
                                  : ExtArt(style, frame, accColor, hasAcc);
      if (letter == 'E' && hasAcc) h.accessory = FrontClip(accKind, accColor);
      if (part == "B") DrawHairArt(cr, h, Mode::Base, base, line);
      else if (part == "L") DrawHairArt(cr, h, Mode::Line, base, line);
      else if (part == "A") {
        if (h.accessory) h.accessory(cr);
      } else {
        DrawHairArt(cr, h, Mode::Own, base, line);
        if (h.accessory) h.accessory(cr);
      }
    };
    items.push_back(std::move(d));
  }
  return items;
}

}  // namespace ld::gen
