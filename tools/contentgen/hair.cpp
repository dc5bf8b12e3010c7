// Hair: front hair (E), back hair (F) and hair extensions (G). Every style is a set of locks drawn
// back to front, each a tapered curve shape with its own shade where it lies under the lock in
// front of it, a shine that follows it and lighter strand lines along its edges. Every style is
// drawn three ways from one geometry: the tintable base "B" (white to grey with its shading), the
// tintable line "L" (outline and strands in white) and the own-colour art ("O", or "S"), plus an
// untinted accessory "A" for some styles.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tools/contentgen/doll.h"
#include "tools/contentgen/folds.h"
#include "tools/contentgen/item.h"

namespace ld::gen {

namespace {

using Pts = std::vector<std::pair<double, double>>;

enum class Mode { Base, Line, Own };

// One lock (or the mass behind the locks): its shape, the strand lines along it, and the centre
// line its shine follows.
struct Piece {
  Shape shape;
  std::vector<Pts> strands;
  Pts shine;            // empty: no shine on this piece (unless the style's shine ring crosses it)
  Pts centre;           // the lock's centre line
  double shineWidth = 0;
  bool behind = false;  // the mass under the locks: one shade darker all over
  bool shaded = true;   // casts its shade on what lies under it
};

// The band where light catches the hair all round the head (an ellipse ring); each lock shines
// where its centre line crosses it, so the shine breaks from lock to lock.
struct ShineRing {
  double cx = 0, cy = 0, rx = 0, ry = 0, half = 0;  // half: half the ring's width, in units
};

struct HairArt {
  std::vector<Piece> pieces;  // back to front
  ShineRing ring;
  std::function<void(cairo_t*)> accessory;  // own colours; empty when the style has none
};

// The shade a lock casts on the locks under it: the lock's own shape moved away from the light.
constexpr double kShadeDx = 6, kShadeDy = -3.6;

// A lock along the smooth centre line through `c`: `root` wide at its start, `width` at `peak`
// (0..1 of its length), `tip` at its end; a tip of 0 comes to a point, a wider one ends round.
// Strands run along both edges over the lower part, and the shine along the centre between
// `shineFrom` and `shineTo`.
Piece Lock(const Pts& c, double width, double root, double tip, double peak = 0.45, double shineFrom = 0.18,
           double shineTo = 0.36, double strandFrom = 0.4) {
  const Sides sides = SidesAlong(SmoothOpen(c, 8), [&](double u) {
    return u < peak ? root + (width - root) * std::sin(M_PI / 2 * u / peak)
                    : tip + (width - tip) * std::pow(std::cos(M_PI / 2 * (u - peak) / (1 - peak)), 0.8);
  });
  const Pts& line = sides.centre;
  const Pts& left = sides.left;
  const Pts& right = sides.right;
  Piece p;
  Pts outline = left;
  if (tip > 1) {
    // A round end: half a circle from the left edge to the right one.
    const auto e = line.back();
    const double a0 = std::atan2(left.back().second - e.second, left.back().first - e.first);
    for (int k = 1; k < 8; ++k) {
      const double a = a0 - M_PI * k / 8;
      outline.push_back({e.first + tip / 2 * std::cos(a), e.second + tip / 2 * std::sin(a)});
    }
  }
  outline.insert(outline.end(), right.rbegin(), right.rend());
  p.shape = PolyShape(outline);
  auto part = [&](const Pts& edge, double from, double to) {
    Pts s;
    for (size_t i = 0; i < edge.size(); ++i)
      if (sides.along[i] >= from && sides.along[i] <= to) s.push_back(edge[i]);
    return s;
  };
  p.strands = {part(left, strandFrom, 0.96), part(right, strandFrom, 0.96)};
  p.shine = part(line, shineFrom, shineTo);
  p.centre = line;
  p.shineWidth = width * 0.3;
  return p;
}

// The mass under the locks, as a closed smooth shape.
Piece Mass(const Pts& outline) {
  Piece p;
  p.shape = SmoothShape(outline);
  p.behind = true;
  p.shaded = false;
  return p;
}

void FillShape(cairo_t* cr, const Shape& s) {
  cairo_new_path(cr);
  s(cr);
  cairo_fill(cr);
}

std::vector<Shape> Silhouette(const HairArt& h) {
  std::vector<Shape> s;
  for (auto& p : h.pieces) s.push_back(p.shape);
  return s;
}

// Paints the pieces back to front: for each, its shade over what lies under it, its fill, its
// shine and its strands; a later piece covers the strands and shine of the ones under it. The
// line layer holds only the strands (erased under every later piece) and the outline.
void DrawHairArt(cairo_t* cr, const HairArt& h, Mode mode, Rgb base, Rgb line) {
  const std::vector<Shape> all = Silhouette(h);
  cairo_save(cr);
  if (mode == Mode::Line) {
    cairo_push_group(cr);
    for (auto& p : h.pieces) {
      cairo_save(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
      cairo_set_source_rgb(cr, 0, 0, 0);
      FillShape(cr, p.shape);
      cairo_restore(cr);
      // Strands are a lighter line: at part strength, the tinted base shows through them.
      for (auto& s : p.strands) InnerLine(cr, s, Rgb{1, 1, 1}, 2.0, 0.6);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    OutlineOnly(cr, all, Rgb{1, 1, 1});
    cairo_restore(cr);
    return;
  }
  const double kTone = 0.93;  // base art is a light grey, so the shine can be brighter
  const Rgb fill = mode == Mode::Base ? Rgb{kTone, kTone, kTone} : Rgb{base.r * kTone, base.g * kTone, base.b * kTone};
  const Rgb shade = mode == Mode::Base ? Rgb{0.78, 0.76, 0.8} : Mix(ShadeOf(fill), ShadeOf(ShadeOf(fill)), 0.5);
  const Rgb behind = Mix(fill, shade, 0.34);
  const Rgb strand = InnerLineOf(fill);
  if (mode == Mode::Own) {
    SetRgb(cr, line);
    LineRing(cr, all);
  }
  // Shade falls on locks only: the mass under them is in shade already.
  cairo_push_group(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  for (auto& p : h.pieces)
    if (!p.behind) FillShape(cr, p.shape);
  cairo_pattern_t* locks = cairo_pop_group(cr);
  // Everything inside the silhouette only.
  cairo_push_group(cr);
  for (auto& p : h.pieces) {
    if (p.shaded) {
      // Three copies moved further and further from the light: the shade is deepest right at
      // the lock's edge and softens away from it in small steps, never ending on a hard line.
      cairo_push_group(cr);
      for (double k : {1.0, 0.7, 0.4}) {
        cairo_save(cr);
        cairo_translate(cr, kShadeDx * k, kShadeDy * k);
        SetRgb(cr, shade, 0.36);
        FillShape(cr, p.shape);
        cairo_restore(cr);
      }
      cairo_pop_group_to_source(cr);
      cairo_mask(cr, locks);
    }
    SetRgb(cr, p.behind ? behind : fill);
    FillShape(cr, p.shape);
    Pts shine = p.shine;
    if (h.ring.rx > 0 && !p.centre.empty()) {
      // The longest run of the centre line inside the ring.
      Pts run;
      shine.clear();
      for (auto& q : p.centre) {
        const double e = std::hypot((q.first - h.ring.cx) / h.ring.rx, (q.second - h.ring.cy) / h.ring.ry);
        if (std::fabs(e - 1) * h.ring.ry < h.ring.half) {
          run.push_back(q);
        } else {
          if (run.size() > shine.size()) shine = run;
          run.clear();
        }
      }
      if (run.size() > shine.size()) shine = run;
    }
    if (shine.size() >= 3) {
      cairo_save(cr);
      cairo_new_path(cr);
      p.shape(cr);
      cairo_clip(cr);
      cairo_new_path(cr);
      TaperedStroke(cr, shine, p.shineWidth, 0.6, 0.55);
      SetRgb(cr, mode == Mode::Base ? Rgb{1, 1, 1} : Mix(fill, Rgb{1, 1, 1}, 0.42), 0.84);
      cairo_fill(cr);
      cairo_restore(cr);
    }
    if (mode == Mode::Own)
      for (auto& s : p.strands) InnerLine(cr, s, strand, 2.0);
  }
  cairo_pattern_t* inside = cairo_pop_group(cr);
  cairo_push_group(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  for (auto& s : all) FillShape(cr, s);
  cairo_pattern_t* mask = cairo_pop_group(cr);
  cairo_set_source(cr, inside);
  cairo_mask(cr, mask);
  cairo_pattern_destroy(mask);
  cairo_pattern_destroy(inside);
  cairo_pattern_destroy(locks);
  cairo_restore(cr);
}

// ---- front hair -----------------------------------------------------------------------------
enum class Fringe { Blunt, Wispy, SweptLeft, SweptRight, Curtain, Open, Spiky, Long };
enum class Ends { Straight, Flick, Curl };

struct FrontStyle {
  Fringe fringe;
  int side;       // side locks: 0 none, 1 cheek, 2 chin, 3 shoulder, 4 chest
  int volume;     // 0 close to the head, 1 full, 2 big
  Ends ends;
  bool ahoge;     // one lock standing up from the crown
};

// Thirty-six front hair styles, each a silhouette of its own: the fringe, the length of the locks
// that frame the face, the volume and the ends.
FrontStyle FrontStyleOf(int i) {
  static const Fringe kFringes[] = {Fringe::Blunt,  Fringe::Wispy, Fringe::SweptLeft, Fringe::Curtain,
                                    Fringe::Open,   Fringe::Spiky, Fringe::SweptRight, Fringe::Long};
  static const int kSides[] = {2, 1, 3, 0, 4, 2, 3, 1, 0};
  FrontStyle s;
  s.fringe = kFringes[i % 8];
  s.side = kSides[(i + i / 8 * 2) % 9];
  s.volume = (i / 2 + i / 8) % 3;
  s.ends = static_cast<Ends>((i / 3) % 3);
  s.ahoge = i % 5 == 2;
  if (s.fringe == Fringe::Spiky) s.side = std::min(s.side, 2);
  return s;
}

double SideEnd(int side) {
  static const double k[] = {0, 196, 122, 44, -46};
  return k[std::clamp(side, 0, 4)];
}

HairArt FrontArt(const FrontStyle& s, int frame) {
  const double sway = std::sin(frame * 2 * M_PI / 4) * 4;
  const double grow = 1 + 0.06 * s.volume;
  const double cy = 248, rx = 160 * grow, ry = 150 * grow;
  const bool swept = s.fringe == Fringe::SweptLeft || s.fringe == Fringe::SweptRight;
  const double dir = s.fringe == Fringe::SweptRight ? 1 : (s.fringe == Fringe::SweptLeft ? -1 : 0);
  // The parting: where the locks of the fringe and the crown spring from.
  const double px = s.fringe == Fringe::Curtain ? 0 : (swept ? -dir * 56 : 8), py = cy + ry * 0.86;
  HairArt h;
  h.ring = {0, cy - 6, rx * 0.82, ry * 0.82, 13};
  // The mass over the scalp, down to the temples on both sides.
  {
    Pts m;
    for (int k = 0; k <= 16; ++k) {
      const double a = -0.26 + (M_PI + 0.52) * k / 16;
      m.push_back({rx * std::cos(a), cy + ry * std::sin(a)});
    }
    // The hairline, left temple to right temple.
    const double hl = s.fringe == Fringe::Open ? 342 : 326;
    m.push_back({-138, 222});
    m.push_back({-132, 282});
    m.push_back({-96, hl - 6});
    m.push_back({0, hl + 4});
    m.push_back({96, hl - 6});
    m.push_back({132, 282});
    m.push_back({138, 222});
    h.pieces.push_back(Mass(m));
  }
  // The crown's locks, from the parting down over both sides of the head to the temples. Their
  // centres follow the head's curve a little inside the mass, so each lock's outer edge stands
  // just beyond it: the outline of the crown is the row of their backs.
  for (int side : {1, -1}) {
    for (int k = 0; k < 3; ++k) {
      const double w = (s.fringe == Fringe::Spiky ? 64 : 72) * grow;
      const double r = 1 - (w / 2 - 7) / rx;
      const double aP = M_PI / 2 - side * 0.1, aE = M_PI / 2 - side * (0.8 + 0.4 * k);
      Pts c = {{px, py - 4}};
      for (int j = 1; j <= 3; ++j) {
        const double a = aP + (aE - aP) * j / 3;
        const double rr = r + (s.fringe == Fringe::Spiky && j == 3 ? 0.1 : 0);
        c.push_back({rr * rx * std::cos(a), cy + rr * ry * std::sin(a)});
      }
      const double tip = s.fringe == Fringe::Spiky ? 0 : 16;
      h.pieces.push_back(Lock(c, w, 24, tip, 0.5, 0.22, 0.5, 0.6));
    }
  }
  if (s.fringe == Fringe::Spiky)
    for (int k = 0; k < 3; ++k) {
      const double a = M_PI / 2 + 0.5 - 0.5 * k;
      const double ex = (rx + 18) * std::cos(a), ey = cy + (ry + 16) * std::sin(a);
      h.pieces.push_back(Lock({{0, cy + 70}, {ex * 0.8, cy + (ey - cy) * 0.86}, {ex, ey}}, 56, 30, 0, 0.4, 0.3, 0.55));
    }
  // The locks that frame the face, in front of the ears.
  if (s.side > 0) {
    const double end = SideEnd(s.side);
    for (int side : {1, -1}) {
      for (int layer = 0; layer < 2; ++layer) {
        const double x0 = side * (128 - layer * 16) * std::min(grow, 1.04), y0 = 318;
        const double yEnd = end + layer * 26 + (s.side >= 3 ? sway * 0 : 0);
        const double len = y0 - yEnd;
        double xEnd = side * (150 + 8 * s.volume - layer * 12);
        double xBend = xEnd;
        if (s.ends == Ends::Flick) xEnd += side * 26;
        if (s.ends == Ends::Curl) xEnd -= side * 22;
        const double swing = s.side >= 3 ? sway : 0;
        Pts c = {{x0, y0}, {side * (150 + 6 * s.volume), y0 - len * 0.3}, {xBend + swing * 0.5, y0 - len * 0.72},
                 {xEnd + swing, yEnd}};
        const double w = (s.side >= 3 ? 46 : 40) - layer * 8;
        h.pieces.push_back(Lock(c, w, 30, s.ends == Ends::Curl ? 14 : 0, 0.35, 0.05, 0.2, 0.3));
      }
    }
  }
  // The fringe, right to left so that each lock lies over the one on its right.
  struct Tip {
    double x, y, width, end;
  };
  std::vector<Tip> tips;
  switch (s.fringe) {
    case Fringe::Blunt:
      for (int k = 0; k < 8; ++k) {
        const double x = -122 + 244.0 * k / 7;
        tips.push_back({x, 298 + 12 * (x / 122) * (x / 122), 52, 22});
      }
      break;
    case Fringe::Wispy:
      for (int k = 0; k < 7; ++k) {
        const double x = -124 + 248.0 * k / 6;
        tips.push_back({x, 294.0 + (k % 2 ? 14 : 0) + 8 * Hash01(k, 3), 50, 0});
      }
      break;
    case Fringe::SweptLeft:
    case Fringe::SweptRight:
      for (int k = 0; k < 6; ++k) {
        const double t = k / 5.0;
        const double x = dir * (-120 + 250 * t);
        tips.push_back({x, 326 - 44 * t + (k % 2 ? 6.0 : 0.0), 60, 0});
      }
      break;
    case Fringe::Curtain:
      for (int side : {1, -1})
        for (int k = 0; k < 3; ++k) {
          const double t = k / 2.0;
          tips.push_back({side * (46 + 80 * t), 338 - 70 * t, 58, 0});
        }
      break;
    case Fringe::Open:
      // The hair swept back: short locks from the hairline up over the crown.
      for (int k = 0; k < 7; ++k) {
        const double x = -114 + 228.0 * k / 6;
        // Each lock starts just inside the hairline, whose soft edge stays the outline.
        const double ax = std::fabs(x);
        const double edge = ax < 96 ? 346 - 10 * ax / 96 : 336 - (336 - 282) * (ax - 96) / 36;
        tips.push_back({x, edge, 46, 0});
      }
      break;
    case Fringe::Spiky:
      for (int k = 0; k < 7; ++k) {
        const double x = -126 + 252.0 * k / 6;
        tips.push_back({x * 1.05, 318.0 + (k % 2 ? -14 : 0), 50, 0});
      }
      break;
    case Fringe::Long:
      // Long wisps between the brows and at the temples, shorter locks over the brows so they
      // stay in sight.
      for (int k = 0; k < 7; ++k) {
        const double x = -124 + 248.0 * k / 6, ax = std::fabs(x);
        const double y = ax < 10 ? 246 : (ax > 110 ? 236 : 292 + 6 * Hash01(k, 7));
        tips.push_back({x, y, ax < 10 ? 44.0 : 54.0, 0});
      }
      break;
  }
  std::sort(tips.begin(), tips.end(), [](const Tip& a, const Tip& b) { return a.x > b.x; });
  for (const Tip& t : tips) {
    const double tx = t.x + sway * 0.4;
    // From the parting out over the forehead's curve and down to the tip.
    const double ox = px + (tx - px) * 0.55 + (swept ? dir * 26 : 0);
    // Over the forehead's curve, the lock's back just inside the crown.
    const double surface = cy + ry * std::sqrt(std::max(0.0, 1 - (ox / rx) * (ox / rx)));
    const double oy = std::min((py + t.y) / 2 + 34 + 0.12 * std::fabs(tx), surface - t.width * 0.5 + 4);
    if (s.fringe == Fringe::Open) {
      // Swept back: from just above the hairline up over the crown, each lock ending in a point
      // where it turns out of sight behind the top of the head.
      const double ex = tx * 1.12;
      const double top = cy + ry * std::sqrt(std::max(0.0, 1 - (ex / rx) * (ex / rx))) - 2;
      h.pieces.push_back(Lock({{tx, t.y + 4}, {tx * 1.02, t.y + 22}, {tx * 1.08, (t.y + top) / 2 + 10}, {ex, top}},
                              t.width, t.width * 0.6, 0, 0.35, 0.3, 0.62, 0.15));
      h.pieces.back().shineWidth = t.width * 0.16;
      continue;
    }
    double bendX = tx - (swept ? dir * 18 : 0) + (s.fringe == Fringe::Curtain ? (tx > 0 ? 12 : -12) : 0);
    if (swept) {
      // A lock on the parting's side bends no further out than the head's curve, so it never
      // stands off the crown as a lump.
      const double by = t.y + 26, room = rx * std::sqrt(std::max(0.0, 1 - ((by - cy) / ry) * ((by - cy) / ry)));
      bendX = std::clamp(bendX, -(room - t.width * 0.5), room - t.width * 0.5);
    }
    h.pieces.push_back(Lock({{px + (tx - px) * 0.12, py - 4}, {ox, oy}, {bendX, t.y + 26}, {tx, t.y}}, t.width, 18,
                            t.end, 0.5));
  }
  // Where the locks spring from, the parting is one smooth patch rather than a comb of ends.
  if (s.fringe != Fringe::Open) {
    Piece crown;
    crown.shape = EllipseShape(px, py - 6, 34, 16);
    crown.shaded = false;
    h.pieces.push_back(crown);
  }
  if (s.ahoge) {
    Piece a = Lock({{4, py - 6}, {20, py + 26}, {48, py + 44}, {62, py + 34}}, 16, 14, 0, 0.3, 0.2, 0.5, 0.5);
    h.pieces.push_back(a);
  }
  return h;
}

// ---- back hair --------------------------------------------------------------------------------
enum class BackEnds { Pointed, Blunt, Flick, Curl, Wavy, VCut, Layered };

struct BackStyle {
  double endY;     // where the longest locks end
  double width;    // half width at the shoulders
  BackEnds ends;
};

BackStyle BackStyleOf(int i) {
  // Nine lengths, each in four cuts: narrow, wide, full and big.
  static const double kEnd[] = {150, 106, 62, 16, -36, -96, -160, -224, -284};
  static const double kWidth[] = {166, 240, 202, 284};
  static const BackEnds kEnds[] = {BackEnds::Pointed, BackEnds::Blunt, BackEnds::Flick, BackEnds::Wavy,
                                   BackEnds::Curl,    BackEnds::VCut,  BackEnds::Layered};
  BackStyle s;
  s.endY = kEnd[i % 9];
  s.width = kWidth[(i / 9) % 4];
  s.ends = kEnds[(i / 9 * 3 + i) % 7];
  return s;
}

HairArt BackArt(const BackStyle& s, int frame) {
  const double cy = 252;
  const double sway = std::sin(frame * 2 * M_PI / 4) * 6;
  // Short hair keeps close to the head: width that would stand out at the ears like a brim goes.
  const double shortness = std::clamp((s.endY - 40) / 110.0, 0.0, 1.0);
  const double W = s.width - std::max(0.0, s.width - 184) * 0.75 * shortness;
  HairArt h;
  h.ring = {0, cy, std::min(W, 190.0) * 0.86, 150, 16};
  // Round the head the hair lies close to it; below the chin it falls over the shoulders and
  // only there takes its full width, so long hair never stands out from the head like a box.
  // (Short hair keeps its width at the head: it ends there.)
  const double longness = std::clamp((100 - s.endY) / 150, 0.0, 1.0);
  const double hug = W + (std::min(W, 172.0 + std::max(0.0, W - 166) * 0.3) - W) * longness;
  auto edge = [&](double y) {
    const double fall = std::clamp((170 - y) / 130, 0.0, 1.0);
    const double ease = fall * fall * (3 - 2 * fall);
    // Below the shoulders long hair opens a little more, like hair that lies over the back.
    return hug + (W - hug) * ease + std::clamp((40 - y) * 0.08, 0.0, 22.0);
  };
  // The crown behind the head, and the inner hair behind the neck, inside the locks' edge.
  {
    Pts m;
    const double crown = std::min(W * 0.94, hug - 4);
    for (int k = 0; k <= 18; ++k) {
      const double a = M_PI * k / 18;
      m.push_back({crown * std::cos(a), cy + 162 * std::sin(a)});
    }
    const double inner = std::max(s.endY + 24, -200.0);
    const int rows = 4;
    for (int q = 1; q <= rows; ++q) {
      const double y = cy + (inner - cy) * q / (rows + 1);
      m.push_back({-std::min(edge(y) * 0.9, crown + (cy - y) * 0.4), y});
    }
    m.push_back({-W * 0.5, inner});
    m.push_back({0, inner - 6});
    m.push_back({W * 0.5, inner});
    for (int q = rows; q >= 1; --q) {
      const double y = cy + (inner - cy) * q / (rows + 1);
      m.push_back({std::min(edge(y) * 0.9, crown + (cy - y) * 0.4), y});
    }
    h.pieces.push_back(Mass(m));
  }
  // Three wide locks on each side, outer ones first, right side drawn before the left so the
  // locks lie the way the light falls. Each lock's outer edge, not its centre, follows the
  // hair's edge, so the hair keeps its shape however wide the locks are.
  const int n = 3;
  const double w = std::min(W * 0.56, 120.0);
  for (int side : {1, -1}) {
    for (int k = 0; k < n; ++k) {
      const double t = double(k) / (n - 1);  // 0 outermost .. 1 innermost
      const double inward = t * std::min(W, 220.0) * 0.36;
      const double y0 = cy + 70 - 20 * (1 - t);
      double yEnd = s.endY;
      if (s.ends == BackEnds::VCut) yEnd -= 90 * t;
      if (s.ends == BackEnds::Layered) yEnd += 120 * (1 - t);
      // Very long blunt hair ends in a soft U, not a straight cut.
      if (s.ends == BackEnds::Blunt) yEnd -= 16 * t * std::clamp((-100 - s.endY) / 100, 0.0, 1.0);
      if (s.ends == BackEnds::Pointed || s.ends == BackEnds::Wavy) yEnd += (k % 2) * 18;
      const double len = y0 - yEnd;
      const double narrow = std::clamp((cy - yEnd) / 420.0, 0.0, 1.0) * 26;
      auto xAt = [&](double y, double share) { return side * (edge(y) - w * share - inward); };
      const double x0 = side * (hug * 0.8 - w * (0.5 - 0.15 * longness) - inward * 0.6);
      const double y1 = y0 - len * 0.3, y2 = y0 - len * 0.65;
      const double x1 = xAt(y1, 0.5);
      double xEnd = xAt(yEnd, 0.5) - side * narrow;
      if (s.ends == BackEnds::Flick) xEnd += side * 48 * (1 - t * 0.5);
      if (s.ends == BackEnds::Curl) xEnd -= side * 34;
      const double swing = sway * std::clamp(len / 300, 0.3, 1.0);
      Pts c = {{x0, y0}, {x1, y1}, {xAt(y2, 0.5) - side * narrow * 0.4 + swing * 0.4, y2}, {xEnd + swing, yEnd}};
      if (s.ends == BackEnds::Wavy) {
        c = {{x0, y0}, {xAt(y0 - len * 0.25, 0.5), y0 - len * 0.25}, {xAt(y0 - len * 0.5, 0.5) - side * 14, y0 - len * 0.5},
             {xAt(y0 - len * 0.75, 0.5) + side * 8 + swing * 0.5, y0 - len * 0.75}, {xEnd - side * 10 + swing, yEnd}};
      }
      const double tip = s.ends == BackEnds::Blunt ? w * 0.8 : (s.ends == BackEnds::Curl ? 22 : 0);
      h.pieces.push_back(Lock(c, w - 8 * t, w * 0.7, tip, 0.4, 0.06, 0.22, 0.35));
    }
  }
  return h;
}

// ---- hair extensions -------------------------------------------------------------------------
enum class Ext { TwinTails, SideTail, Buns, TopBun, Braids, SideBraid, Drills, Odango, HighTails };

struct ExtStyle {
  Ext kind;
  int length;  // 0 short, 1 middle, 2 long
  int side;    // for one-sided styles: +1 right, -1 left
};

ExtStyle ExtStyleOf(int i) {
  static const Ext kKinds[] = {Ext::TwinTails, Ext::Buns,   Ext::SideTail, Ext::Braids, Ext::TopBun,
                               Ext::Drills,    Ext::Odango, Ext::SideBraid, Ext::HighTails};
  ExtStyle s;
  s.kind = kKinds[i % 9];
  s.length = (i / 9 + i) % 3;
  s.side = (i / 9) % 2 ? -1 : 1;
  return s;
}

// A tail of three locks hanging from the tie at (ax, ay) on the given side.
void Tail(HairArt& h, int side, double ax, double ay, double len, double w, double out, double swing, bool curl) {
  for (int k : {1, -1, 0}) {
    const double dx = k * w * 0.26;
    const double end = ay - len + (k == 0 ? 0 : 22);
    double xEnd = ax + side * (out * 0.7) + dx * 0.6 + swing * len;
    if (curl) xEnd -= side * 30;
    Pts c = {{ax + dx * 0.4, ay + 6},
             {ax + side * out * 0.8 + dx, ay - len * 0.18},
             {ax + side * out + dx + swing * len * 0.5, ay - len * 0.55},
             {xEnd, end}};
    h.pieces.push_back(Lock(c, w * 0.62, w * 0.3, curl ? 16 : 0, 0.35, 0.08, 0.26, 0.3));
  }
}

// A column of plaits (braid) or ringlets (drills) from (x, y) down.
void Plaits(HairArt& h, double x, double y, int count, double w, double step, double drift, bool ringlets) {
  for (int k = count - 1; k >= 0; --k) {
    const double cx = x + drift * k, cy = y - k * step;
    const double ww = ringlets ? w * (1 - 0.05 * k) : w * (1 - 0.04 * k);
    Piece p;
    const double rx = ww, ry = ringlets ? step * 0.62 : step * 0.66;
    p.shape = ringlets ? EllipseShape(cx, cy, rx, ry)
                       : SmoothShape({{cx - rx, cy + ry * 0.2}, {cx, cy + ry}, {cx + rx, cy + ry * 0.3},
                                      {cx + rx * 0.6, cy - ry * 0.7}, {cx, cy - ry}, {cx - rx * 0.7, cy - ry * 0.6}});
    if (ringlets) {
      p.strands = {{{cx - rx * 0.8, cy + ry * 0.1}, {cx - rx * 0.2, cy - ry * 0.5}, {cx + rx * 0.6, cy - ry * 0.3}}};
      p.shine = {{cx - rx * 0.5, cy + ry * 0.45}, {cx, cy + ry * 0.6}, {cx + rx * 0.4, cy + ry * 0.4}};
    } else {
      p.strands = {{{cx - rx * 0.7, cy + ry * 0.3}, {cx, cy - ry * 0.2}, {cx + rx * 0.5, cy - ry * 0.7}}};
      p.shine = {{cx - rx * 0.6, cy + ry * 0.5}, {cx - rx * 0.1, cy + ry * 0.7}};
    }
    p.shineWidth = ww * 0.36;
    h.pieces.push_back(p);
  }
}

// A bun of locks wound round its centre.
void Bun(HairArt& h, double x, double y, double r) {
  Piece base;
  base.shape = CircleShape(x, y, r);
  base.behind = true;
  base.shaded = false;
  h.pieces.push_back(base);
  for (int k = 0; k < 3; ++k) {
    const double a0 = M_PI * 0.9 + k * 2.1;
    Pts c;
    for (int j = 0; j <= 4; ++j) {
      const double a = a0 - 1.9 * j / 4;
      const double rr = r * (0.7 - 0.08 * j);
      c.push_back({x + rr * std::cos(a), y + rr * std::sin(a)});
    }
    h.pieces.push_back(Lock(c, r * 0.62, r * 0.3, r * 0.2, 0.45, 0.25, 0.55, 0.4));
  }
}

HairArt ExtArt(const ExtStyle& s, int frame, Rgb acc, bool withAcc) {
  HairArt h;
  const double swing = std::sin(frame * 2 * M_PI / 6) * 0.06;
  const double lens[] = {190, 290, 390};
  const double len = lens[s.length];
  std::vector<std::pair<double, double>> ties;
  switch (s.kind) {
    case Ext::TwinTails:
      for (int side : {1, -1}) {
        Tail(h, side, side * 156, 312, len, 62, 58, swing * side, s.length == 1);
        ties.push_back({side * 156, 312});
      }
      break;
    case Ext::HighTails:
      for (int side : {1, -1}) {
        Tail(h, side, side * 124, 384, len + 40, 58, 96, swing * side, s.length == 2);
        ties.push_back({side * 124, 384});
      }
      break;
    case Ext::SideTail:
      Tail(h, s.side, s.side * 160, 320, len + 20, 72, 70, swing, s.length == 0);
      ties.push_back({s.side * 160, 320});
      break;
    case Ext::Buns:
      for (int side : {1, -1}) {
        Bun(h, side * (116 + 6 * s.length), 378 + 4 * s.length, 44 + 8 * s.length);
        ties.push_back({side * 100, 338});
      }
      break;
    case Ext::TopBun:
      Bun(h, 0, 420 + 6 * s.length, 50 + 10 * s.length);
      ties.push_back({0, 376});
      break;
    case Ext::Odango:
      for (int side : {1, -1}) {
        Tail(h, side, side * 132, 360, len * 0.8, 44, 52, swing * side, false);
        Bun(h, side * 124, 382, 40);
        ties.push_back({side * 112, 346});
      }
      break;
    case Ext::Braids:
      for (int side : {1, -1}) {
        const int count = 4 + 2 * s.length;
        Plaits(h, side * 152, 212, count, 25, 34, side * 2 + swing * 30 * side, false);
        const double endY = 212 - (count - 1) * 34 - 20;
        h.pieces.push_back(Lock({{side * (152 + 2 * count), endY + 8}, {side * (152 + 2 * count), endY - 30}},
                                26, 14, 0, 0.3, 0.2, 0.5, 0.3));
        ties.push_back({side * (152 + 2 * count), endY + 4});
      }
      break;
    case Ext::SideBraid: {
      const int count = 5 + 2 * s.length;
      Plaits(h, s.side * 140, 226, count, 30, 38, s.side * 4 + swing * 30, false);
      const double endY = 226 - (count - 1) * 38 - 24;
      const double ex = s.side * (140 + 4 * count);
      h.pieces.push_back(Lock({{ex, endY + 10}, {ex + s.side * 4, endY - 40}}, 32, 18, 0, 0.3, 0.2, 0.5, 0.3));
      ties.push_back({ex, endY + 6});
      break;
    }
    case Ext::Drills:
      for (int side : {1, -1}) {
        const int count = 3 + s.length * 2;
        Plaits(h, side * 176, 292, count, 40 - 2 * s.length, 46, side * 3 + swing * 30 * side, true);
        ties.push_back({side * 168, 326});
      }
      break;
  }
  if (withAcc) {
    const bool bow = s.kind == Ext::Buns || s.kind == Ext::TopBun || s.kind == Ext::Odango;
    h.accessory = [ties, acc, bow](cairo_t* cr) {
      for (auto& [x, y] : ties) {
        if (bow) {
          // A ribbon bow at the base of the bun, the knot over its middle.
          DrawUnion(cr, {BowShape(x, y, 24, 15), CircleShape(x, y, 7)}, PaintOf(acc));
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

std::pair<Rgb, Rgb> OwnHairColour(int index) {
  // One natural colour per index, the same for the front hair, the back hair and the extensions,
  // so that hair of one number always matches; the shift per row of six keeps a grid row varied.
  const auto& natural = NaturalHair();
  return natural[static_cast<size_t>((index / 6 + index) % int(natural.size()))];
}

std::vector<ItemDef> HairItems(char letter) {
  std::vector<ItemDef> items;
  for (int i = 0; i < 36; ++i) {
    // Named colours, not a structured binding: clang 14 cannot capture a binding in the lambda below.
    const std::pair<Rgb, Rgb> colours = OwnHairColour(i);
    const Rgb base = colours.first, line = colours.second;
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
    if (letter == 'E') d.box = {-230, -90, 230, 470};
    if (letter == 'F') d.box = {-330, -340, 330, 460};
    if (letter == 'G') d.box = {-300, -220, 300, 500};
    int accKind = (i / 3) % 3;
    d.draw = [=](cairo_t* cr, const std::string& part, int frame) {
      HairArt h = letter == 'E'   ? FrontArt(FrontStyleOf(i), frame)
                  : letter == 'F' ? BackArt(BackStyleOf(i), frame)
                                  : ExtArt(ExtStyleOf(i), frame, accColor, hasAcc);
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
