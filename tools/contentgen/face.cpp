// Face items: eyebrows (A), eyes (B, some blinking), mouths (C, some talking) and face adornments
// (D: blush and freckles marked "D", stickers and face paint otherwise).
#include <cmath>

#include "tools/contentgen/doll.h"
#include "tools/contentgen/item.h"

namespace ld::gen {

namespace {

// Closed lids, eye outlines, lash lines and dot eyes all take this one dark colour, so changing it
// shifts every eye at once. Brows and mouths bring line colours of their own.
const Rgb kInk = Hex(0x3A2530);

// ---- A: eyebrows -------------------------------------------------------------------------
void DrawBrow(cairo_t* cr, int shape, Rgb c) {
  // Brow positions are offsets from browY, with y growing upwards, so a positive offset in the
  // table lifts that point of the brow.
  const auto& l = L();
  double y = l.browY;
  // A soft, light and warm halo round each brow keeps its shape on the darkest skin; on light
  // skin it is close to the skin itself and does not show.
  const Rgb halo = Mix(c, Hex(0xFFE6D2), 0.62);
  // Shapes are described for x > 0 and mirrored by multiplying x with the side. The special shapes
  // below end in `continue`, not `return`, because the other side still has to be drawn.
  for (int side : {-1, 1}) {
    double s = side;
    // Takes x for the right side and an absolute y; the mirroring happens inside. The single pull
    // point serves as both control points of the curve.
    auto stroke = [&](double x0, double y0, double cx, double cy, double x1, double y1, double w) {
      // A brush stroke: full at the middle, thin at the tail, a little rounder at the inner end.
      for (int pass = 0; pass < 2; ++pass) {
        // The halo goes down first and 3.2 units wider, then the colour covers its middle. A
        // stroke of width 7 gets a halo of 11.25 tapering to 5.65 under a brush line of 8.05
        // tapering to 2.45. Swapping the passes would wash out the brow.
        const double grow = pass == 0 ? 3.2 : 0;
        cairo_new_path(cr);
        TaperedCurve(cr, s * x0, y0, s * cx, cy, s * cx, cy, s * x1, y1, w * 1.15 + grow, w * 0.35 + grow);
        SetRgb(cr, pass == 0 ? halo : c, pass == 0 ? 0.55 : 1.0);
        cairo_fill(cr);
      }
    };
    // Each brow is one or two brush strokes (inner end, pull, outer end, width), or a soft dot.
    struct Stroke {
      double x0, y0, cx, cy, x1, y1, w;
    };
    // Indexed by shape % 24, so the order is part of each item's look. The all-zero rows 5, 11 and
    // 17 hold places for brows drawn as ellipses, and row 12 is likewise bypassed by its own
    // branch. Row 16 equals row 0 and differs only through the raised left side.
    const Stroke kStrokes[] = {
        {22, -2, 52, 12, 86, 0, 7},    {22, 1, 55, 5, 86, 2, 8.5},     {24, 0, 50, 16, 84, 4, 5},
        {22, 9, 50, 6, 84, -4, 6.5},   {24, -6, 55, 2, 88, 9, 9.5},    {0, 0, 0, 0, 0, 0, 0},
        {30, 0, 48, 6, 68, 2, 11},     {14, 2, 55, 6, 96, 0, 4},       {26, -6, 52, 24, 82, -6, 6},
        {22, 0, 72, 18, 90, -6, 6},    {24, 0, 54, 8, 84, 2, 14},      {0, 0, 0, 0, 0, 0, 0},
        {20, 2, 40, 6, 88, 4, 0},      {22, 2, 44, 10, 66, 2, 6},      {24, 5, 52, 17, 84, 5, 5},
        {20, 8, 54, 8, 92, -10, 6},    {22, -2, 52, 12, 86, 0, 7},     {0, 0, 0, 0, 0, 0, 0},
        {24, -4, 55, 4, 88, 14, 5.5},  {30, 0, 52, 10, 76, 2, 8},      {22, 0, 56, 12, 84, 2, 7},
        {20, 0, 52, 10, 88, 0, 4},     {18, 2, 50, 10, 92, 0, 11},     {24, 0, 62, 16, 88, -2, 8},
    };
    // Shapes 24 to 26 have to be caught before the modulo below, which would turn them into rows
    // 0, 1 and 2.
    if (shape == 24) {
      // A wavy brow, flustered: one brush stroke that dips and rises again.
      const std::vector<std::pair<double, double>> wave{{s * 22, y + 4}, {s * 36, y + 12}, {s * 52, y + 5}, {s * 68, y - 1}, {s * 86, y + 7}};
      // The same two passes as in `stroke`, repeated here because a line through five points does
      // not fit that helper's single pull point.
      for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        TaperedStroke(cr, wave, 7.5 + (pass == 0 ? 3.2 : 0), 2.5 + (pass == 0 ? 3.2 : 0), 0.4);
        SetRgb(cr, pass == 0 ? halo : c, pass == 0 ? 0.55 : 1.0);
        cairo_fill(cr);
      }
      continue;
    }
    if (shape == 25) {
      // Two round dots side by side over each eye.
      for (const auto& [dx, r] : {std::pair{36.0, 7.5}, std::pair{62.0, 6.5}}) {
        SetRgb(cr, halo, 0.55);
        Circle(cr, s * dx, y + 3, r + 1.6);
        cairo_fill(cr);
        SetRgb(cr, c);
        Circle(cr, s * dx, y + 3, r);
        cairo_fill(cr);
      }
      continue;
    }
    if (shape == 26) {
      // A dashed brow: three short strokes one after the other along a soft arch.
      auto arch = [&](double x) { return y + 3 + 8 * (1 - (x - 55) * (x - 55) / (33.0 * 33.0)); };
      // The arch peaks at y + 11 over x = 55 and falls to y + 3 at x = 22 and x = 88. The pull
      // point of each dash sits 2 units above the arch so that it bows a little: the first dash
      // has its middle at x = 30, where the arch gives about y + 6.4 and the pull about y + 8.4.
      for (const auto& [a, b] : {std::pair{22.0, 38.0}, std::pair{46.0, 64.0}, std::pair{72.0, 88.0}})
        stroke(a, arch(a), (a + b) / 2, arch((a + b) / 2) + 2, b, arch(b), 6);
      continue;
    }
    // Keeps the index inside the 24 rows; the shape must not be negative.
    const int k = shape % 24;
    const Stroke& st = kStrokes[k];
    // These three must leave the loop here, since their table rows are zero and would put a
    // degenerate stroke at the middle of the face.
    if (k == 5 || k == 11 || k == 17) {
      // Soft round brows: a dot, a flat block, a small dot.
      const double rx = k == 5 ? 15 : (k == 11 ? 26 : 9), ry = k == 5 ? 8.5 : (k == 11 ? 6.5 : 5.5);
      // The flat block has a half width of 26, so its centre moves out to 54 and it spans x = 28
      // to 80. The two dots sit at 50, nearer to the middle of the eye.
      const double ex = k == 11 ? 54 : 50;
      SetRgb(cr, halo, 0.55);
      Ellipse(cr, s * ex, y + 2, rx + 1.6, ry + 1.6);
      cairo_fill(cr);
      SetRgb(cr, c);
      Ellipse(cr, s * ex, y + 2, rx, ry);
      cairo_fill(cr);
      continue;
    }
    if (k == 12) {
      // A tadpole: a round inner end and a thin tail.
      stroke(28, y + 3, 52, y + 8, 88, y + 4, 4.5);
      // The round head is painted after the stroke so that it covers the stroke's inner end and
      // the halo there. The circle gets no halo of its own.
      SetRgb(cr, c);
      Circle(cr, s * 28, y + 3, 8);
      cairo_fill(cr);
      continue;
    }
    // One raised brow (the doll's left) for a cheeky look.
    const double raise = k == 16 && side < 0 ? 8 : 0;
    // The raise is added to all three points, so the brow moves up by 8 as a whole and keeps its
    // curve.
    stroke(st.x0, y + st.y0 + raise, st.cx, y + st.cy + raise, st.x1, y + st.y1 + raise, st.w);
    // A second, thinner stroke for shape 21, running 7 to 9 units lower because y points up.
    if (k == 21) stroke(st.x0 + 8, y + st.y0 - 9, st.cx, y + st.cy - 8, st.x1 - 4, y + st.y1 - 7, 3.5);
    // Shape 20 ends in a small hook: it starts 4 units inside the tail, at x = 80, and bends down
    // to x = 90, 12 units below the tail's end.
    if (k == 20) stroke(st.x1 - 4, y + st.y1, st.x1 + 6, y + st.y1 - 4, st.x1 + 6, y + st.y1 - 12, 4);
  }
}

// ---- B: eyes -------------------------------------------------------------------------------
// An eye combines an outline (round, almond, heart...), its size, a tilt of the outer corner, how
// far the upper lid comes down, lashes and the shape of its big highlight. Closed eyes are lines.
enum class EyeShape { Round, Almond, Heart, Star, Dot, ClosedHappy, ClosedCalm, Squeeze };
enum class Shine { Circle, Star, Heart, Double };

// The rows of EyeOf fill this struct by position and leave out trailing fields, which then take
// the defaults here. Reordering fields or inserting one in the middle would silently change the
// meaning of those rows.
struct EyeSpec {
  EyeShape shape = EyeShape::Round;
  // Half width and half height in container units. Closed shapes use only rx.
  double rx = 25, ry = 31;
  double tilt = 0;   // outer corner up (+) or down (-), radians
  double lid = 0;    // share of the eye the upper lid covers (sleepy)
  bool lashes = false;
  Shine shine = Shine::Circle;
  int winkSide = 0;  // the side (-1 or 1) drawn closed, 0 none
  bool tear = false;
};

// Adds the eye's outline around the origin, so the caller must already have moved and tilted the
// context. DrawEye calls it once for the white and once for the outline, which keeps the two edges
// identical.
void EyePath(cairo_t* cr, EyeShape shape, double rx, double ry) {
  switch (shape) {
    // The corners lie at plus and minus rx, but the curves do not reach their control points: a
    // cubic with both controls at 1.25 ry peaks at 0.94 ry. With ry = 22 the eye rises about 20.6
    // and drops 19.8.
    case EyeShape::Almond:
      cairo_new_sub_path(cr);
      cairo_move_to(cr, -rx, 0);
      cairo_curve_to(cr, -rx * 0.6, ry * 1.25, rx * 0.6, ry * 1.25, rx, 0);
      cairo_curve_to(cr, rx * 0.6, -ry * 1.2, -rx * 0.6, -ry * 1.2, -rx, 0);
      cairo_close_path(cr);
      break;
    case EyeShape::Heart: Heart(cr, 0, ry * 0.1, rx * 1.05); break;
    case EyeShape::Star: Star(cr, 0, 0, rx * 1.25, rx * 0.62, 5); break;
    default: Ellipse(cr, 0, 0, rx, ry);
  }
}

// Draws in container coordinates, untilted, with the eye's centre passed in. `side` points the
// lashes and the tip of the squeezed eye away from the nose. Any shape other than ClosedHappy and
// Squeeze gets the calm, sagging line.
void DrawClosedEye(cairo_t* cr, double cx, double cy, int side, EyeShape shape, double rx, bool lashes) {
  StrokeLine(cr, [&](cairo_t* k) {
    if (shape == EyeShape::ClosedHappy) {
      cairo_move_to(k, cx - rx, cy - 6);
      // With ends at -6 and controls at +18 the middle rises to cy + 12, a smiling arch. The calm
      // line below does the reverse, from ends at -2 and controls at -16 down to cy - 12.5.
      cairo_curve_to(k, cx - rx * 0.5, cy + 18, cx + rx * 0.5, cy + 18, cx + rx, cy - 6);
    } else if (shape == EyeShape::Squeeze) {
      cairo_move_to(k, cx - side * rx * 0.8, cy + 14);
      cairo_line_to(k, cx + side * rx * 0.7, cy);
      cairo_line_to(k, cx - side * rx * 0.8, cy - 14);
    } else {
      cairo_move_to(k, cx - rx, cy - 2);
      cairo_curve_to(k, cx - rx * 0.5, cy - 16, cx + rx * 0.5, cy - 16, cx + rx, cy - 2);
    }
    // ClosedCalm gets lashes whatever the flag says. DrawEye uses that shape for the shut frame of
    // a blink, so eyes without lashes show them for that moment.
    if (lashes || shape == EyeShape::ClosedCalm) {
      cairo_move_to(k, cx + side * rx, cy - 2);
      cairo_line_to(k, cx + side * (rx + 8), cy + (shape == EyeShape::ClosedHappy ? -10 : 5));
      cairo_move_to(k, cx + side * rx * 0.6, cy - 10);
      cairo_line_to(k, cx + side * (rx * 0.6 + 4), cy - 18);
    }
  }, kInk, 5.5);
}

// openness 1 open, ~0.45 half closed, 0 closed.
void DrawEye(cairo_t* cr, int side, const EyeSpec& e, Rgb iris, double open) {
  const auto& l = L();
  double cx = side * l.eyeX, cy = l.eyeY;
  const double rx = e.rx, ry = e.ry;
  // These shapes ignore `open`, so they look the same in every frame.
  if (e.shape == EyeShape::ClosedHappy || e.shape == EyeShape::ClosedCalm || e.shape == EyeShape::Squeeze) {
    DrawClosedEye(cr, cx, cy, side, e.shape, rx, e.lashes);
    return;
  }
  // The wink is tested together with the blink but wins the choice of shape, so a winking eye
  // stays a happy arch even when the other one shuts. A winkSide of 0 matches neither side.
  if (e.winkSide == side || open <= 0.05) {
    DrawClosedEye(cr, cx, cy, side, e.winkSide == side ? EyeShape::ClosedHappy : EyeShape::ClosedCalm, rx, e.lashes);
    return;
  }
  if (e.shape == EyeShape::Dot) {
    SetRgb(cr, kInk);
    Ellipse(cr, cx, cy, rx, ry * (open < 1 ? 0.5 : 1));
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    Circle(cr, cx - rx * 0.3, cy + ry * 0.35, rx * 0.3);
    cairo_fill(cr);
    return;
  }
  // The lower of two lids counts; they are not added. A sleepy eye with lid 0.38 at openness 0.45
  // gets 0.55, and goes back to 0.38 when fully open.
  const double lid = std::max(e.lid, 1 - open);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Multiplying by the side makes the outer corner rise on both eyes for a positive tilt. With
  // tilt 0.28 and rx = 29 the corner goes up by about 8 units.
  cairo_rotate(cr, e.tilt * side);
  if (lid > 0) {
    // The upper lid covers the top of the eye.
    cairo_rectangle(cr, -rx * 1.6, -ry * 1.6, rx * 3.2, ry * 1.6 + ry * (1 - 2 * lid));
    cairo_clip(cr);
  }
  // White of the eye.
  SetRgb(cr, Hex(0xFFFFFF));
  EyePath(cr, e.shape, rx, ry);
  // The path has to survive the fill, because it becomes the clip that holds the iris and
  // highlights inside the eye.
  cairo_fill_preserve(cr);
  // A second save level, so that this inner clip can be dropped before the outline is stroked
  // while the lid's clip stays in force.
  cairo_save(cr);
  cairo_clip(cr);
  // Iris from dark at the top to light at the bottom, pupil, highlights.
  const double ir = std::min(rx, ry) * 0.84 * (e.shape == EyeShape::Almond ? 1.05 : 1), iry = ry * 0.86;
  SetRgb(cr, iris);
  Ellipse(cr, 0, -3, ir, iry);
  cairo_fill(cr);
  // Painting order makes the shading: a dark ellipse over the upper part of the iris, a light one
  // low down, then the pupil over both and the highlights last.
  SetRgb(cr, Mix(iris, Hex(0x1A1020), 0.45));
  Ellipse(cr, 0, iry * 0.35, ir, iry * 0.62);
  cairo_fill(cr);
  SetRgb(cr, Mix(iris, Hex(0xFFFFFF), 0.35));
  Ellipse(cr, 0, -iry * 0.6, ir * 0.7, iry * 0.3);
  cairo_fill(cr);
  SetRgb(cr, Hex(0x20141E));
  Ellipse(cr, 0, -2, ir * 0.45, iry * 0.5);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  // The highlights scale with the smaller half size, where 25 gives a factor of 1. An eye with rx
  // = 14 gets 0.56, so its main spot has a radius of 4.2 instead of 7.5.
  const double hx = -ir * 0.35, hy = iry * 0.35, hs = std::min(rx, ry) / 25;
  switch (e.shine) {
    case Shine::Star: Star(cr, hx, hy, 10 * hs, 4 * hs, 4); break;
    case Shine::Heart: Heart(cr, hx, hy, 7 * hs); break;
    // Fills its large spot itself and leaves the small one to the fill after the switch, which
    // finishes every case.
    case Shine::Double:
      Circle(cr, hx, hy, 7.5 * hs);
      cairo_fill(cr);
      Circle(cr, hx + 12 * hs, hy + 4 * hs, 3.5 * hs);
      break;
    default: Circle(cr, hx, hy, 7.5 * hs);
  }
  cairo_fill(cr);
  Circle(cr, ir * 0.4, -iry * 0.4, 3.6 * hs);
  cairo_fill(cr);
  cairo_restore(cr);
  // Outline and the thick upper lash line.
  cairo_new_path(cr);
  SetRgb(cr, kInk);
  cairo_set_line_width(cr, 2.5);
  // Stroked after the inner clip is gone, so the line keeps its full width, but still under the
  // lid's clip, so no outline shows above a lowered lid.
  EyePath(cr, e.shape, rx, ry);
  cairo_stroke(cr);
  // Restoring also removes the lid's clip. Position and tilt are then set up again without it,
  // since the lid line lies on the clip's edge and would lose its upper half.
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, e.tilt * side);
  // The same edge as the lid clip above; the two formulas must change together or the lid line
  // will part from the cut.
  const double top = ry * (1 - 2 * lid);
  // A lowered lid takes the place of the usual lash line and covers the cut edge, reaching 3 units
  // past the eye on either side. Heart and star eyes with no lid get neither and keep just the
  // thin outline.
  if (lid > 0) {
    StrokeLine(cr, [&](cairo_t* k) {
      cairo_move_to(k, -rx - 3, top - 3);
      cairo_curve_to(k, -rx * 0.4, top + 4, rx * 0.4, top + 4, rx + 3, top - 3);
    }, kInk, 6);
  } else if (e.shape == EyeShape::Round) {
    StrokeLine(cr, [&](cairo_t* k) { cairo_arc(k, 0, 0, rx + 1, M_PI * 0.12, M_PI * 0.88); }, kInk, rx < 20 ? 4 : 6.5);
    (void)top;
  } else if (e.shape == EyeShape::Almond) {
    StrokeLine(cr, [&](cairo_t* k) {
      cairo_move_to(k, -rx - 1, 1);
      cairo_curve_to(k, -rx * 0.6, ry * 1.27, rx * 0.6, ry * 1.27, rx + 2, 1);
    }, kInk, 6);
  }
  if (e.lashes) {
    // The lashes grow from the outer side and follow the lid: with a lowered lid they start near
    // its edge, otherwise at 0.45 of the half height.
    const double lx = side * rx, ly = lid > 0 ? top - 2 : ry * 0.45;
    StrokeLine(cr, [&](cairo_t* k) {
      cairo_move_to(k, lx * 0.92, ly);
      cairo_line_to(k, lx + side * 12, ly + 10);
      cairo_move_to(k, lx * 0.8, ly + 5);
      cairo_line_to(k, lx * 0.9 + side * 8, ly + 16);
      cairo_move_to(k, lx * 0.95, ly - 5);
      cairo_line_to(k, lx + side * 12, ly - 1);
    }, kInk, 3.6);
  }
  cairo_restore(cr);
  // Drawn after the restore, in container coordinates, so the tear hangs straight whatever the
  // tilt. For rx = 25 and ry = 31 its tip is at x = 75.5, y = 175 and it ends 20 units lower. Eyes
  // that returned early get none.
  if (e.tear) {
    Paint tp = PaintOf(Hex(0xBFE6FF));
    DrawUnion(cr, {[=](cairo_t* k) {
                    cairo_new_sub_path(k);
                    cairo_move_to(k, cx + side * rx * 0.7, cy - ry - 2);
                    cairo_curve_to(k, cx + side * rx * 0.7 - 8, cy - ry - 14, cx + side * rx * 0.7 - 6, cy - ry - 22, cx + side * rx * 0.7, cy - ry - 22);
                    cairo_curve_to(k, cx + side * rx * 0.7 + 6, cy - ry - 22, cx + side * rx * 0.7 + 8, cy - ry - 14, cx + side * rx * 0.7, cy - ry - 2);
                    cairo_close_path(k);
                  }},
              tp);
  }
}

// Maps an item index to its eye. Rows 31 to 35 repeat rows 0 to 3 and 7, so those items differ
// through the iris colour that FaceItems picks, and through blinking in the case of row 2.
EyeSpec EyeOf(int i) {
  using S = EyeShape;
  using H = Shine;
  // shape, rx, ry, tilt, lid, lashes, shine, wink, tear
  const EyeSpec kRows[] = {
      {S::Round, 25, 31, 0, 0, false, H::Circle},      {S::Almond, 30, 22, 0, 0, true, H::Circle},
      {S::Round, 28, 35, 0, 0, false, H::Star},        {S::Almond, 29, 21, 0.28, 0, true, H::Circle},
      {S::ClosedHappy, 25, 31},                       {S::Almond, 27, 23, -0.22, 0, false, H::Double},
      {S::Round, 25, 31, 0, 0.42, false, H::Circle},   {S::Round, 18, 22, 0, 0, false, H::Circle},
      {S::Round, 20, 35, 0, 0, false, H::Double},      {S::Round, 28, 28, 0, 0, false, H::Heart},
      {S::Round, 25, 31, 0, 0, true, H::Circle, 1},    {S::Heart, 26, 30, 0, 0, false, H::Circle},
      {S::Almond, 34, 25, 0.08, 0, true, H::Star},     {S::ClosedCalm, 25, 31, 0, 0, true},
      {S::Dot, 9, 12},                                 {S::Star, 26, 26, 0, 0, false, H::Circle},
      {S::Almond, 32, 26, 0.3, 0, false, H::Circle},   {S::Almond, 30, 24, 0, 0.38, true, H::Circle},
      {S::Squeeze, 22, 31},                            {S::Round, 29, 27, -0.18, 0, true, H::Heart},
      {S::Round, 16, 28, 0, 0, true, H::Circle},       {S::Round, 25, 31, 0, 0, false, H::Double, 0, true},
      {S::Almond, 30, 22, -0.3, 0.3, false, H::Circle}, {S::Round, 27, 34, 0, 0, true, H::Star},
      {S::Round, 25, 31, 0, 0, false, H::Heart, -1},   {S::ClosedHappy, 25, 31, 0, 0, true},
      {S::Round, 14, 16, 0, 0, false, H::Circle},      {S::Almond, 35, 20, 0.34, 0, true, H::Circle},
      {S::Round, 27, 27, 0, 0.2, false, H::Star},      {S::Round, 22, 36, 0.1, 0.15, true, H::Circle},
      {S::Almond, 26, 21, 0.12, 0, false, H::Star},    {S::Round, 25, 31, 0, 0, false, H::Circle},
      {S::Almond, 30, 22, 0, 0, true, H::Circle},      {S::Round, 28, 35, 0, 0, false, H::Star},
      {S::Almond, 29, 21, 0.28, 0, true, H::Circle},   {S::Round, 18, 22, 0, 0, false, H::Circle}};
  // The 36 must equal the number of rows: a larger value would read past the table, and a smaller
  // one would hide its last rows.
  return kRows[i % 36];
}

// ---- C: mouths -----------------------------------------------------------------------------
void DrawMouth(cairo_t* cr, int style, Rgb inside, double open) {
  const auto& l = L();
  double y = l.mouthY;
  Rgb line = Hex(0x6A2A3A);
  // Lines of the mouth carry the same light, warm halo as the brows, so a smile still shows on the
  // darkest skin.
  auto lip = [&](const std::function<void(cairo_t*)>& path, Rgb c, double w) {
    // The halo is stroked opaque into a group and then painted at half strength, which keeps it
    // even where parts of the path cross. It is 3 units wider than the line, so 1.5 show on each
    // side. The path function runs twice and must give the same path both times.
    cairo_push_group(cr);
    StrokeLine(cr, path, Mix(c, Hex(0xFFE6D2), 0.62), w + 3);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.5);
    StrokeLine(cr, path, c, w);
  };
  // `w` is the half width and `h` the pull of the lower lip, not the real depth: the middle of the
  // lower edge lies at y + 1 - 0.75 h. With h = 22 that is y - 15.5, and with h = 32 it is y - 23.
  auto openMouth = [&](double w, double h, bool teeth, bool tongue) {
    auto outline = [&] {
      cairo_new_path(cr);
      cairo_move_to(cr, -w, y + 4);
      cairo_curve_to(cr, -w * 0.6, y - h, w * 0.6, y - h, w, y + 4);
      cairo_curve_to(cr, w * 0.4, y + 7, -w * 0.4, y + 7, -w, y + 4);
      cairo_close_path(cr);
    };
    outline();
    SetRgb(cr, inside);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    if (tongue) {
      SetRgb(cr, Hex(0xFF8FA0));
      Ellipse(cr, 0, y - h * 0.75, w * 0.55, h * 0.45);
      cairo_fill(cr);
    }
    if (teeth) {
      cairo_set_source_rgb(cr, 1, 1, 1);
      // The band starts at the bottom edge of the teeth and runs above the upper lip; the clip
      // cuts it to the mouth's curve.
      cairo_rectangle(cr, -w, y - 1, 2 * w, 10);
      cairo_fill(cr);
      // The edge of the teeth, a thin line lighter than the lips.
      StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, -w, y - 1); cairo_line_to(k, w, y - 1); }, Mix(line, Rgb{1, 1, 1}, 0.45), 1.6);
    }
    cairo_restore(cr);
    // The tongue and teeth used up the path: the lips go round the whole mouth again.
    outline();
    SetRgb(cr, line);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  };
  // An open "o", its inside filled and ringed by the lips.
  auto ovalMouth = [&](double rx, double ry, double width) {
    SetRgb(cr, inside);
    Ellipse(cr, 0, y - 2, rx, ry);
    cairo_fill_preserve(cr);
    SetRgb(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  };
  // The numbers are those listed in kStyles in FaceItems, so renumbering a case changes which
  // items show it.
  switch (style) {
    case 0:
      if (open > 0.2) openMouth(14, 10 + 14 * open, false, true);
      else lip([&](cairo_t* k) { cairo_move_to(k, -14, y + 3); cairo_curve_to(k, -6, y - 7, 6, y - 7, 14, y + 3); }, line, 3.5);
      break;
    case 1: openMouth(18, 16 + 12 * open, false, true); break;
    case 2:
      lip([&](cairo_t* k) {
        cairo_move_to(k, -18, y + 4);
        cairo_curve_to(k, -14, y - 6, -4, y - 6, 0, y + 2);
        cairo_curve_to(k, 4, y - 6, 14, y - 6, 18, y + 4);
      }, line, 3.5);
      if (open > 0.2) {
        SetRgb(cr, inside);
        Ellipse(cr, 0, y - 6 - 4 * open, 7, 4 + 6 * open);
        cairo_fill(cr);
      }
      break;
    case 3: ovalMouth(9 + 3 * open, 11 + 5 * open, 3); break;
    case 4: openMouth(22, 14 + 10 * open, true, false); break;
    case 5:
      SetRgb(cr, Hex(0xFF8FA0));
      // The tongue comes before the lip line, so the line runs across its upper part and the
      // tongue seems to come out from under it.
      Ellipse(cr, 5, y - 8 - 3 * open, 8, 10);
      cairo_fill_preserve(cr);
      SetRgb(cr, line);
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
      lip([&](cairo_t* k) { cairo_move_to(k, -16, y + 2); cairo_curve_to(k, -6, y - 6, 8, y - 6, 17, y + 2); }, line, 3.5);
      break;
    case 6:
      SetRgb(cr, inside);
      Heart(cr, 0, y - 1, 8 + 2 * open);
      cairo_fill_preserve(cr);
      SetRgb(cr, line);
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
      break;
    case 7:
      lip([&](cairo_t* k) {
        cairo_move_to(k, -18, y);
        // Six steps of 6 units lead from x = -18 to 18, alternating between 4 above and 2 below
        // the mouth's height while it is closed.
        for (int i = 1; i <= 6; ++i) cairo_line_to(k, -18 + i * 6, y + ((i % 2) ? 4 : -2) * (1 + open));
      }, line, 3.2);
      break;
    case 8: openMouth(24, 22 + 10 * open, true, true); break;
    case 9:  // smirk: one corner up
      lip([&](cairo_t* k) { cairo_move_to(k, -14, y + 1); cairo_curve_to(k, -4, y - 4, 8, y - 2, 16, y + 8); }, line, 3.5);
      break;
    case 10: {  // small pout, filled lips
      Paint lips = PaintOf(Hex(0xF07A96));
      DrawUnion(cr, {EllipseShape(0, y - 1, 9 + 2 * open, 6 + 3 * open)}, lips);
      StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, -6, y - 1); cairo_line_to(k, 6, y - 1); }, line, 1.6);
      break;
    }
    case 11: {  // a kiss: puckered lips with a small heart beside
      Paint lips = PaintOf(Hex(0xF07A96));
      DrawUnion(cr, {EllipseShape(-2, y + 3, 7, 5), EllipseShape(-2, y - 5, 6, 5)}, lips);
      DrawUnion(cr, {[&](cairo_t* k) { Heart(k, 22, y + 10, 7); }}, PaintOf(Hex(0xFF6F8F)));
      break;
    }
    case 12:  // a frown
      lip([&](cairo_t* k) { cairo_move_to(k, -15, y - 6); cairo_curve_to(k, -6, y + 4, 6, y + 4, 15, y - 6); }, line, 3.5);
      break;
    case 13:  // flat, calm
      lip([&](cairo_t* k) { cairo_move_to(k, -13, y); cairo_line_to(k, 13, y); }, line, 3.5);
      break;
    case 14:  // bunny teeth under a smile
      // The teeth are drawn first so that the smile's line passes over their upper ends. The fang
      // of the next style relies on the same order.
      DrawUnion(cr, {RoundRectShape(-7, y - 12, 0, y - 1, 2), RoundRectShape(0, y - 12, 7, y - 1, 2)}, PaintOf(Hex(0xFFFFFF)));
      lip([&](cairo_t* k) { cairo_move_to(k, -17, y + 4); cairo_curve_to(k, -8, y - 4, 8, y - 4, 17, y + 4); }, line, 3.5);
      break;
    case 15:  // smile with a little fang
      DrawUnion(cr, {PolyShape({{6, y - 1}, {13, y}, {10, y - 10}})}, PaintOf(Hex(0xFFFFFF)));
      lip([&](cairo_t* k) { cairo_move_to(k, -16, y + 4); cairo_curve_to(k, -6, y - 5, 8, y - 5, 17, y + 4); }, line, 3.5);
      break;
    case 16: {  // D-shaped laugh: flat top, round bottom
      const double w = 17, h = 16 + 10 * open;
      // Walked twice, by DrawUnion for the filled and outlined mouth and then as a clip, so the
      // tongue and teeth follow exactly the same edge.
      auto path = [&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, -w, y + 4);
        cairo_line_to(k, w, y + 4);
        cairo_curve_to(k, w, y + 4 - h, -w, y + 4 - h, -w, y + 4);
        cairo_close_path(k);
      };
      Paint m = PaintOf(inside);
      m.line = line;
      m.lineWidth = 1.5;
      DrawUnion(cr, {path}, m, nullptr, nullptr);
      cairo_save(cr);
      cairo_new_path(cr);
      path(cr);
      cairo_clip(cr);
      SetRgb(cr, Hex(0xFF8FA0));
      Ellipse(cr, 0, y + 4 - h, w * 0.6, h * 0.45);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
      // The teeth reach from y - 3 to y + 4, ending right at the flat upper edge of the mouth.
      cairo_rectangle(cr, -w, y - 3, 2 * w, 7);
      cairo_fill(cr);
      cairo_restore(cr);
      break;
    }
    case 17: {  // triangle, open in surprise
      Paint m = PaintOf(inside);
      m.line = line;
      m.lineWidth = 1.5;
      const double h = 14 + 8 * open;
      DrawUnion(cr, {PolyShape({{-13, y + 4}, {13, y + 4}, {0, y + 4 - h}})}, m);
      break;
    }
    case 18:  // a wavy, shy mouth
      lip([&](cairo_t* k) {
        cairo_move_to(k, -18, y);
        cairo_curve_to(k, -12, y + 7, -6, y + 7, 0, y);
        cairo_curve_to(k, 6, y - 7, 12, y - 7, 18, y);
      }, line, 3.2);
      break;
    case 19: {  // big round "oh"
      Paint m = PaintOf(inside);
      m.line = line;
      m.lineWidth = 1.5;
      DrawUnion(cr, {EllipseShape(0, y - 6, 13 + 3 * open, 15 + 6 * open)}, m, nullptr, [&](cairo_t* k) { Ellipse(k, 0, y - 16, 7, 4); });
      break;
    }
    case 20: {  // full lips
      Paint lips = PaintOf(Hex(0xE8587A));
      DrawUnion(cr, {[&](cairo_t* k) {
                      cairo_new_sub_path(k);
                      cairo_move_to(k, -17, y);
                      cairo_curve_to(k, -10, y + 10, -4, y + 8, 0, y + 5);
                      cairo_curve_to(k, 4, y + 8, 10, y + 10, 17, y);
                      cairo_curve_to(k, 10, y - 12, -10, y - 12, -17, y);
                      cairo_close_path(k);
                    }},
                lips, nullptr, [&](cairo_t* k) { Ellipse(k, -5, y - 5, 5, 2.5); });
      StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, -15, y); cairo_curve_to(k, -5, y - 2, 5, y - 2, 15, y); }, Hex(0xA8345A), 1.6);
      break;
    }
    case 21: openMouth(26, 12 + 12 * open, true, false); break;  // a wide toothy grin
    case 22: ovalMouth(5 + 2 * open, 6 + 3 * open, 2.5); break;  // a tiny "o"
    case 23: {  // a nervous grimace: teeth with lines
      DrawUnion(cr, {RoundRectShape(-19, y - 9, 19, y + 5, 5)}, PaintOf(Hex(0xFFFFFF)));
      // Three upright lines at x = -8, 0 and 8, together with the level line below, divide the
      // white block into two rows of four teeth.
      for (int q = -1; q <= 1; ++q)
        StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, q * 8, y - 8); cairo_line_to(k, q * 8, y + 4); }, Mix(line, Rgb{1, 1, 1}, 0.4), 1.5);
      StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, -18, y - 2); cairo_line_to(k, 18, y - 2); }, Mix(line, Rgb{1, 1, 1}, 0.4), 1.5);
      break;
    }
    case 24:  // tongue poking out at the side
      lip([&](cairo_t* k) { cairo_move_to(k, -16, y + 3); cairo_curve_to(k, -6, y - 6, 6, y - 6, 16, y + 3); }, line, 3.5);
      // Painted after the lip, unlike the tongue of style 5, so here it covers part of the line.
      DrawUnion(cr, {EllipseShape(9, y - 8 - 2 * open, 7, 8)}, PaintOf(Hex(0xFF8FA0)));
      break;
    // Reached by style 25 and by any number without a case of its own.
    default:  // a smile with dimples
      lip([&](cairo_t* k) {
        cairo_move_to(k, -15, y + 2);
        cairo_curve_to(k, -6, y - 7, 6, y - 7, 15, y + 2);
        cairo_move_to(k, -18, y + 6);
        cairo_line_to(k, -14, y);
        cairo_move_to(k, 18, y + 6);
        cairo_line_to(k, 14, y);
      }, line, 3);
      break;
  }
}

// ---- D: face adornments -------------------------------------------------------------------
void DrawAdornment(cairo_t* cr, int kind, Rgb c) {
  const auto& l = L();
  double cy = l.cheekY;
  for (int side : {-1, 1}) {
    double cx = side * l.cheekX;
    switch (kind) {
      case 0:  // soft blush
        SetRgb(cr, c, 0.55);
        Ellipse(cr, cx, cy, 26, 14);
        cairo_fill(cr);
        break;
      case 1:  // blush lines
        SetRgb(cr, c, 0.4);
        Ellipse(cr, cx, cy, 24, 12);
        cairo_fill(cr);
        for (int k = -1; k <= 1; ++k)
          StrokeLine(cr, [&](cairo_t* q) { cairo_move_to(q, cx + k * 11 - 4, cy - 7); cairo_line_to(q, cx + k * 11 + 4, cy + 7); }, LineOf(c), 2.6);
        break;
      case 2:  // freckles
        SetRgb(cr, Hex(0xA8694A), 0.75);
        // The dots gather in one path and are filled once, so an overlap would not come out
        // darker. They stand 8 units apart and alternate between cy + 4 and cy + 12.
        for (int k = 0; k < 5; ++k) Circle(cr, cx + (k - 2) * 8 * side, cy + 6 + ((k % 2) ? 6 : -2), 2.6);
        cairo_fill(cr);
        break;
      case 3:  // heart blush
        SetRgb(cr, c, 0.7);
        Heart(cr, cx, cy, 12);
        cairo_fill(cr);
        break;
      case 4:  // big rosy cheeks with a shine
        SetRgb(cr, c, 0.5);
        Ellipse(cr, cx, cy, 30, 18);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        Circle(cr, cx - 8, cy + 6, 3.5);
        cairo_fill(cr);
        break;
      case 5:  // blush with freckles
        SetRgb(cr, c, 0.4);
        Ellipse(cr, cx, cy, 24, 13);
        cairo_fill(cr);
        SetRgb(cr, Hex(0xA8694A), 0.7);
        for (int k = 0; k < 3; ++k) Circle(cr, cx + (k - 1) * 9, cy + 2 + (k % 2) * 5, 2.4);
        cairo_fill(cr);
        break;
      case 6:  // small round dots high on the cheeks
        SetRgb(cr, c, 0.6);
        Circle(cr, cx + side * 6, cy + 14, 10);
        cairo_fill(cr);
        break;
      case 7:  // star-shaped blush
        SetRgb(cr, c, 0.6);
        Star(cr, cx, cy, 18, 9, 5);
        cairo_fill(cr);
        break;
      case 8:  // a swirl
        StrokeLine(cr, [&](cairo_t* q) {
          // About 1.6 turns, with the radius growing from 2 to 21. The first cairo_line_to starts
          // the path, as cairo treats it as a move when there is no current point. The side factor
          // makes the two swirls wind in opposite directions.
          for (double a = 0; a < 3.2 * M_PI; a += 0.2) {
            const double r = 2 + a * 1.9;
            cairo_line_to(q, cx + side * r * std::cos(a), cy + r * std::sin(a));
          }
        }, Mix(c, LineOf(c), 0.3), 3);
        break;
      case 9:  // a wide shy band across the cheek
        SetRgb(cr, c, 0.45);
        RoundRect(cr, cx - 34, cy - 6, cx + 34, cy + 10, 8);
        cairo_fill(cr);
        for (int k = 0; k < 4; ++k)
          StrokeLine(cr, [&](cairo_t* q) { cairo_move_to(q, cx - 24 + k * 14, cy - 3); cairo_line_to(q, cx - 18 + k * 14, cy + 7); }, LineOf(c), 2);
        break;
      case 10:  // freckles over the nose and cheeks
        SetRgb(cr, Hex(0xA8694A), 0.75);
        // Measured from the middle of the face, not from the cheek: x = 22, 35, 48 and 61 on
        // either side, at heights cy + 16, + 8, + 12 and + 4.
        for (int k = 0; k < 4; ++k) Circle(cr, side * (22 + k * 13), cy + 16 - (k % 2) * 6 - k * 2, 2.4);
        cairo_fill(cr);
        break;
      case 12:  // a rosy nose, cold from the snow, with pink cheeks
        SetRgb(cr, c, 0.6);
        Ellipse(cr, cx, cy - 2, 20, 12);
        cairo_fill(cr);
        // There is one nose but two passes, so it is drawn in one of them. Painting this
        // translucent colour twice would make it darker than intended.
        if (side > 0) {
          SetRgb(cr, Mix(c, LineOf(c), 0.15), 0.8);
          Ellipse(cr, 0, l.noseY, 15, 10);
          cairo_fill(cr);
          cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
          Ellipse(cr, -5, l.noseY + 4, 4, 2.5);
          cairo_fill(cr);
        }
        break;
      case 13:  // three little hearts along the cheekbone
        SetRgb(cr, c, 0.85);
        // The middle heart is larger and sits at cy + 10, its neighbours at cy + 4, which gives a
        // shallow arch.
        for (int k = 0; k < 3; ++k) Heart(cr, cx + side * (k - 1) * 15, cy + 10 - std::abs(k - 1) * 6, k == 1 ? 9.0 : 7.5);
        cairo_fill(cr);
        break;
      // Serves kind 11 and any number without a case.
      default:  // three soft dots in a row under the eyes
        SetRgb(cr, c, 0.7);
        for (int k = 0; k < 3; ++k) Circle(cr, cx + (k - 1) * 13, cy + 22, 4.5);
        cairo_fill(cr);
        break;
    }
  }
}

// Stickers sit on the doll's right cheek, around x = 100, y = 162; the whiskers are the exception
// and go on both sides. The plasters, the rainbow and the strawberry have fixed colours and ignore
// `c`.
void DrawSticker(cairo_t* cr, int kind, Rgb c) {
  const auto& l = L();
  double cx = l.cheekX + 4, cy = l.cheekY + 2;
  Paint p = PaintOf(c);
  switch (kind) {
    case 0: DrawUnion(cr, {[&](cairo_t* k) { Star(k, cx, cy, 20, 9, 5); }}, p); break;
    case 1: DrawUnion(cr, {[&](cairo_t* k) { Heart(k, cx, cy, 16); }}, p); break;
    case 2: {  // plaster
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      // Turns about the sticker's centre, so the shape and its pad can be given as plain boxes
      // around the origin. The restore below keeps the turn from reaching later drawing.
      cairo_rotate(cr, 0.5);
      DrawUnion(cr, {RoundRectShape(-26, -9, 26, 9, 9)}, PaintOf(Hex(0xF6D2B0)));
      SetRgb(cr, Hex(0xE8B890));
      cairo_rectangle(cr, -8, -7, 16, 14);
      cairo_fill(cr);
      cairo_restore(cr);
      break;
    }
    case 3:  // whiskers
      for (int side : {-1, 1})
        for (int k = -1; k <= 1; ++k)
          StrokeLine(cr, [&](cairo_t* q) {
            cairo_move_to(q, side * (l.cheekX - 24), cy + k * 9);
            // The outer ends are 13 units apart and the inner ends 9, so the whiskers fan out from
            // the face.
            cairo_line_to(q, side * (l.cheekX + 24), cy + k * 13);
          }, c, 3);
      break;
    case 4: {  // rainbow
      const uint32_t bands[] = {0xFF7F8F, 0xFFC36E, 0xFFE27A, 0x9EE6A8, 0x8FC8F5};
      // Each radius is 4.5 smaller than the last, the same as the line width, so the bands touch
      // without a gap: 24, 19.5, 15, 10.5 and 6. Change both numbers together.
      for (int b = 0; b < 5; ++b)
        StrokeLine(cr, [&](cairo_t* q) { cairo_arc(q, cx, cy - 10, 24 - b * 4.5, 0.1, M_PI - 0.1); }, Hex(bands[b]), 4.5);
      break;
    }
    case 5:  // flower
      DrawUnion(cr, {[&](cairo_t* k) { Flower(k, cx, cy, 24, 5); }}, p);
      SetRgb(cr, Hex(0xFFE27A));
      Circle(cr, cx, cy, 6);
      cairo_fill(cr);
      break;
    case 6:  // sparkles
      DrawUnion(cr, {[&](cairo_t* k) { Star(k, cx - 6, cy + 4, 14, 4, 4); Star(k, cx + 14, cy - 12, 8, 2.5, 4); }}, p);
      break;
    case 7:  // gem tear
      DrawUnion(cr, {[&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, cx - 14, cy - 24);
        cairo_curve_to(k, cx - 24, cy - 6, cx - 14, cy + 6, cx - 14, cy + 10);
        cairo_curve_to(k, cx - 14, cy + 6, cx - 4, cy - 6, cx - 14, cy - 24);
        cairo_close_path(k);
        Ellipse(k, cx - 14, cy - 14, 9, 11);
      }}, p);
      break;
    case 9: {  // butterfly face paint
      DrawUnion(cr, {EllipseShape(cx - 14, cy + 8, 14, 16), EllipseShape(cx + 14, cy + 8, 14, 16), EllipseShape(cx - 10, cy - 14, 9, 10),
                     EllipseShape(cx + 10, cy - 14, 9, 10)},
                p);
      // The body goes on last to cover the place where the wings meet.
      DrawUnion(cr, {EllipseShape(cx, cy, 3.5, 18)}, PaintOf(Hex(0x5A4050)));
      break;
    }
    case 10: {  // a row of three little stars
      // From the inside outwards the stars step down by 10 units and shrink from 8 to 7 to 6.
      DrawUnion(cr, {[&](cairo_t* k) { for (int q = 0; q < 3; ++q) Star(k, cx - 18 + q * 18, cy + 8 - q * 10, 8 - q, 3.5, 5); }}, p);
      break;
    }
    case 11: {  // a crossed plaster
      // Each strip is a union of its own, so the second lies over the first with its outline
      // visible at the crossing. Joined in one union they would merge into a single cross.
      for (double a : {0.6, -0.6}) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        DrawUnion(cr, {RoundRectShape(-22, -7, 22, 7, 7)}, PaintOf(Hex(0xF6D2B0)));
        cairo_restore(cr);
      }
      break;
    }
    case 12: {  // a paw print
      DrawUnion(cr, {EllipseShape(cx, cy - 6, 13, 11), EllipseShape(cx - 15, cy + 8, 5.5, 7), EllipseShape(cx - 5, cy + 16, 5.5, 7),
                     EllipseShape(cx + 7, cy + 16, 5.5, 7), EllipseShape(cx + 17, cy + 7, 5.5, 7)},
                p);
      break;
    }
    case 13: {  // a strawberry
      DrawUnion(cr, {[&](cairo_t* k) { SmoothClosed(k, {{cx - 16, cy + 8}, {cx, cy + 12}, {cx + 16, cy + 8}, {cx + 10, cy - 10}, {cx, cy - 20}, {cx - 10, cy - 10}}); }},
                PaintOf(Hex(0xE8505B)));
      DrawUnion(cr, {[&](cairo_t* k) { Star(k, cx, cy + 12, 12, 4, 5); }}, PaintOf(Hex(0x6AB04A)));
      SetRgb(cr, Hex(0xFFE27A));
      for (const auto& [sx, sy] : {std::pair{-7.0, 0.0}, std::pair{5.0, 2.0}, std::pair{-1.0, -9.0}, std::pair{8.0, -8.0}, std::pair{-8.0, -8.0}})
        Ellipse(cr, cx + sx, cy + sy, 1.4, 2.2);
      cairo_fill(cr);
      break;
    }
    // Serves kind 8 and any number without a case. The outer arc runs counterclockwise and the
    // inner one back the other way, carving out the crescent. Both meet their tips about 12.5
    // units above and below the centre, where short straight joins close the shape.
    default: {  // moon and star face paint
      DrawUnion(cr, {[&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_arc(k, cx, cy, 16, 0.9, 2 * M_PI - 0.9);
        cairo_arc_negative(k, cx + 9, cy, 13, 2 * M_PI - 1.3, 1.3);
        cairo_close_path(k);
        Star(k, cx + 20, cy + 14, 7, 3, 5);
      }}, p);
      break;
    }
  }
}

}  // namespace

// Builds the 36 items of one letter. Nothing is painted here: each item keeps a draw function that
// runs later, which is why those functions capture their shape, style and colours by value.
// Letters other than A, B and C are treated as D.
std::vector<ItemDef> FaceItems(char letter) {
  std::vector<ItemDef> items;
  const auto& l = L();
  const Rgb browColors[] = {Hex(0x5A3B2E), Hex(0x2E2630), Hex(0x8A5A3C), Hex(0xC89A5A), Hex(0xA04A32), Hex(0x9A8A9E)};
  const Rgb mouthInside[] = {Hex(0xC8435E), Hex(0xE0606A), Hex(0xA8345A), Hex(0xD0506E)};
  const Rgb blush[] = {Hex(0xFF8FA8), Hex(0xFF9A80), Hex(0xF07AA0), Hex(0xFFA0B8), Hex(0xE87A8A), Hex(0xFFB0C8)};
  for (int i = 0; i < 36; ++i) {
    ItemDef d;
    d.letter = letter;
    d.index = i;
    switch (letter) {
      case 'A': {
        // Shapes 24 to 26 are the wavy, the two-dot and the feathered brows; the items after
        // them repeat earlier shapes in other colours.
        int shape = i < 27 ? i : i - 24;
        // Within each group of six items all six colours occur once, and i / 6 shifts the order
        // from group to group. Items 27 to 35 reuse the shape of the item 24 places earlier but
        // land four colours further on: shape 3 has colour 3 as item 3 and colour 1 as item 27.
        Rgb c = browColors[(i * 5 + i / 6) % 6];
        d.code = MakeCode('A', i, false);
        // Left, bottom, right and top of the item's area; a brow shape that reaches further out
        // needs a larger box.
        d.box = {-130, l.browY - 40, 130, l.browY + 40};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawBrow(cr, shape, c); };
        break;
      }
      case 'B': {
        const EyeSpec e = EyeOf(i);
        Rgb iris = IrisColors()[static_cast<size_t>((i / 9 + i) % 8)];
        // Picks items 2, 9, 16, 23 and 30. Their rows in EyeOf are all open eyes; a closed shape
        // moved into one of these places would have frames that all look alike.
        d.animated = i % 7 == 2;
        d.code = MakeCode('B', i, d.animated);
        d.box = {-130, l.eyeY - 50, 130, l.eyeY + 50};
        if (d.animated) {
          d.frameCount = 3;
          // Lists frame numbers in playing order: eighteen times the open eye, then half shut,
          // shut and half shut again, 21 steps in all.
          d.sequence = std::vector<int>(18, 0);
          d.sequence.insert(d.sequence.end(), {1, 2, 1});
        }
        d.draw = [=](cairo_t* cr, const std::string&, int f) {
          // The 0.0 of the last frame falls under DrawEye's 0.05 limit and gives the closed line,
          // while 0.45 lowers the lid over 0.55 of the eye.
          double open = f == 0 ? 1.0 : (f == 1 ? 0.45 : 0.0);
          for (int side : {-1, 1}) DrawEye(cr, side, e, iris, open);
        };
        break;
      }
      case 'C': {
        // The talking mouths (animated) open and close; the others keep one shape.
        const int kStyles[] = {0, 9, 2, 3, 4, 5, 6, 7, 10, 11, 1, 12, 8, 13, 14, 15, 18, 16, 20, 19,
                               22, 21, 23, 24, 25, 17, 3, 0, 1, 2, 16, 4, 5, 6, 7, 8};
        // The table needs one entry for each of the 36 items, as the index is not wrapped.
        int style = kStyles[i];
        Rgb inside = mouthInside[(i / 9) % 4];
        // Gives items 10, 12, 17, 19, 21, 26, 28, 30 and 35, whose styles 1, 8, 16, 19, 21 and 3
        // all respond to `open`. When reordering kStyles, keep styles that ignore it out of these
        // places.
        d.animated = i >= 9 && (i % 9 == 1 || i % 9 == 8 || i % 9 == 3);
        d.code = MakeCode('C', i, d.animated);
        d.box = {-50, l.mouthY - 45, 50, l.mouthY + 25};
        if (d.animated) {
          d.frameCount = 3;
          // Two openings of different length with pauses between them, so the talking looks less
          // even than a plain loop.
          d.sequence = {0, 1, 2, 1, 0, 0, 1, 2, 2, 1, 0, 0, 0, 0};
        }
        bool anim = d.animated;
        // Frames 0, 1 and 2 become an openness of 0, 0.5 and 1.
        d.draw = [=](cairo_t* cr, const std::string&, int f) { DrawMouth(cr, style, inside, anim ? f * 0.5 : 0.0); };
        break;
      }
      default: {  // 'D'
        // The first 18 items are blushes and the rest stickers. The two groups number their kinds
        // separately, so kind 3 is a heart blush in one and whiskers in the other.
        bool blushKind = i < 18;
        // Blushes 12 and 13 (a rosy nose, little hearts) and stickers 12 and 13 (a paw, a
        // strawberry) are kinds of their own; the other items repeat kinds in new colours.
        int kind = blushKind ? (i < 14 ? i : i % 12) : (i == 30 || i == 31 ? i - 18 : (i - 18) % 12);
        Rgb c = blushKind ? blush[(i + i / 12) % 6] : ClothesColor(i * 5 + 1);
        // Blushes are marked "D". Among the stickers, whiskers, rainbow, moon and butterfly get
        // "P" and the others "S"; the kind numbers here must follow the cases of DrawSticker.
        d.code = MakeCode('D', i, false, blushKind ? "D" : (kind == 3 || kind == 4 || kind == 8 || kind == 9 ? "P" : "S"));
        d.box = {-170, l.cheekY - 60, 170, l.cheekY + 60};
        d.buttonClosesPair = true;
        d.draw = [=](cairo_t* cr, const std::string&, int) {
          if (blushKind) DrawAdornment(cr, kind, c);
          else DrawSticker(cr, kind, c);
        };
        break;
      }
    }
    items.push_back(std::move(d));
  }
  return items;
}

// The tests rely on rising order: each letter goes to the first range whose upper end it does not
// pass. Anything after W gets the background items, which take no letter.
std::vector<ItemDef> ItemsOf(char letter) {
  if (letter <= 'D') return FaceItems(letter);
  if (letter <= 'G') return HairItems(letter);
  if (letter <= 'M') return ClothesItems(letter);
  if (letter <= 'R') return AccessoryItems(letter);
  if (letter <= 'W') return MultiItems(letter);
  return BackgroundItems();
}

}  // namespace ld::gen
