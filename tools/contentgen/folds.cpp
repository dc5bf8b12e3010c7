// Shared garment pieces (see folds.h).
#include "tools/contentgen/folds.h"

#include <cmath>

namespace ld::gen {

namespace {
// Builds its own path and fills it, so the colour is set only after the outline is laid down. The
// save and restore bring back the caller's source colour but not a path the caller had begun,
// which is lost.
void Tapered(cairo_t* cr, Pt a, Pt c, Pt b, Rgb col, double width, double alpha) {
  cairo_save(cr);
  cairo_new_path(cr);
  // The quadratic as a cubic.
  TaperedCurve(cr, a.x, a.y, a.x + (c.x - a.x) * 2 / 3, a.y + (c.y - a.y) * 2 / 3, b.x + (c.x - b.x) * 2 / 3,
               b.y + (c.y - b.y) * 2 / 3, b.x, b.y, width, 0.4);
  SetRgb(cr, col, alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}
}  // namespace

void Fold(cairo_t* cr, Pt a, Pt c, Pt b, Rgb fill, double width, double alpha) {
  Tapered(cr, a, c, b, Mix(fill, Rgb{0.22, 0.12, 0.32}, 0.35), width, alpha);
}

void InnerLine(cairo_t* cr, Pt a, Pt c, Pt b, Rgb fill, double width) {
  Tapered(cr, a, c, b, InnerLineOf(fill), width, 0.9);
}

Shape ScallopBand(double x0, double x1, double y, double band, double depth, int n) {
  // Captures by value, so the shape can be drawn after this call has returned.
  return [=](cairo_t* cr) {
    const double step = (x1 - x0) / n;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0, y + band);
    cairo_line_to(cr, x0, y);
    for (int k = 0; k < n; ++k) {
      const double xa = x0 + k * step, xb = xa + step;
      // A cubic whose two control points share a height reaches three quarters of it, hence the
      // 1.3: a depth of 10 dips 9.75.
      cairo_curve_to(cr, xa, y - depth * 1.3, xb, y - depth * 1.3, xb, y);
    }
    cairo_line_to(cr, x1, y + band);
    cairo_close_path(cr);
  };
}

Shape BowShape(double x, double y, double w, double h, double tail) {
  return [=](cairo_t* cr) {
    for (int side : {-1, 1}) {
      cairo_new_sub_path(cr);
      cairo_move_to(cr, x, y);
      // The uneven control heights make the loop bulge to about 0.68 of h: 10 units for an h of
      // 15.
      cairo_curve_to(cr, x + side * w * 0.5, y + h * 1.1, x + side * w * 1.15, y + h * 0.7, x + side * w, y);
      cairo_curve_to(cr, x + side * w * 1.15, y - h * 0.7, x + side * w * 0.5, y - h * 1.1, x, y);
      cairo_close_path(cr);
      if (tail > 0) {
        cairo_new_sub_path(cr);
        // The tails' roots overlap across the centre by fixed amounts that don't scale with w.
        cairo_move_to(cr, x - side * 2, y);
        cairo_line_to(cr, x + side * w * 0.35, y - tail);
        cairo_line_to(cr, x + side * w * 0.6, y - tail * 0.85);
        cairo_line_to(cr, x + side * 4, y);
        cairo_close_path(cr);
      }
    }
    Ellipse(cr, x, y, w * 0.22, h * 0.32);
  };
}

}  // namespace ld::gen
