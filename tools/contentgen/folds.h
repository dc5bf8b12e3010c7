// Small drawing pieces the garments share: folds drawn as tapered strokes, frills along a line and
// the bows and hems that several categories put on their outlines.
#pragma once

#include <vector>

#include "tools/contentgen/canvas.h"
#include "tools/contentgen/doll.h"

namespace ld::gen {

// A fold or crease inside a garment: a tapered stroke along the quadratic curve a - c - b, in the
// garment's shadow tone (thin at both ends, `width` at its middle).
void Fold(cairo_t* cr, Pt a, Pt c, Pt b, Rgb fill, double width = 2.4, double alpha = 0.55);
// A lighter inner line (a seam, a cuff edge): tapered, in a shade between the fill and the outline.
void InnerLine(cairo_t* cr, Pt a, Pt c, Pt b, Rgb fill, double width = 1.6);

// A row of half-round scallops hanging below the line from (x0, y) to (x1, y): `n` bumps, `depth`
// deep (a frill, a lace edge), as one closed shape including a band of `band` above the line.
Shape ScallopBand(double x0, double x1, double y, double band, double depth, int n);
// A bow centred at (x, y): two loops `w` wide each side, `h` tall, with a knot and short tails.
Shape BowShape(double x, double y, double w, double h, double tail = 0);

}  // namespace ld::gen
