// Accessories: necklaces (N), earrings (O), bags (P), hairbands (Q) and glasses (R).
#include <cmath>
#include <functional>

#include "tools/contentgen/doll.h"
#include "tools/contentgen/folds.h"
#include "tools/contentgen/item.h"

namespace ld::gen {

namespace {

// Produces the thirty-six items of one accessory category as definitions that each carry a drawing
// callback, rather than as finished pictures. AccessoryItems picks a colour, a box and a callback
// from the category letter; when a callback runs, a table row chosen by the item's index tells the
// matching Draw function what to draw. All shapes go straight onto the cairo context in the doll's
// coordinates, where y grows upwards and x is mirrored by a side of -1 or 1. Later strokes cover
// earlier ones, so the order of calls inside a Draw function is part of the design. The context
// and the doll's layout from L() are what the functions share, so a transform or clip set for one
// detail has to be undone before the next.
const Rgb kGold = Hex(0xF2C64E);
const Rgb kSilver = Hex(0xD8DCE8);

// A short light line across a shape (the twist of a horn).
void InnerLineSegment(cairo_t* cr, double x0, double y0, double x1, double y1) {
  // The colour is fixed, so a feather's shaft, a basket's slats and a bag's seam come out in the
  // same amber, whatever colour the item has.
  StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, x0, y0); cairo_line_to(k, x1, y1); }, Hex(0xD8A030), 2);
}

// The returned closure holds copies of its arguments, so it stays valid after this call ends. Each
// shape scales the radius in its own way: for r = 10 the star reaches 12.5, the circle 9 and the
// flower is given 16. A negative kind would give a negative remainder and fall through to the
// flower, so callers filter out -1 first.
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

// A necklace: how it is strung (a chain, pearls, beads, a choker, a collar...), how low it hangs and
// the pendant it carries.
enum class Strand { Chain, Pearls, Beads, Choker, BowChoker, Collar, Lei, DoubleChain, Tie, BowTie, Scarf, Medal };

// Which fields count depends on the strand. Collar, Tie, BowTie, Scarf and Medal are drawn at
// fixed places and read neither the drop nor the size.
struct NecklaceSpec {
  Strand strand;
  // This is the offset of the curve's control points, and a strand reaches three quarters of it: a
  // drop of 44 hangs 33 below its ends.
  double drop;   // how far below the collar the lowest point hangs
  int charm;     // -1 none, else a Charm kind (heart, star, round, flower) or 4 locket, 5 key, 6 gem
  // Normally the pendant's size, but a Choker also takes it as the height of its band, and Pearls
  // pick the larger bead when it is above 6. The Pearls row with a heart and size 8 therefore gets
  // both an 8-unit heart and 6.5-unit pearls.
  double size;
};

// Draws the strand first and the pendant second, so that the pendant covers the point where it
// hangs.
void DrawNecklace(cairo_t* cr, const NecklaceSpec& n, Rgb c) {
  // An odd charm number gives silver and an even one gold. In C++ the remainder of -1 is -1, which
  // counts as true, so a chain without a pendant is silver.
  const Rgb metal = (n.charm % 2) ? kSilver : kGold;
  // Both control points sit at 80 - drop, so the middle of the Bezier lies at (80 + 6 * (80 -
  // drop) + 80) / 8, which is 80 - 0.75 * drop. The ends stay at y = 80 whatever the drop.
  auto curve = [&](cairo_t* k, double drop, double half) {
    cairo_move_to(k, -half, 80);
    cairo_curve_to(k, -half, 80 - drop, half, 80 - drop, half, 80);
  };
  // The same path is stroked twice: 5 wide in the outline colour, then 2.6 wide in metal, which
  // leaves a dark rim of 1.2 on each side. Swapping the strokes would hide the metal.
  auto chain = [&](double drop, double half) {
    StrokeLine(cr, [&](cairo_t* k) { curve(k, drop, half); }, LineOf(metal), 5);
    StrokeLine(cr, [&](cairo_t* k) { curve(k, drop, half); }, metal, 2.6);
  };
  // Places count + 1 beads, both ends included, so count must be above zero. The height 4t(1-t) *
  // 0.75 * drop is the same as the chain's Bezier at equal t, so beads and chains of one drop hang
  // equally low: with a drop of 40 the middle bead sits at y = 50.
  auto beadsAlong = [&](double drop, int count, double r, bool colourful) {
    for (int k = 0; k <= count; ++k) {
      const double t = double(k) / count;
      const double x = -26 + 52 * t, y = 80 - drop * 4 * t * (1 - t) * 0.75;
      // Colourful beads step three palette entries at a time, starting from an offset taken from
      // the item's red channel. With red at 0.5 the first beads use entries 5, 8 and 11. Plain
      // pearls are the item's colour mixed 70 percent towards white.
      const Rgb bc = colourful ? ClothesColor(k * 3 + static_cast<int>(c.r * 10)) : Mix(c, Rgb{1, 1, 1}, 0.7);
      DrawUnion(cr, {CircleShape(x, y, r)}, PaintOf(bc));
    }
  };
  // Must keep the same factor of 0.75 as the chain and bead curves, or the pendant comes away from
  // its strand. A drop of 44 gives y = 47.
  const double bottom = 80 - n.drop * 0.75;  // where a pendant hangs
  switch (n.strand) {
    case Strand::Chain: chain(n.drop, 24); break;
    case Strand::DoubleChain: chain(n.drop * 0.6, 22); chain(n.drop, 26); break;
    case Strand::Pearls: beadsAlong(n.drop, 12, n.size > 6 ? 6.5 : 5, false); break;
    case Strand::Beads: beadsAlong(n.drop, 10, 6.5, true); break;
    // The band stands upwards from y = 86 by the size, so a size of 14 fills 86 to 100; the drop
    // plays no part.
    case Strand::Choker: DrawUnion(cr, {RoundRectShape(-23, 86, 23, 86 + n.size, 5)}, PaintOf(c)); break;
    case Strand::BowChoker:
      DrawUnion(cr, {RoundRectShape(-23, 86, 23, 96, 4)}, PaintOf(c));
      DrawUnion(cr, {BowShape(0, 88, 22, 13, 16)}, PaintOf(c));
      break;
    case Strand::Collar:
      // A round peter-pan collar in two halves.
      for (int side : {-1, 1})
        DrawUnion(cr, {[side](cairo_t* k) { SmoothClosed(k, {{side * 2.0, 76}, {side * 26.0, 88}, {side * 52.0, 76}, {side * 40.0, 54}, {side * 12.0, 56}}); }},
                  PaintOf(Mix(c, Rgb{1, 1, 1}, 0.6)));
      break;
    // The flowers follow the same parabola as the beads, but start at y = 82 and spread over 34 to
    // each side. Even positions are the light ones, so both ends and the middle flower match.
    case Strand::Lei:
      for (int k = 0; k <= 8; ++k) {
        const double t = double(k) / 8, x = -34 + 68 * t, y = 82 - n.drop * 4 * t * (1 - t) * 0.75;
        DrawUnion(cr, {[=](cairo_t* q) { Flower(q, x, y, 13, 5); }}, PaintOf(k % 2 ? c : Mix(c, Rgb{1, 1, 1}, 0.5)));
      }
      break;
    case Strand::Tie:
      DrawUnion(cr, {PolyShape({{-8, 80}, {8, 80}, {5, 70}, {-5, 70}}), PolyShape({{-5, 70}, {5, 70}, {12, 18}, {0, 6}, {-12, 18}})}, PaintOf(c));
      break;
    case Strand::BowTie: DrawUnion(cr, {BowShape(0, 76, 26, 14)}, PaintOf(c)); break;
    case Strand::Scarf:
      DrawUnion(cr, {PolyShape({{-36, 84}, {36, 84}, {0, 30}}), [](cairo_t* k) { Ellipse(k, 18, 80, 10, 8); }}, PaintOf(c));
      DrawUnion(cr, {PolyShape({{14, 78}, {22, 78}, {34, 50}, {24, 48}})}, PaintOf(Mix(c, LineOf(c), 0.2)));
      break;
    // The ribbons come first because the disc, with a radius of 15 around y = 32, has to hide
    // their lower ends, which stop at y = 40 to 44.
    case Strand::Medal:
      for (int side : {-1, 1}) DrawUnion(cr, {PolyShape({{side * 24.0, 82}, {side * 14.0, 84}, {side * 2.0, 44}, {side * 10.0, 40}})}, PaintOf(side < 0 ? c : Mix(c, Rgb{1, 1, 1}, 0.5)));
      DrawUnion(cr, {CircleShape(0, 32, 15)}, PaintOf(kGold), nullptr, [](cairo_t* k) { Star(k, 0, 32, 9, 4, 5); });
      break;
  }
  // Strands without a pendant leave here, so the code below sees charm numbers from 0 upwards.
  if (n.charm < 0) return;
  const bool onChoker = n.strand == Strand::Choker;
  // The pendant's centre lies only 0.7 of its size below the strand, so its upper part overlaps
  // the strand instead of floating free. With a drop of 44 and a size of 11 it is at 47 - 7.7 =
  // 39.3. On a choker it is measured from the fixed height of 80.
  const double cy = onChoker ? 80 - n.size * 0.4 : bottom - n.size * 0.7;
  // Kinds 0 to 3 take the item's colour, the locket and the key take the metal, and the gem
  // ignores this paint for a lightened one of its own.
  const Paint cp = PaintOf(n.charm < 4 ? c : metal);
  switch (n.charm) {
    case 4: DrawUnion(cr, {EllipseShape(0, cy - 2, n.size * 0.8, n.size)}, cp, nullptr, [&](cairo_t* k) { Heart(k, 0, cy - 2, n.size * 0.45); }); break;
    // The key hangs bow upwards: a round bow, a shaft reaching 1.3 sizes down, and one tooth to
    // the right at the shaft's foot. A size of 10 gives a shaft 13 long.
    case 5:
      DrawUnion(cr, {CircleShape(0, cy + n.size * 0.4, n.size * 0.5), RoundRectShape(-2.5, cy - n.size * 1.3, 2.5, cy, 1),
                     RoundRectShape(0, cy - n.size * 1.3, n.size * 0.5, cy - n.size * 1.0, 1)},
                cp);
      break;
    case 6: DrawUnion(cr, {PolyShape({{0, cy - n.size}, {-n.size * 0.8, cy + n.size * 0.2}, {-n.size * 0.4, cy + n.size * 0.6}, {n.size * 0.4, cy + n.size * 0.6}, {n.size * 0.8, cy + n.size * 0.2}})}, PaintOf(Mix(c, Rgb{1, 1, 1}, 0.4))); break;
    // Only kinds 0 to 3 arrive here, so the remainder taken inside Charm changes nothing.
    default: DrawUnion(cr, {Charm(n.charm, 0, cy, n.size)}, cp);
  }
}

// The row number is the item's index, so inserting or reordering rows changes the look of existing
// items. The index wraps at 36 and must not be negative, since a negative remainder would read
// before the table. Rows from 26 on repeat earlier specs; row 26 equals row 0. Keep the divisor
// equal to the number of rows.
NecklaceSpec NecklaceOf(int i) {
  using S = Strand;
  const NecklaceSpec kRows[] = {
      {S::Chain, 44, 0, 11},      {S::Pearls, 40, -1, 5},    {S::Choker, 0, 2, 7},       {S::Chain, 44, 1, 11},
      {S::Beads, 34, -1, 6},      {S::BowChoker, 0, -1, 0},  {S::Chain, 70, 4, 12},      {S::Collar, 0, -1, 0},
      {S::Lei, 40, -1, 0},        {S::DoubleChain, 56, 3, 9}, {S::Tie, 0, -1, 0},        {S::BowTie, 0, -1, 0},
      {S::Scarf, 0, -1, 0},       {S::Medal, 0, -1, 0},      {S::Chain, 24, 0, 8},       {S::Chain, 60, 5, 10},
      {S::Pearls, 64, -1, 7},     {S::Choker, 0, -1, 14},    {S::Chain, 50, 6, 12},      {S::Beads, 60, -1, 6},
      {S::Chain, 34, 3, 14},      {S::DoubleChain, 40, -1, 0}, {S::Pearls, 30, 0, 8},    {S::Chain, 64, 1, 16},
      {S::Lei, 64, -1, 0},        {S::Choker, 0, 0, 10},     {S::Chain, 44, 0, 11},      {S::Pearls, 40, -1, 5},
      {S::Choker, 0, 2, 7},       {S::Chain, 44, 1, 11},     {S::Beads, 34, -1, 6},      {S::BowChoker, 0, -1, 0},
      {S::Chain, 70, 4, 12},      {S::Collar, 0, -1, 0},     {S::Tie, 0, -1, 0},         {S::Medal, 0, -1, 0}};
  return kRows[i % 36];
}

// An earring: a stud or a charm, hanging on a short chain of some length.
enum class Drop { Stud, Hoop, BigHoop, Tear, Star, Heart, Cherries, Flower, Pearl, Tassel, Moon, Triangle, Bolt,
                  Feather, Butterfly, Bow, Strawberry, Diamond, Clover, Bell, Square, Leaf, Note, DoubleHoop };

struct EarringSpec {
  Drop kind;
  double chain;  // length of the chain below the lobe (0: sits on the lobe)
  // A nominal radius that each kind scales to its own proportions. For Cherries it sets just the
  // fruit, as the stems have a fixed length.
  double size;
};

// The point x, y is the lobe from which the earring hangs. Cherries, Pearl, Strawberry, Clover,
// Leaf, Bell, Moon, Bolt, Note and the hoops have colours of their own; the other kinds show the
// item's colour.
void DrawEarring(cairo_t* cr, double x, double y, int side, const EarringSpec& e, Rgb c) {
  const double r = e.size;
  const Paint p = PaintOf(c);
  // Hoops are gold whatever the item's colour. The first stroke is 3 wider than the second, which
  // leaves a dark rim of 1.5 inside and outside the ring.
  auto ring = [&](double cx, double cy, double rr, double w) {
    StrokeLine(cr, [&](cairo_t* k) { cairo_arc(k, cx, cy, rr, 0, 2 * M_PI); }, LineOf(kGold), w + 3);
    StrokeLine(cr, [&](cairo_t* k) { cairo_arc(k, cx, cy, rr, 0, 2 * M_PI); }, kGold, w);
  };
  // The chain is drawn before the charm, so the charm covers its lower end. A chain of 0 also
  // leaves out the small gold bead on the lobe.
  if (e.chain > 0) {
    StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, x, y); cairo_line_to(k, x, y - e.chain); }, LineOf(kGold), 4);
    StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, x, y); cairo_line_to(k, x, y - e.chain); }, kGold, 2);
    DrawUnion(cr, {CircleShape(x, y, 3.5)}, PaintOf(kGold));
  }
  // Puts the top of a charm of radius r at the end of the chain: the Pearl row with chain 16 and
  // size 7 is centred 23 below the lobe. Stud and Square sit on the lobe itself and the hoops hang
  // at y - r, so these kinds do not use it.
  const double cy = y - e.chain - r;  // centre of the charm
  switch (e.kind) {
    case Drop::Stud: DrawUnion(cr, {CircleShape(x, y, r)}, p, nullptr, [=](cairo_t* k) { Circle(k, x - r * 0.3, y + r * 0.3, r * 0.3); }); break;
    case Drop::Square: DrawUnion(cr, {RoundRectShape(x - r, y - r, x + r, y + r, 2)}, p); break;
    case Drop::Hoop: ring(x, y - r, r, 3); break;
    case Drop::BigHoop: ring(x, y - r, r, 4); break;
    // The small ring starts at the centre of the large one and ends a little below it. With size
    // 16 the large ring spans 0 to 32 below the lobe and the small one 16 to 35.2.
    case Drop::DoubleHoop: ring(x, y - r, r, 2.6); ring(x, y - r * 1.6, r * 0.6, 2.6); break;
    // The tip rises 1.4 radii above the centre, further than the chain's end, so it overlaps the
    // chain. With chain 4 and size 10 the centre is 14 down and the tip lands exactly on the lobe.
    case Drop::Tear:
      DrawUnion(cr, {[=](cairo_t* k) {
                      cairo_new_sub_path(k);
                      cairo_move_to(k, x, cy + r * 1.4);
                      cairo_curve_to(k, x - r * 1.2, cy - r * 0.2, x - r * 0.8, cy - r * 1.2, x, cy - r * 1.2);
                      cairo_curve_to(k, x + r * 0.8, cy - r * 1.2, x + r * 1.2, cy - r * 0.2, x, cy + r * 1.4);
                      cairo_close_path(k);
                    }},
                p, nullptr, [=](cairo_t* k) { Circle(k, x - r * 0.3, cy - r * 0.3, r * 0.25); });
      break;
    case Drop::Star: DrawUnion(cr, {[=](cairo_t* k) { Star(k, x, cy, r * 1.25, r * 0.55, 5); }}, p); break;
    case Drop::Heart: DrawUnion(cr, {[=](cairo_t* k) { Heart(k, x, cy, r); }}, p); break;
    // The stems end 22 below the lobe and the fruit is centred at 28, so the radius must be above
    // 6 to meet them. The size of 8 gives 6.4.
    case Drop::Cherries:
      StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, x, y); cairo_curve_to(k, x - 6, y - 10, x - 10, y - 16, x - 10, y - 22); cairo_move_to(k, x, y); cairo_line_to(k, x + 8, y - 22); }, Hex(0x5A8A3A), 2.6);
      DrawUnion(cr, {CircleShape(x - 10, y - 28, r * 0.8), CircleShape(x + 9, y - 28, r * 0.8)}, PaintOf(Hex(0xE8505B)));
      break;
    case Drop::Flower:
      DrawUnion(cr, {[=](cairo_t* k) { Flower(k, x, cy, r * 1.5, 5); }}, p);
      DrawUnion(cr, {CircleShape(x, cy, r * 0.35)}, PaintOf(Hex(0xFFE27A)));
      break;
    case Drop::Pearl: DrawUnion(cr, {CircleShape(x, cy, r)}, PaintOf(Hex(0xFFF8F0)), nullptr, [=](cairo_t* k) { Circle(k, x - r * 0.3, cy + r * 0.3, r * 0.3); }); break;
    case Drop::Tassel:
      // The skirt's length and width grow with the size: chain 6 and size 8 make it run from 12 to
      // 30 below the lobe, 6.4 to each side at the hem. The three threads stop at 2.8 radii so
      // that they end above the hem at 3.
      DrawUnion(cr, {CircleShape(x, y - e.chain - 4, 5), PolyShape({{x - 4, y - e.chain - 6}, {x + 4, y - e.chain - 6}, {x + r * 0.8, y - e.chain - r * 3}, {x - r * 0.8, y - e.chain - r * 3}})}, p);
      for (int q = -1; q <= 1; ++q) StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, x + q * 2, y - e.chain - 10); cairo_line_to(k, x + q * r * 0.45, y - e.chain - r * 2.8); }, InnerLineOf(c), 1.4);
      break;
    case Drop::Moon:
      DrawUnion(cr, {[=](cairo_t* k) {
                      cairo_new_sub_path(k);
                      cairo_arc(k, x, cy, r * 1.2, -side * 0.0 + 0.9, 2 * M_PI - 0.9);
                      // The inner edge runs backwards, through the left side, to get back to where
                      // the outer arc began. A forward arc would go round by the right side, and
                      // the path would no longer enclose a crescent.
                      cairo_arc_negative(k, x + r * 0.7, cy, r, 2 * M_PI - 1.3, 1.3);
                      cairo_close_path(k);
                    }},
                PaintOf(kGold));
      break;
    case Drop::Triangle: DrawUnion(cr, {PolyShape({{x, cy + r * 1.2}, {x - r * 1.1, cy - r * 0.9}, {x + r * 1.1, cy - r * 0.9}})}, p); break;
    case Drop::Bolt: DrawUnion(cr, {PolyShape({{x + 2, cy + r * 1.4}, {x - r * 0.8, cy - r * 0.1}, {x, cy - r * 0.1}, {x - 3, cy - r * 1.5}, {x + r * 0.8, cy + r * 0.2}, {x, cy + r * 0.2}})}, PaintOf(Hex(0xFFE27A))); break;
    case Drop::Feather:
      // The shaft drawn next stays 0.2 radii short of each tip, so the outline closes around it.
      DrawUnion(cr, {[=](cairo_t* k) { SmoothClosed(k, {{x, cy + r * 1.6}, {x - r * 0.7, cy}, {x, cy - r * 1.8}, {x + r * 0.7, cy}}); }}, p);
      InnerLineSegment(cr, x, cy + r * 1.4, x, cy - r * 1.6);
      break;
    case Drop::Butterfly:
      DrawUnion(cr, {EllipseShape(x - r * 0.6, cy + r * 0.3, r * 0.6, r * 0.7), EllipseShape(x + r * 0.6, cy + r * 0.3, r * 0.6, r * 0.7),
                     EllipseShape(x - r * 0.45, cy - r * 0.6, r * 0.4, r * 0.45), EllipseShape(x + r * 0.45, cy - r * 0.6, r * 0.4, r * 0.45)},
                p);
      break;
    case Drop::Bow: DrawUnion(cr, {BowShape(x, cy, r * 1.2, r * 0.8, r)}, p); break;
    case Drop::Strawberry:
      DrawUnion(cr, {[=](cairo_t* k) { SmoothClosed(k, {{x, cy - r * 1.3}, {x - r, cy + r * 0.3}, {x - r * 0.6, cy + r * 0.9}, {x + r * 0.6, cy + r * 0.9}, {x + r, cy + r * 0.3}}); }}, PaintOf(Hex(0xE8505B)));
      DrawUnion(cr, {PolyShape({{x - r * 0.7, cy + r * 0.9}, {x, cy + r * 1.3}, {x + r * 0.7, cy + r * 0.9}, {x, cy + r * 0.6}})}, PaintOf(Hex(0x6AB04A)));
      break;
    case Drop::Diamond: DrawUnion(cr, {PolyShape({{x, cy + r}, {x - r * 0.9, cy + r * 0.3}, {x, cy - r * 1.3}, {x + r * 0.9, cy + r * 0.3}})}, PaintOf(Mix(c, Rgb{1, 1, 1}, 0.5))); break;
    case Drop::Clover:
      DrawUnion(cr, {CircleShape(x - r * 0.5, cy + r * 0.2, r * 0.55), CircleShape(x + r * 0.5, cy + r * 0.2, r * 0.55), CircleShape(x, cy - r * 0.45, r * 0.55)}, PaintOf(Hex(0x6AC46A)));
      break;
    // The small circle is centred 1.1 radii below the centre, lower than the rim at 0.9, so the
    // clapper shows beneath the bell.
    case Drop::Bell:
      DrawUnion(cr, {[=](cairo_t* k) { SmoothClosed(k, {{x, cy + r}, {x - r * 0.8, cy - r * 0.3}, {x - r * 1.1, cy - r * 0.9}, {x + r * 1.1, cy - r * 0.9}, {x + r * 0.8, cy - r * 0.3}}); }, CircleShape(x, cy - r * 1.1, r * 0.3)}, PaintOf(kGold));
      break;
    case Drop::Leaf:
      DrawUnion(cr, {[=](cairo_t* k) { SmoothClosed(k, {{x, cy + r * 1.3}, {x - r * 0.9, cy}, {x, cy - r * 1.4}, {x + r * 0.9, cy}}); }}, PaintOf(Hex(0x7AC05A)));
      break;
    case Drop::Note:
      DrawUnion(cr, {EllipseShape(x - r * 0.3, cy - r * 0.8, r * 0.6, r * 0.45), RoundRectShape(x + r * 0.15, cy - r * 0.8, x + r * 0.4, cy + r * 1.2, 1),
                     PolyShape({{x + r * 0.3, cy + r * 1.2}, {x + r * 1.1, cy + r * 0.6}, {x + r * 1.1, cy + r * 0.3}, {x + r * 0.3, cy + r * 0.8}})},
                PaintOf(Hex(0x3E3A44)));
      break;
  }
}

// The side mirrors the position, 3 units outside the ear's x and 24 below its y.
void DrawEarrings(cairo_t* cr, const EarringSpec& e, Rgb c) {
  const auto& l = L();
  for (int side : {-1, 1}) DrawEarring(cr, side * (l.earX + 3), l.earY - 24, side, e, c);
}

// Rows are picked by index as in NecklaceOf, with the same need for a non-negative index and for
// 36 rows. From row 27 on they repeat earlier designs. Hoops and Cherries have a chain of 0
// because their drawing code does not move down with it.
EarringSpec EarringOf(int i) {
  using D = Drop;
  const EarringSpec kRows[] = {
      {D::Stud, 0, 7},      {D::Hoop, 0, 14},      {D::Tear, 4, 10},       {D::Star, 0, 8},       {D::Cherries, 0, 8},
      {D::Heart, 6, 10},    {D::BigHoop, 0, 22},   {D::Flower, 0, 9},      {D::Pearl, 16, 7},     {D::Tassel, 6, 8},
      {D::Moon, 8, 11},     {D::Triangle, 10, 9},  {D::Bolt, 4, 10},       {D::Feather, 8, 10},   {D::Butterfly, 4, 12},
      {D::Bow, 0, 10},      {D::Strawberry, 6, 10}, {D::Diamond, 12, 9},   {D::Clover, 2, 10},    {D::Bell, 8, 9},
      {D::Square, 0, 6},    {D::Leaf, 14, 9},      {D::Note, 6, 10},       {D::DoubleHoop, 0, 16}, {D::Star, 18, 9},
      {D::Heart, 0, 7},     {D::Pearl, 0, 6},      {D::Stud, 0, 7},        {D::Hoop, 0, 14},      {D::Tear, 4, 10},
      {D::Star, 0, 8},      {D::Cherries, 0, 8},   {D::Heart, 6, 10},      {D::BigHoop, 0, 22},   {D::Flower, 0, 9},
      {D::Moon, 8, 11}};
  return kRows[i % 36];
}

// A bag: the shape of its body, its size and how it is carried.
enum class BagBody { Satchel, Round, Heart, Star, Tote, Bucket, HalfMoon, Cat, Strawberry, Bear, Clutch, Basket,
                     Shell, Bunny, Cloud, Duffel, Lunchbox, Flower, Backpack, IceCream, Suitcase, Fish };
enum class Carry { CrossBody, Hand, Shoulder, LeftHip, Belt, Back, Pulled };

struct BagSpec {
  BagBody body;
  Carry carry;
  // Rows carried on the back pass 0, because the two side panels have a fixed size that this value
  // merely widens.
  double size;  // half size of the body
};

// Builds the outline around the centre x, y and returns it as a closure with its own copies of the
// numbers. The radius is nominal, and several bodies go beyond it: a Bunny's ears reach 2 radii
// above the centre and a Duffel 1.4 to each side.
Shape BagShape(BagBody b, double x, double y, double r) {
  switch (b) {
    case BagBody::Round: return CircleShape(x, y, r);
    case BagBody::Heart: return [=](cairo_t* k) { Heart(k, x, y, r); };
    case BagBody::Star: return [=](cairo_t* k) { Star(k, x, y, r * 1.15, r * 0.55, 5); };
    case BagBody::Tote: return PolyShape({{x - r * 0.8, y + r * 0.8}, {x + r * 0.8, y + r * 0.8}, {x + r * 1.05, y - r * 0.9}, {x - r * 1.05, y - r * 0.9}});
    case BagBody::Bucket: return RoundRectShape(x - r * 0.7, y - r * 1.1, x + r * 0.7, y + r * 0.8, r * 0.35);
    case BagBody::HalfMoon:
      return [=](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, x - r, y + r * 0.4);
        cairo_line_to(k, x + r, y + r * 0.4);
        // With both control points at -1.1 radii, the belly of the curve reaches three quarters of
        // the way down to them, about 0.73 radii below the centre.
        cairo_curve_to(k, x + r, y - r * 1.1, x - r, y - r * 1.1, x - r, y + r * 0.4);
        cairo_close_path(k);
      };
    case BagBody::Cat:
      return [=](cairo_t* k) {
        Circle(k, x, y, r);
        cairo_new_sub_path(k);
        cairo_move_to(k, x - r * 0.9, y + r * 0.3);
        cairo_line_to(k, x - r * 0.75, y + r * 1.35);
        cairo_line_to(k, x - r * 0.15, y + r * 0.85);
        cairo_close_path(k);
        cairo_new_sub_path(k);
        cairo_move_to(k, x + r * 0.9, y + r * 0.3);
        cairo_line_to(k, x + r * 0.75, y + r * 1.35);
        cairo_line_to(k, x + r * 0.15, y + r * 0.85);
        cairo_close_path(k);
      };
    case BagBody::Strawberry:
      return [=](cairo_t* k) { SmoothClosed(k, {{x, y - r * 1.2}, {x - r, y + r * 0.1}, {x - r * 0.7, y + r * 0.8}, {x + r * 0.7, y + r * 0.8}, {x + r, y + r * 0.1}}); };
    case BagBody::Bear:
      return [=](cairo_t* k) { Circle(k, x, y, r); Circle(k, x - r * 0.72, y + r * 0.78, r * 0.38); Circle(k, x + r * 0.72, y + r * 0.78, r * 0.38); };
    case BagBody::Clutch: return RoundRectShape(x - r * 1.3, y - r * 0.45, x + r * 1.3, y + r * 0.45, 6);
    case BagBody::Basket:
      return [=](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, x - r, y + r * 0.3);
        cairo_line_to(k, x + r, y + r * 0.3);
        cairo_curve_to(k, x + r * 0.9, y - r * 0.9, x - r * 0.9, y - r * 0.9, x - r, y + r * 0.3);
        cairo_close_path(k);
      };
    case BagBody::Shell:
      return [=](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, x, y - r);
        // Seven points fan out from left to right above the hinge at the bottom. Odd ones lie at
        // the full radius and even ones at 0.9 of it, which makes the scalloped edge; the middle
        // point, q = 3, has an angle of a quarter turn and is the top.
        for (int q = 0; q <= 6; ++q) {
          const double a = M_PI * (0.05 + 0.9 * q / 6);
          cairo_line_to(k, x - r * std::cos(a), y - r * 0.1 + r * std::sin(a) * (q % 2 ? 1.0 : 0.9));
        }
        cairo_close_path(k);
      };
    case BagBody::Bunny:
      return [=](cairo_t* k) { Circle(k, x, y, r); Ellipse(k, x - r * 0.4, y + r * 1.3, r * 0.25, r * 0.7); Ellipse(k, x + r * 0.4, y + r * 1.3, r * 0.25, r * 0.7); };
    case BagBody::Cloud:
      return [=](cairo_t* k) { Circle(k, x - r * 0.55, y, r * 0.55); Circle(k, x + r * 0.1, y + r * 0.3, r * 0.7); Circle(k, x + r * 0.7, y, r * 0.5); RoundRect(k, x - r * 1.1, y - r * 0.55, x + r * 1.2, y + r * 0.1, r * 0.3); };
    case BagBody::Duffel: return RoundRectShape(x - r * 1.4, y - r * 0.6, x + r * 1.4, y + r * 0.6, r * 0.6);
    case BagBody::Lunchbox: return RoundRectShape(x - r, y - r * 0.75, x + r, y + r * 0.75, 4);
    case BagBody::Flower: return [=](cairo_t* k) { Flower(k, x, y, r * 1.3, 6); };
    case BagBody::IceCream:
      // A cone pointing down with a round scoop on it.
      return [=](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, x - r * 0.8, y + r * 0.1);
        cairo_line_to(k, x + r * 0.8, y + r * 0.1);
        cairo_line_to(k, x, y - r * 1.5);
        cairo_close_path(k);
        Circle(k, x, y + r * 0.55, r * 0.85);
      };
    case BagBody::Suitcase: return RoundRectShape(x - r * 0.75, y - r, x + r * 0.75, y + r, r * 0.18);
    case BagBody::Fish:
      // A round fish facing left with its tail fin behind it.
      return [=](cairo_t* k) {
        Ellipse(k, x, y, r * 1.05, r * 0.72);
        cairo_new_sub_path(k);
        cairo_move_to(k, x + r * 0.85, y);
        cairo_line_to(k, x + r * 1.55, y + r * 0.62);
        cairo_curve_to(k, x + r * 1.4, y + r * 0.2, x + r * 1.4, y - r * 0.2, x + r * 1.55, y - r * 0.62);
        cairo_close_path(k);
      };
    // Backpack has no case either, but the table pairs it with Carry::Back, and DrawBag returns
    // before it asks for a shape.
    default: return RoundRectShape(x - r, y - r * 0.9, x + r, y + r * 0.9, r * 0.35);  // satchel
  }
}

// The way of carrying fixes where the bag hangs and draws its straps; the body then covers the
// strap ends, and the details go on last. A new Carry value needs a position here, or it is
// treated as held in the hand.
void DrawBag(cairo_t* cr, const BagSpec& b, Rgb c) {
  const auto& l = L();
  const Paint p = PaintOf(c);
  const Rgb strap = Mix(c, LineOf(c), 0.35);
  // Both control points share one place, the midpoint lowered by the sag, so the strap dips by
  // three quarters of it: a sag of 6 lowers the middle by 4.5. Zero gives a straight strap and a
  // negative sag bows it upwards.
  auto strapLine = [&](double x0, double y0, double x1, double y1, double sag) {
    auto path = [&](cairo_t* k) { cairo_move_to(k, x0, y0); cairo_curve_to(k, (x0 + x1) / 2, (y0 + y1) / 2 - sag, (x0 + x1) / 2, (y0 + y1) / 2 - sag, x1, y1); };
    StrokeLine(cr, path, LineOf(strap), 9);
    StrokeLine(cr, path, strap, 4);
  };
  const double r = b.size;
  Pt at;
  switch (b.carry) {
    case Carry::CrossBody: at = {100, -118}; strapLine(-46, 72, at.x - 8, at.y + r * 0.6, 0); break;
    case Carry::Shoulder: at = {92, -40}; strapLine(34, 76, at.x - r * 0.5, at.y + r * 0.6, -10); strapLine(34, 76, at.x + r * 0.5, at.y + r * 0.6, -20); break;
    case Carry::LeftHip: at = {-88, -116}; strapLine(46, 72, at.x + 6, at.y + r * 0.6, 0); break;
    // The belt is 4 units wider than the torso on each side, measured at y = -52, so it follows
    // the doll's waist if the layout changes.
    case Carry::Belt: at = {0, -58}; strapLine(-TorsoHalf(-52) - 4, -50, TorsoHalf(-52) + 4, -50, 6); break;
    // This position is not read, since a bag on the back is drawn in its own branch, which then
    // returns.
    case Carry::Back: at = {0, 0}; break;
    case Carry::Pulled: {
      // A suitcase on wheels beside the right foot, its long handle up in the hand.
      at = {l.hand.x + 30, l.sole + r + 12};
      // Both dark outlines are drawn before either silver rod. One loop doing both would let the
      // second rod's outline cut into the first rod where they run close together.
      for (int side : {-1, 1})
        StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, at.x + side * 8, at.y + r); cairo_line_to(k, l.hand.x + 4 + side * 7, l.hand.y - 4); }, LineOf(kSilver), 6);
      for (int side : {-1, 1})
        StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, at.x + side * 8, at.y + r); cairo_line_to(k, l.hand.x + 4 + side * 7, l.hand.y - 4); }, kSilver, 2.8);
      StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, l.hand.x - 6, l.hand.y - 4); cairo_line_to(k, l.hand.x + 14, l.hand.y - 4); }, LineOf(strap), 8);
      for (int side : {-1, 1}) DrawUnion(cr, {CircleShape(at.x + side * r * 0.5, at.y - r - 3, 7)}, PaintOf(Hex(0x4E4656)));
      break;
    }
    default: {  // in the right hand
      // Hangs the bag from the hand with room for its handle. For a radius of 30 the centre is 51
      // below the hand and the handle starts 27 below it; the handle's curve, pulled towards 14
      // above the hand, peaks about 4 above it, so it passes through the grip.
      at = {l.hand.x + 2, l.hand.y - 24 - r * 0.9};
      const double top = at.y + r * 0.8;
      StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, at.x - r * 0.5, top); cairo_curve_to(k, at.x - r * 0.4, l.hand.y + 14, at.x + r * 0.4, l.hand.y + 14, at.x + r * 0.5, top); }, LineOf(strap), 8);
      StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, at.x - r * 0.5, top); cairo_curve_to(k, at.x - r * 0.4, l.hand.y + 14, at.x + r * 0.4, l.hand.y + 14, at.x + r * 0.5, top); }, strap, 4);
      break;
    }
  }
  // The doll's body would hide the middle of the pack, so two side panels are drawn in place of a
  // shape from BagShape. This is why the body matters here just for Bunny and Bear, which add ears
  // above the panels, 28 and 12 in half height.
  if (b.carry == Carry::Back) {
    // A backpack: straps over the shoulders and the pack peeking out on both sides.
    for (int side : {-1, 1}) {
      DrawUnion(cr, {RoundRectShape(side > 0 ? 66 : -86 - r * 0.3, -40, side > 0 ? 86 + r * 0.3 : -66, 40, 8)}, p);
      strapLine(side * 34, 78, side * 48, -30, 6);
    }
    if (b.body == BagBody::Bunny || b.body == BagBody::Bear)
      for (int side : {-1, 1}) DrawUnion(cr, {EllipseShape(side * 86, 48, 10, b.body == BagBody::Bunny ? 28 : 12)}, p);
    return;
  }
  DrawUnion(cr, {BagShape(b.body, at.x, at.y, r)}, p, nullptr, [=](cairo_t* k) { Ellipse(k, at.x - r * 0.4, at.y + r * 0.35, r * 0.3, r * 0.16); });
  // Details: a flap, a clasp, faces.
  switch (b.body) {
    // The flap covers the body from just above the centre to the top in a darker shade, and the
    // clasp sits on its lower edge, so it has to come after the flap.
    case BagBody::Satchel:
      DrawUnion(cr, {RoundRectShape(at.x - r, at.y + r * 0.05, at.x + r, at.y + r * 0.9, r * 0.3)}, PaintOf(Mix(c, LineOf(c), 0.18)));
      DrawUnion(cr, {CircleShape(at.x, at.y + r * 0.05, 5)}, PaintOf(kGold));
      break;
    case BagBody::Cat: case BagBody::Bear: case BagBody::Bunny:
      for (int side : {-1, 1}) {
        SetRgb(cr, Hex(0x2A2030));
        Circle(cr, at.x + side * r * 0.35, at.y + r * 0.1, r * 0.1);
        cairo_fill(cr);
      }
      DrawUnion(cr, {EllipseShape(at.x, at.y - r * 0.2, r * 0.16, r * 0.1)}, PaintOf(Hex(0xFF8FA8)));
      break;
    case BagBody::Strawberry:
      DrawUnion(cr, {PolyShape({{at.x - r * 0.6, at.y + r * 0.75}, {at.x, at.y + r * 1.1}, {at.x + r * 0.6, at.y + r * 0.75}, {at.x, at.y + r * 0.5}})}, PaintOf(Hex(0x6AB04A)));
      break;
    case BagBody::Basket:
      // Five slats lean towards each other: they are 0.3 radii apart at the rim and 0.25 at the
      // bottom, in keeping with the rounded base.
      for (int q = -2; q <= 2; ++q) InnerLineSegment(cr, at.x + q * r * 0.3, at.y + r * 0.2, at.x + q * r * 0.25, at.y - r * 0.6);
      break;
    case BagBody::Lunchbox: case BagBody::Duffel: case BagBody::Tote:
      InnerLineSegment(cr, at.x - r * 0.8, at.y + r * 0.3, at.x + r * 0.8, at.y + r * 0.3);
      break;
    case BagBody::Flower: DrawUnion(cr, {CircleShape(at.x, at.y, r * 0.35)}, PaintOf(Hex(0xFFE27A))); break;
    case BagBody::Clutch: DrawUnion(cr, {BowShape(at.x, at.y + r * 0.1, r * 0.5, r * 0.3)}, PaintOf(Mix(c, Rgb{1, 1, 1}, 0.5))); break;
    case BagBody::IceCream: {
      // The cone's waffle, the scoop's drips and a cherry on top.
      DrawUnion(cr, {[=](cairo_t* k) {
                      cairo_new_sub_path(k);
                      cairo_move_to(k, at.x - r * 0.78, at.y + r * 0.1);
                      cairo_line_to(k, at.x + r * 0.78, at.y + r * 0.1);
                      cairo_line_to(k, at.x, at.y - r * 1.48);
                      cairo_close_path(k);
                    }},
                PaintOf(Hex(0xE8C08A)));
      // The waffle: two sets of lines crossing inside the cone.
      cairo_save(cr);
      // Saving the context does not clear the current path, and anything left in it would become
      // part of the clip.
      cairo_new_path(cr);
      cairo_move_to(cr, at.x - r * 0.78, at.y + r * 0.1);
      cairo_line_to(cr, at.x + r * 0.78, at.y + r * 0.1);
      cairo_line_to(cr, at.x, at.y - r * 1.48);
      cairo_close_path(cr);
      cairo_clip(cr);
      // The lines deliberately start above the cone and end below its tip, and the clip trims
      // them. Seven offsets of 0.36 radii cover 1.08 to each side of the centre, each with one
      // line per slant.
      for (int q = -3; q <= 3; ++q)
        for (int dir : {-1, 1})
          StrokeLine(cr, [&](cairo_t* k) {
            cairo_move_to(k, at.x + q * r * 0.36 - dir * r, at.y + r * 0.3);
            cairo_line_to(k, at.x + q * r * 0.36 + dir * r, at.y - r * 1.6);
          }, Hex(0xC8955A), 2);
      // Lifts the clip. Without this the cherry, and whatever is drawn on the context afterwards,
      // would be cut to the cone.
      cairo_restore(cr);
      DrawUnion(cr, {[=](cairo_t* k) {
                      cairo_new_sub_path(k);
                      cairo_arc(k, at.x, at.y + r * 0.55, r * 0.85, M_PI * 0.95, M_PI * 2.05);
                      for (int q = 0; q <= 6; ++q) {
                        const double t = q / 6.0, xx = at.x + r * 0.85 - r * 1.7 * t;
                        cairo_line_to(k, xx, at.y + r * 0.28 - (q % 2 ? r * 0.22 : 0));
                      }
                      cairo_close_path(k);
                    }},
                PaintOf(c));
      // The scoop's top is at 0.55 + 0.85 = 1.4 radii, so a cherry centred at 1.5 with a radius of
      // 0.22 sits slightly sunk into it.
      DrawUnion(cr, {CircleShape(at.x + r * 0.1, at.y + r * 1.5, r * 0.22)}, PaintOf(Hex(0xE8505B)));
      break;
    }
    case BagBody::Fish: {
      // An eye, a fin on its side, scales and a zip along its back.
      DrawUnion(cr, {[=](cairo_t* k) { SmoothClosed(k, {{at.x + r * 0.02, at.y + r * 0.1}, {at.x + r * 0.5, at.y - r * 0.14}, {at.x + r * 0.08, at.y - r * 0.32}}); }},
                PaintOf(Mix(c, LineOf(c), 0.25)));
      StrokeLine(cr, [=](cairo_t* k) { cairo_move_to(k, at.x - r * 0.98, at.y - r * 0.02); cairo_curve_to(k, at.x - r * 0.9, at.y - r * 0.16, at.x - r * 0.8, at.y - r * 0.18, at.x - r * 0.72, at.y - r * 0.12); }, LineOf(c), 2.2);
      // The white comes before the pupil, which is shifted a little to the left so that the fish
      // looks the way it swims.
      DrawUnion(cr, {CircleShape(at.x - r * 0.55, at.y + r * 0.12, r * 0.2)}, PaintOf(Hex(0xFFFFFF)));
      SetRgb(cr, Hex(0x2A2030));
      Circle(cr, at.x - r * 0.58, at.y + r * 0.1, r * 0.1);
      cairo_fill(cr);
      // The three marks point right and stand 0.22 radii apart. The last one's tip is at 0.64
      // radii, well inside the body's half width of 1.05.
      for (int q = 0; q < 3; ++q)
        InnerLine(cr, {{at.x + r * (0.1 + q * 0.22), at.y + r * 0.42}, {at.x + r * (0.2 + q * 0.22), at.y + r * 0.3}, {at.x + r * (0.1 + q * 0.22), at.y + r * 0.18}}, InnerLineOf(c), 1.6);
      StrokeLine(cr, [=](cairo_t* k) { cairo_move_to(k, at.x - r * 0.45, at.y + r * 0.62); cairo_curve_to(k, at.x - r * 0.1, at.y + r * 0.74, at.x + r * 0.3, at.y + r * 0.72, at.x + r * 0.7, at.y + r * 0.5); }, kSilver, 2.4);
      break;
    }
    case BagBody::Suitcase:
      // Two straps round it and a sticker from a trip.
      for (int q : {-1, 1})
        DrawUnion(cr, {RoundRectShape(at.x + q * r * 0.38 - 3.5, at.y - r, at.x + q * r * 0.38 + 3.5, at.y + r, 2)}, PaintOf(Mix(c, LineOf(c), 0.3)));
      DrawUnion(cr, {[=](cairo_t* k) { Star(k, at.x, at.y + r * 0.1, r * 0.32, r * 0.15, 5); }}, PaintOf(Hex(0xFFE27A)));
      break;
    // Bodies such as Round, Bucket and Cloud have no extra details and keep just their outline and
    // highlight.
    default: break;
  }
}

// Body and carry have to suit each other: Backpack goes with Back, and the Suitcase with Pulled,
// whose position is worked out from the size so that the wheels meet the ground. The index rules
// are those of NecklaceOf.
BagSpec BagOf(int i) {
  using B = BagBody;
  using C = Carry;
  const BagSpec kRows[] = {
      {B::Satchel, C::CrossBody, 36}, {B::Satchel, C::Hand, 34},     {B::Round, C::LeftHip, 30},   {B::Heart, C::Hand, 30},
      {B::Backpack, C::Back, 0},      {B::Star, C::CrossBody, 30},   {B::Tote, C::Shoulder, 40},   {B::Bucket, C::Hand, 30},
      {B::HalfMoon, C::CrossBody, 34}, {B::Cat, C::LeftHip, 28},     {B::Strawberry, C::Hand, 28}, {B::Bear, C::CrossBody, 28},
      {B::Clutch, C::Hand, 24},       {B::Basket, C::Hand, 34},      {B::Shell, C::LeftHip, 32},   {B::Bunny, C::CrossBody, 26},
      {B::Cloud, C::Hand, 34},        {B::Duffel, C::Shoulder, 30},  {B::Lunchbox, C::Hand, 30},   {B::Flower, C::LeftHip, 26},
      {B::Round, C::Belt, 20},        {B::Bunny, C::Back, 0},        {B::Bear, C::Back, 0},        {B::Heart, C::CrossBody, 34},
      {B::Star, C::Hand, 32},         {B::Tote, C::Hand, 34},        {B::IceCream, C::CrossBody, 38}, {B::Suitcase, C::Pulled, 56},
      {B::Fish, C::LeftHip, 30},     {B::Heart, C::Hand, 30},       {B::Backpack, C::Back, 0},    {B::Star, C::CrossBody, 30},
      {B::Tote, C::Shoulder, 40},     {B::Cat, C::LeftHip, 28},      {B::Strawberry, C::Hand, 28}, {B::Bear, C::CrossBody, 28}};
  return kRows[i % 36];
}

// A hairband: a band of some width over the crown and what sits on it.
enum class BandTop { None, SideBow, TopBow, CatEars, BunnyEars, BearEars, Horns, Unicorn, Antennae, Tiara, Crown,
                     Heart, Stars, Flower, FlowerCrown, Halo, Pompoms, MouseEars, Sprout, Knot, Antlers, Butterfly, TopHat };

struct BandSpec {
  double width;  // half width of the band (0: no band)
  BandTop top;
};

// Works in three layers: what stands up behind the band, the band itself, and what sits on it.
// Each top other than None has its case in one of the two switches and falls to the default in the
// other, so a new top belongs in the switch for its layer.
void DrawHairband(cairo_t* cr, const BandSpec& b, Rgb c) {
  // The band follows the crown of the hair.
  const double cy = 250, rx = 166, ry = 156;
  const Paint p = PaintOf(c);
  const Rgb light = Mix(c, Rgb{1, 1, 1}, 0.5);
  // Turns an angle, counted from the right-hand side, into a point on the band, moved outwards by
  // a distance. An angle of a quarter turn with 0 gives the peak at (0, 406).
  auto crown = [&](double a, double out) { return Pt{(rx + out) * std::cos(a), cy + (ry + out) * std::sin(a)}; };
  // Calls the same outline once per side, and the outline multiplies its x values by that side.
  // Ears with an inner colour call it twice, the larger shape first.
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
        // Moves the origin to the ear's base, so that the ear turns around its base and not around
        // the doll's origin. The ellipse starts 30 below that base, at about y = 400, where the
        // band hides its end.
        cairo_translate(cr, side * 56, 430);
        // The sign makes each ear lean outwards by 0.18 radians, about 10 degrees.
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
      // Each twist line is 22 higher and shorter than the last, as the horn narrows: the widths
      // are 26, 19 and 12.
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
    case BandTop::Antlers: {
      // A reindeer's antlers: a beam curving up and out from the band, two tines off its inner side.
      const Rgb horn = Hex(0xB07E52);
      for (int side : {-1, 1}) {
        const double sx = side;
        DrawUnion(cr, {[=](cairo_t* k) {
                         TaperedCurve(k, sx * 64, 388, sx * 70, 430, sx * 110, 450, sx * 128, 498, 17, 8);
                         TaperedCurve(k, sx * 80, 428, sx * 78, 448, sx * 70, 464, sx * 62, 482, 11, 6);
                         TaperedCurve(k, sx * 106, 452, sx * 104, 470, sx * 98, 486, sx * 92, 500, 10, 6);
                       }},
                  PaintOf(horn));
      }
      break;
    }
    // The ring's lowest point is y = 450, which is 44 above the crown. Its row has no band, so it
    // floats.
    case BandTop::Halo:
      StrokeLine(cr, [&](cairo_t* k) { Ellipse(k, 0, 470, 90, 20); }, LineOf(kGold), 11);
      StrokeLine(cr, [&](cairo_t* k) { Ellipse(k, 0, 470, 90, 20); }, kGold, 6);
      break;
    default: break;
  }
  // A width of 0 leaves the band out, which the FlowerCrown and Halo rows use.
  if (b.width > 0) {
    DrawUnion(cr, {[=](cairo_t* k) {
                    cairo_new_sub_path(k);
                    // Walks the outer edge from right to left and then the inner edge back again,
                    // so the two join into a single closed strip; going the same way twice would
                    // cross the ends over. The width counts to both sides of the centre line, so 7
                    // makes a band 14 thick. The ends stop 0.32 radians above the horizontal, near
                    // y = 299.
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
    // The fold is a circle of radius 166, not the band's ellipse, so it peaks at y = 416, 10 above
    // the centre line. On a band narrower than that it would run outside the edge.
    if (b.width >= 10) {
      // A soft fold along a wide band.
      cairo_save(cr);
      // cairo_arc joins on to any current point with a straight line, so an old path has to be
      // dropped first.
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
      // The angles are 0.9, 1.56 and 2.22, so the middle star is almost exactly at the top and the
      // others lie evenly to its sides. They sit 6 outside the centre line.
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
      // Nine flowers take the place of the band, spread from 0.35 radians above one side to the
      // same height on the other. Even ones are light, so both ends match.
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
        // Subtracting for the right side puts that pompom at a smaller angle, which is further
        // right along the crown.
        Pt at = crown(M_PI / 2 - side * 0.75, 4);
        DrawUnion(cr, {CircleShape(at.x, at.y, 26)}, PaintOf(light));
      }
      break;
    case BandTop::Butterfly: {
      // A butterfly settled on the band, over the right side, its wings open.
      const double bx = 96, by = 396;
      // The wings, body and feelers are laid out around 0, 0 and then moved and tilted as one, so
      // the butterfly can be placed by changing the translation alone.
      cairo_save(cr);
      cairo_translate(cr, bx, by);
      cairo_rotate(cr, -0.35);
      DrawUnion(cr, {EllipseShape(-24, 16, 24, 22), EllipseShape(24, 16, 24, 22), EllipseShape(-17, -16, 15, 14), EllipseShape(17, -16, 15, 14)},
                PaintOf(light));
      for (int side : {-1, 1}) DrawUnion(cr, {CircleShape(side * 24, 18, 9)}, PaintOf(c));
      DrawUnion(cr, {EllipseShape(0, 0, 5, 24)}, PaintOf(Hex(0x5A4050)));
      for (int side : {-1, 1})
        StrokeLine(cr, [side](cairo_t* k) { cairo_move_to(k, side * 2, 22); cairo_curve_to(k, side * 4, 34, side * 12, 40, side * 16, 42); }, Hex(0x5A4050), 2.4);
      cairo_restore(cr);
      break;
    }
    case BandTop::TopHat: {
      // A little top hat perched on the band over the right side, tipped outwards.
      const Rgb felt = Hex(0x3E3A44);
      cairo_save(cr);
      cairo_translate(cr, 92, 394);
      cairo_rotate(cr, -0.3);
      // Brim, crown and lid are laid out upwards from the brim at y = 0, before the tilt is
      // applied.
      DrawUnion(cr, {EllipseShape(0, 0, 46, 10), RoundRectShape(-28, 0, 28, 66, 6), EllipseShape(0, 66, 28, 6)}, PaintOf(felt), nullptr,
                [](cairo_t* k) { cairo_rectangle(k, -20, 10, 8, 50); });
      // Half a unit wider than the hat on each side, so that the ribbon covers the hat's edge.
      DrawUnion(cr, {RoundRectShape(-28.5, 8, 28.5, 20, 2)}, PaintOf(c));
      DrawUnion(cr, {[](cairo_t* k) { Flower(k, 18, 14, 11, 5); }}, PaintOf(light));
      cairo_restore(cr);
      break;
    }
    case BandTop::Knot:
      DrawUnion(cr, {[](cairo_t* k) { SmoothClosed(k, {{96, 360}, {150, 410}, {176, 390}, {128, 344}}); },
                     [](cairo_t* k) { SmoothClosed(k, {{110, 356}, {170, 330}, {168, 302}, {112, 334}}); }, CircleShape(112, 352, 14)},
                p);
      break;
    default: break;
  }
}

// The rows give the half width of the band, then the top, and follow the index rules of
// NecklaceOf. Rows of 10 or more also get the fold line.
BandSpec BandOf(int i) {
  using T = BandTop;
  const BandSpec kRows[] = {
      {7, T::SideBow},  {6, T::CatEars},   {6, T::BunnyEars}, {0, T::FlowerCrown}, {5, T::Tiara},    {9, T::Heart},
      {5, T::None},     {12, T::None},     {7, T::TopBow},    {6, T::BearEars},    {5, T::Horns},    {5, T::Unicorn},
      {4, T::Antennae}, {6, T::Crown},     {8, T::Stars},     {6, T::Flower},      {0, T::Halo},     {7, T::Pompoms},
      {6, T::MouseEars}, {5, T::Sprout},   {12, T::Knot},     {11, T::Flower},        {12, T::SideBow}, {4, T::TopBow},
      {6, T::Antlers},  {6, T::Butterfly}, {6, T::TopHat},    {0, T::FlowerCrown}, {5, T::Tiara},    {9, T::Heart},
      {6, T::BearEars}, {5, T::Horns},     {5, T::Unicorn},   {6, T::Crown},       {8, T::Stars},    {7, T::Pompoms}};
  return kRows[i % 36];
}

// A pair of glasses: the shape and size of its lenses, tinted or clear, and how the frame sits.
enum class Lens { Circle, Rect, Heart, Star, CatEye, Oval, Aviator, Hexagon, Octagon, Flower, Cloud, HalfMoon, Diamond };
enum class Frame { Full, Browline, Goggles, Monocle };

// The defaults let a row stop after the height for clear lenses in a full frame. A row that names
// another frame must also spell out the tint, because the values are matched by position.
struct GlassesSpec {
  Lens lens;
  // Heart, Star and Flower lenses take their size from the width alone; for them the height still
  // places the glint. Goggles use both numbers but ignore the lens shape.
  double w, h;  // half width and half height of a lens
  bool tinted = false;
  Frame frame = Frame::Full;
};

// Adds the outline to the current path and paints nothing, so the caller clears the path first and
// fills or strokes it afterwards. The side is 1 for the lens at positive x, and CatEye and Aviator
// use it to turn their outer corners away from the nose.
void LensPath(cairo_t* k, const GlassesSpec& g, double cx, double y, int side) {
  const double w = g.w, h = g.h;
  // Spreads the corners over an ellipse, with the rotation deciding where the first one lies.
  // Hexagon has corners at its left and right ends, and Diamond at the top and bottom. Octagon is
  // turned by half a step for flat sides, so at a width of 36 it reaches about 33.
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
    // Three overlapping circles, the middle one raised by 0.3 of the height, make the bumps, and a
    // flat ellipse fills in below them.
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
  // Clear lenses are a faint pale blue through which the eye stays visible. Tinted ones are the
  // frame's colour, darkened by more than half, at three quarters opacity.
  const double lensA = g.tinted ? 0.75 : 0.22;
  if (g.tinted) lens = Mix(c, Hex(0x2A2030), 0.55);
  // One path serves three steps: the preserve calls keep it for the next one and the last stroke
  // uses it up. The lens is filled first because the strokes straddle its edge. With widths of 10
  // and 5 the frame has a dark rim of 2.5 on either side.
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
      // A monocle has just the lens at positive x, which is also the side its chain is worked out
      // for.
      if (g.frame == Frame::Monocle && side < 0) continue;
      const double cx = side * l.eyeX;
      ring([&](cairo_t* k) { LensPath(k, g, cx, y, side); }, g.frame == Frame::Browline ? 6 : 10, g.frame == Frame::Browline ? 2.5 : 5);
      if (g.frame == Frame::Browline)
        bar([&](cairo_t* k) { cairo_move_to(k, cx - g.w, y + g.h - 2); cairo_curve_to(k, cx - g.w * 0.3, y + g.h + 6, cx + g.w * 0.3, y + g.h + 6, cx + g.w, y + g.h - 2); }, 7);
      // The glint is at the upper left of both lenses and not mirrored, as if the light came from
      // one direction.
      cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
      cairo_new_path(cr);
      cairo_arc(cr, cx - g.w * 0.4, y + g.h * 0.35, std::min(g.w, g.h) * 0.3, M_PI * 0.55, M_PI * 0.95);
      cairo_set_line_width(cr, 3.5);
      cairo_stroke(cr);
      // Temple pieces towards the ears (a monocle has none: it sits in the eye).
      if (g.frame != Frame::Monocle)
        bar([&](cairo_t* k) { cairo_move_to(k, side * (l.eyeX + g.w + 2), y + 6); cairo_line_to(k, side * 146, y + 10); }, 3.5);
    }
    if (g.frame == Frame::Monocle) {
      // A chain of small links from an eyelet on the rim, hanging in a loop to behind the ear.
      const double ex = l.eyeX + g.w * 0.8, ey = y - g.h * 0.6;
      const double x1 = 144, y1 = y - 18;
      // A quadratic sagging below both ends, the links spaced evenly along it.
      const double cx0 = (ex + x1) / 2 - 6, cy0 = y - g.h - 58;
      std::vector<Pt> curve;
      // Holds the length of the curve up to each sample. It starts with a 0 so that its entries
      // line up with the points in the curve, one for one.
      std::vector<double> run{0};
      for (int q = 0; q <= 100; ++q) {
        const double t = q / 100.0, mt = 1 - t;
        curve.push_back({mt * mt * ex + 2 * mt * t * cx0 + t * t * x1, mt * mt * ey + 2 * mt * t * cy0 + t * t * y1});
        if (q > 0) run.push_back(run.back() + std::hypot(curve[q].x - curve[q - 1].x, curve[q].y - curve[q - 1].y));
      }
      const int links = 16;
      size_t at = 0;
      for (int q = 1; q <= links; ++q) {
        // Equal steps of t would bunch the links up, so they are placed by length. Dividing by 17
        // for 16 links leaves a gap at both the eyelet and the ear. The wanted length grows with
        // each link, so the search goes on from where it stopped and never has to start again.
        const double want = run.back() * q / (links + 1);
        while (at + 1 < run.size() && run[at + 1] < want) ++at;
        // Links alternate between lying flat and standing upright, which makes the row of ovals
        // look like a chain.
        DrawUnion(cr, {EllipseShape(curve[at].x, curve[at].y, q % 2 ? 3 : 2.2, q % 2 ? 2.2 : 3)}, PaintOf(kGold));
      }
      // Drawn after the links so that the eyelet covers the start of the chain.
      DrawUnion(cr, {CircleShape(ex, ey, 4.2)}, PaintOf(kGold));
    } else {
      // The bridge reaches 2 units into each lens so that no gap shows. Very wide lenses could
      // bring this half width down to nothing or below, so it never goes under 8.
      const double bx = std::max(8.0, l.eyeX - g.w + 2);
      bar([&](cairo_t* k) { cairo_move_to(k, -bx, y + 6); cairo_curve_to(k, -bx * 0.4, y + 14, bx * 0.4, y + 14, bx, y + 6); }, 3.5);
    }
  }
}

// Row order and index follow the rules of NecklaceOf. Some later rows reuse a shape with the tint
// switched, as row 24 does with row 0.
GlassesSpec GlassesOf(int i) {
  using G = Lens;
  const GlassesSpec kRows[] = {
      {G::Circle, 36, 36},         {G::Rect, 40, 30},          {G::Heart, 36, 36},         {G::Star, 38, 38, true},
      {G::CatEye, 40, 30},         {G::Oval, 42, 30, true},    {G::Circle, 27, 27},        {G::Rect, 46, 36},
      {G::Aviator, 40, 32, true},  {G::Hexagon, 38, 34},       {G::Octagon, 36, 34},       {G::Flower, 40, 40},
      {G::Heart, 28, 28, true},    {G::Star, 30, 30},          {G::Oval, 46, 20, true},    {G::CatEye, 46, 34, true},
      {G::Rect, 40, 28, false, Frame::Browline}, {G::Oval, 34, 30, true, Frame::Goggles}, {G::Circle, 44, 44},
      {G::Rect, 38, 20},           {G::Circle, 34, 34, false, Frame::Monocle}, {G::Diamond, 42, 40}, {G::Cloud, 40, 30},
      {G::HalfMoon, 40, 34, true}, {G::Circle, 36, 36, true},  {G::Rect, 40, 30, true},    {G::Heart, 36, 36},
      {G::Star, 38, 38},           {G::CatEye, 40, 30},        {G::Oval, 42, 30},          {G::Circle, 27, 27, true},
      {G::Rect, 46, 36},           {G::Aviator, 40, 32},       {G::Hexagon, 38, 34, true}, {G::Octagon, 36, 34},
      {G::Flower, 40, 40, true}};
  return kRows[i % 36];
}

}  // namespace

// Expects a letter from N to R. Letters other than N, O, P and Q are treated as glasses and not
// rejected. The callbacks hold copies of the index and the colour, so they can run long after this
// function has returned.
std::vector<ItemDef> AccessoryItems(char letter) {
  std::vector<ItemDef> items;
  for (int i = 0; i < 36; ++i) {
    ItemDef d;
    d.letter = letter;
    d.index = i;
    d.code = MakeCode(letter, i, false);
    // Steps five palette entries from item to item, and shifts each category by three so that
    // equal indexes differ between categories: item 2 takes entry 10 for N and 16 for P. A letter
    // before N would give negative entries for the first items.
    Rgb c = ClothesColor(i * 5 + (letter - 'N') * 3);
    switch (letter) {
      case 'N':
        // One box serves every necklace, so it has to hold the longest design. The Tie's tip at y
        // = 6 is close to the lower edge at 0; a longer strand may need a larger box.
        d.box = {-90, 0, 90, 120};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawNecklace(cr, NecklaceOf(i), c); };
        break;
      case 'O':
        d.box = {-200, 120, 200, 220};
        d.buttonClosesPair = true;
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawEarrings(cr, EarringOf(i), c); };
        break;
      case 'P':
        d.box = {-220, -400, 240, 110};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawBag(cr, BagOf(i), c); };
        break;
      case 'Q':
        d.box = {-230, 250, 230, 530};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawHairband(cr, BandOf(i), c); };
        break;
      default: {
        // The spec is looked up once here and copied into the callback, while the other categories
        // look theirs up again each time they draw.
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
