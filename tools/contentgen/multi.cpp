// Multi items: decorations (S), wings (T), speech bubbles (V) and letters (W) (the pets, U, are
// drawn in pets.cpp), and the backgrounds (X: plain colours and seamless picture tiles, some animated).
#include <cmath>

#include "tools/contentgen/doll.h"
#include "tools/contentgen/folds.h"
#include "tools/contentgen/item.h"

namespace ld::gen {

namespace {

using Pts = std::vector<std::pair<double, double>>;

// ---- S: decorations ---------------------------------------------------------------------------
const Pt kSpots[] = {{-200, 310}, {205, 300}, {-215, 80}, {215, 60},   {-205, -150}, {210, -130},
                     {-150, 430}, {160, 440}, {-230, -30}, {235, -250}, {-225, -300}, {0, 470}};

// Draws one decoration of shape kind centred on at. Shapes are laid out around (0, 0) with y
// pointing up, so the balloon's string and the mushroom's stem have negative y. Kinds that use p
// or c follow the item's colour, while the others keep fixed colours, such as the sun and the
// moon.
void DrawDecoration(cairo_t* cr, int kind, Rgb c, Pt at, int frame, int frames) {
  // Runs from 0 up to but not including 1, so the last frame doesn't repeat the first. A still
  // item gets 0.
  double t = frames > 1 ? double(frame) / frames : 0;
  // At t = 0 both terms are neutral (bob 0, pulse 1), so a still item and frame 0 of an animated
  // one have the same pose. With 6 frames, frame 1 has a sine of 0.87, which lifts the shape by
  // 6.9 and enlarges it by about 7 percent.
  double bob = std::sin(t * 2 * M_PI) * 8, pulse = 1 + 0.08 * std::sin(t * 2 * M_PI);
  cairo_save(cr);
  // Translate before scaling, so the pulse grows the shape around its own centre. The other way
  // round, the spot's offset would be scaled too and the decoration would slide outwards as it
  // pulses.
  cairo_translate(cr, at.x, at.y + bob);
  cairo_scale(cr, pulse, pulse);
  Paint p = PaintOf(c);
  switch (kind) {
    case 0: DrawUnion(cr, {[](cairo_t* k) { Star(k, 0, 0, 46, 22, 5); }}, p, nullptr, [](cairo_t* k) { Circle(k, -12, 12, 12); }); break;
    case 1: DrawUnion(cr, {[](cairo_t* k) { Heart(k, 0, 0, 40); }}, p, nullptr, [](cairo_t* k) { Circle(k, -16, 10, 9); }); break;
    case 2:
      StrokeLine(cr, [](cairo_t* k) { cairo_move_to(k, 0, -46); cairo_curve_to(k, 10, -70, -10, -90, 4, -110); }, Hex(0x8A7A8A), 2.5);
      DrawUnion(cr, {EllipseShape(0, 0, 36, 46), PolyShape({{-7, -50}, {7, -50}, {0, -42}})}, p, nullptr, [](cairo_t* k) { Ellipse(k, -12, 14, 8, 14); });
      break;
    case 3:
      DrawUnion(cr, {[](cairo_t* k) { Flower(k, 0, 0, 50, 6); }}, p);
      DrawUnion(cr, {CircleShape(0, 0, 12)}, PaintOf(Hex(0xFFE27A)));
      break;
    case 4: DrawUnion(cr, {CircleShape(-26, -6, 26), CircleShape(4, 10, 32), CircleShape(32, -8, 24), RoundRectShape(-50, -30, 54, -4, 12)}, PaintOf(Mix(c, Rgb{1, 1, 1}, 0.7))); break;
    case 5: {
      const uint32_t bands[] = {0xFF7F8F, 0xFFC36E, 0xFFE27A, 0x9EE6A8, 0x8FC8F5, 0xC6A8F2};
      // Radii go from 62 down to 22 in steps of 8. The stroke is 8.5 wide, so neighbouring bands
      // overlap by half a unit and no gap shows between them.
      for (int b = 0; b < 6; ++b) StrokeLine(cr, [&](cairo_t* k) { cairo_arc(k, 0, -30, 62 - b * 8, 0, M_PI); }, Hex(bands[b]), 8.5);
      // Drawn after the bands so that the clouds lie over the feet of the rainbow.
      DrawUnion(cr, {CircleShape(-56, -32, 16), CircleShape(-40, -36, 14), CircleShape(56, -32, 16), CircleShape(40, -36, 14)}, PaintOf(Hex(0xFFFFFF)));
      break;
    }
    case 6:
      DrawUnion(cr, {RoundRectShape(-4, -80, 4, -20, 3)}, PaintOf(Hex(0xFFF4E4)));
      DrawUnion(cr, {CircleShape(0, 6, 34)}, p);
      // A two-turn spiral whose radius grows from 3 to about 30.6. With half the line width added
      // it reaches 32.6, which stays inside the sweet's radius of 34; a larger growth factor or
      // more turns would run over the edge.
      StrokeLine(cr, [](cairo_t* k) { for (double a = 0; a < 4 * M_PI; a += 0.2) { double r = 3 + a * 2.2; cairo_line_to(k, r * std::cos(a), 6 + r * std::sin(a)); } }, Hex(0xFFFFFF), 4);
      break;
    case 7:
      DrawUnion(cr, {PolyShape({{-34, -4}, {34, -4}, {26, -46}, {-26, -46}})}, PaintOf(Hex(0xE8C8A0)));
      DrawUnion(cr, {[](cairo_t* k) { SmoothClosed(k, {{-40, -4}, {-30, 24}, {0, 40}, {30, 24}, {40, -4}}); }}, p);
      DrawUnion(cr, {CircleShape(0, 44, 9)}, PaintOf(Hex(0xE8505B)));
      break;
    case 8:
      DrawUnion(cr, {EllipseShape(-20, -30, 16, 12), EllipseShape(24, -22, 16, 12), PolyShape({{-8, -30}, {-4, -30}, {-4, 40}, {40, 50}, {40, -22}, {36, -22}, {36, 36}, {-8, 26}})}, p);
      break;
    case 9:
      for (int side : {-1, 1}) DrawUnion(cr, {EllipseShape(side * 26, 12, 26, 30), EllipseShape(side * 20, -22, 18, 20)}, p);
      DrawUnion(cr, {EllipseShape(0, 0, 7, 34)}, PaintOf(Hex(0x5A4050)));
      break;
    case 10:
      DrawUnion(cr, {PolyShape({{-44, -26}, {44, -26}, {50, 30}, {24, 8}, {0, 40}, {-24, 8}, {-50, 30}})}, PaintOf(Hex(0xF2C64E)));
      DrawUnion(cr, {CircleShape(0, -6, 8)}, p);
      break;
    case 11:
      DrawUnion(cr, {RoundRectShape(-38, -40, 38, 20, 6)}, p);
      DrawUnion(cr, {RoundRectShape(-8, -40, 8, 20, 2), RoundRectShape(-44, 14, 44, 30, 4)}, PaintOf(Hex(0xFFFFFF)));
      break;
    case 12:  // crescent moon
      DrawUnion(cr, {[](cairo_t* k) {
                      cairo_new_sub_path(k);
                      cairo_arc(k, 0, 0, 44, 0.7, 2 * M_PI - 0.7);
                      // The inner arc runs backwards to cut the hollow out of the outer one. The
                      // outer arc ends near (34, -28) and this one starts near (35, -28), so the
                      // straight line cairo adds between them is hardly visible. Changing one
                      // angle means adjusting the other.
                      cairo_arc_negative(k, 22, 6, 36, 2 * M_PI - 1.2, 1.3);
                      cairo_close_path(k);
                    }},
                PaintOf(Hex(0xFFE27A)));
      break;
    case 13: {  // sun with rays
      DrawUnion(cr, {[](cairo_t* k) { Star(k, 0, 0, 50, 34, 12); }}, PaintOf(Hex(0xFFC36E)));
      DrawUnion(cr, {CircleShape(0, 0, 28)}, PaintOf(Hex(0xFFE27A)));
      break;
    }
    case 14:  // ice cream cone
      DrawUnion(cr, {PolyShape({{-24, 4}, {24, 4}, {0, -62}})}, PaintOf(Hex(0xE8C8A0)));
      DrawUnion(cr, {CircleShape(0, 18, 26), CircleShape(-18, 6, 12), CircleShape(18, 6, 12)}, p);
      DrawUnion(cr, {CircleShape(0, 46, 7)}, PaintOf(Hex(0xE8505B)));
      break;
    case 15:  // butterfly
      DrawUnion(cr, {EllipseShape(-24, 14, 24, 26), EllipseShape(24, 14, 24, 26), EllipseShape(-18, -22, 16, 16), EllipseShape(18, -22, 16, 16)}, p);
      DrawUnion(cr, {EllipseShape(0, 0, 6, 30)}, PaintOf(Hex(0x5A4050)));
      break;
    case 16:  // wrapped sweet
      DrawUnion(cr, {PolyShape({{-24, 0}, {-56, 22}, {-56, -22}}), PolyShape({{24, 0}, {56, 22}, {56, -22}})}, PaintOf(Mix(c, Rgb{1, 1, 1}, 0.4)));
      DrawUnion(cr, {EllipseShape(0, 0, 30, 22)}, p, nullptr, [](cairo_t* k) { Ellipse(k, -10, 8, 8, 5); });
      break;
    case 17:  // mushroom
      DrawUnion(cr, {RoundRectShape(-14, -44, 14, 0, 8)}, PaintOf(Hex(0xFFF4E4)));
      DrawUnion(cr, {[](cairo_t* k) { cairo_new_sub_path(k); cairo_move_to(k, -48, -4); cairo_curve_to(k, -48, 56, 48, 56, 48, -4); cairo_close_path(k); }}, PaintOf(Hex(0xE8505B)));
      DrawUnion(cr, {CircleShape(-18, 20, 7), CircleShape(14, 28, 6), CircleShape(24, 6, 5)}, PaintOf(Hex(0xFFFFFF)));
      break;
    case 18:  // gem
      DrawUnion(cr, {PolyShape({{-40, 14}, {-22, 34}, {22, 34}, {40, 14}, {0, -44}})}, PaintOf(Mix(c, Rgb{1, 1, 1}, 0.3)), nullptr,
                [](cairo_t* k) { cairo_new_sub_path(k); cairo_move_to(k, -22, 34); cairo_line_to(k, -8, 14); cairo_line_to(k, -40, 14); cairo_close_path(k); });
      break;
    case 19:  // cherries
      // Two separate curves, both ending at (10, 50), so the stalks meet at the top. They are
      // drawn before the fruit, which covers their lower ends.
      StrokeLine(cr, [](cairo_t* k) { cairo_move_to(k, -18, -10); cairo_curve_to(k, -10, 20, 0, 36, 10, 50); cairo_move_to(k, 20, -14); cairo_curve_to(k, 16, 20, 12, 36, 10, 50); }, Hex(0x5A8A3A), 4);
      DrawUnion(cr, {CircleShape(-20, -22, 20), CircleShape(22, -26, 20)}, PaintOf(Hex(0xE8505B)), nullptr, [](cairo_t* k) { Circle(k, -26, -16, 5); Circle(k, 16, -20, 5); });
      break;
    case 20: DrawUnion(cr, {BowShape(0, 0, 48, 30, 34)}, p); break;  // a ribbon bow
    case 21:  // snowflake star
      DrawUnion(cr, {[](cairo_t* k) { Star(k, 0, 0, 48, 14, 6); }}, PaintOf(Hex(0xCDEBFF)));
      DrawUnion(cr, {CircleShape(0, 0, 10)}, PaintOf(Hex(0xFFFFFF)));
      break;
    case 22:  // four-leaf clover
      DrawUnion(cr, {CircleShape(-16, 14, 18), CircleShape(16, 14, 18), CircleShape(-16, -16, 18), CircleShape(16, -16, 18), RoundRectShape(-3, -62, 3, -20, 2)}, PaintOf(Hex(0x7AC05A)));
      break;
    // There is no case 23 before this one: that kind goes to the default branch, the teddy bear.
    case 24: {  // two musical notes joined by a beam
      const Rgb ink = Mix(c, Hex(0x3A2530), 0.35);
      DrawUnion(cr, {EllipseShape(-26, -36, 16, 12), EllipseShape(30, -26, 16, 12), RoundRectShape(-16, -36, -9, 34, 2),
                     RoundRectShape(40, -26, 47, 44, 2), PolyShape({{-16, 22}, {47, 32}, {47, 48}, {-16, 38}})},
                PaintOf(ink), nullptr, [](cairo_t* k) { Ellipse(k, -30, -32, 5, 3.5); Ellipse(k, 26, -22, 5, 3.5); });
      break;
    }
    case 25: {  // a kite on a string with bows along its tail
      DrawUnion(cr, {PolyShape({{0, 60}, {38, 10}, {0, -40}, {-38, 10}})}, p, nullptr, [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, 0, 60);
        cairo_line_to(k, -38, 10);
        cairo_line_to(k, 0, 10);
        cairo_close_path(k);
      });
      InnerLine(cr, {{0, 56}, {0, 10}, {0, -36}}, InnerLineOf(c), 1.6);
      InnerLine(cr, {{-34, 10}, {0, 10}, {34, 10}}, InnerLineOf(c), 1.6);
      StrokeLine(cr, [](cairo_t* k) { cairo_move_to(k, 0, -40); cairo_curve_to(k, 20, -70, -20, -90, 6, -120); }, Hex(0x8A7A8A), 2.5);
      for (int q = 0; q < 3; ++q) {
        // The bows alternate sides as they go down the string: (-2, -62), (8, -84), (-2, -106).
        // The string ends at y = -120, so a fourth bow would hang below it.
        const double bx = q % 2 ? 8 : -2, by = -62 - q * 22;
        DrawUnion(cr, {BowShape(bx, by, 11, 7)}, PaintOf(ClothesColor(q * 4 + 1)));
      }
      break;
    }
    case 26: {  // a planet with a ring round it
      const Rgb ring = Mix(c, Rgb{1, 1, 1}, 0.55);
      // Adds one half of a flat ring to the path: out along the radius 64 arc and back along the
      // radius 48 one, so the outline encloses only the strip between them. The vertical scale of
      // 0.3 turns the circles into ellipses.
      auto band = [](cairo_t* k, bool front) {
        cairo_new_sub_path(k);
        cairo_save(k);
        cairo_scale(k, 1, 0.3);
        // The far half of the ring goes behind the planet, the near half in front of it.
        if (front) {
          cairo_arc(k, 0, 0, 64, M_PI, 2 * M_PI);
          cairo_arc_negative(k, 0, 0, 48, 2 * M_PI, M_PI);
        } else {
          cairo_arc(k, 0, 0, 64, 0, M_PI);
          cairo_arc_negative(k, 0, 0, 48, M_PI, 0);
        }
        // Points already in the path keep the flattening after the restore, but a later stroke
        // uses the normal pen. Stroking under the 0.3 scale would give an outline of uneven width.
        cairo_restore(k);
        cairo_close_path(k);
      };
      cairo_save(cr);
      cairo_rotate(cr, 0.3);
      // The order makes the depth: far half of the ring, then the planet over it, then the near
      // half over the planet.
      DrawUnion(cr, {[&](cairo_t* k) { band(k, false); }}, PaintOf(ring));
      DrawUnion(cr, {CircleShape(0, 0, 36)}, p, [](cairo_t* k) { Ellipse(k, 14, -14, 24, 20); }, [](cairo_t* k) { Circle(k, -14, 14, 9); });
      DrawUnion(cr, {[&](cairo_t* k) { band(k, true); }}, PaintOf(ring));
      cairo_restore(cr);
      break;
    }
    // Among the kinds MultiItems passes (0 to 26), only 23 ends up here.
    default: {  // teddy bear face
      DrawUnion(cr, {CircleShape(-30, 30, 16), CircleShape(30, 30, 16), CircleShape(0, 0, 40)}, PaintOf(Hex(0xC89A6A)));
      DrawUnion(cr, {EllipseShape(0, -12, 18, 13)}, PaintOf(Hex(0xF2DCC0)));
      SetRgb(cr, Hex(0x2A2030));
      Circle(cr, -14, 8, 4.5);
      Circle(cr, 14, 8, 4.5);
      Ellipse(cr, 0, -8, 6, 4);
      cairo_fill(cr);
      break;
    }
  }
  cairo_restore(cr);
  // This comes after the restore, so the sparkles are placed from at directly and neither bob nor
  // pulse with the decoration.
  if (frames > 1) {
    // Twinkles around the animated ones.
    for (int k = 0; k < 3; ++k) {
      // The offset of 2.1 radians is close to a third of a turn, so the three sparkles reach their
      // largest size one after another.
      double ph = t * 2 * M_PI + k * 2.1;
      // The negative half of the sine is cut off, so each sparkle rests at size 6 for half the
      // loop and swells to at most 12 in the other half.
      double s = 6 + 6 * std::max(0.0, std::sin(ph));
      cairo_set_source_rgba(cr, 1, 1, 1, 1);
      Star(cr, at.x + 50 * std::cos(k * 2.1 + 0.5), at.y + 50 * std::sin(k * 2.1 + 0.5), s, s * 0.3, 4);
      // Keeps the path so the stroke below can outline the same star; a plain fill would clear it.
      cairo_fill_preserve(cr);
      SetRgb(cr, Hex(0xF2A0C0));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
  }
}

// ---- T: wings --------------------------------------------------------------------------------
// A pair of wings: each kind is a set of lobes (smooth shapes drawn for the right wing, mirrored
// for the left), a paint and the veins or spots on top.
struct WingKind {
  // Points are relative to the wing's root, with x outwards and y up. WingOf fills this struct by
  // position, so a new field belongs at the end, or the values in the table shift to the wrong
  // fields.
  std::vector<Pts> lobes;
  double lighten = 0;   // mixed with white
  bool see = false;     // see-through (fairy, dragonfly)
  // Draws three soft feather folds per lobe in place of the single vein.
  bool feathers = false;
  // Number of spots for the whole wing, dealt out to the lobes in turn, not a number per lobe.
  int spots = 0;
  bool eyes = false;    // an eye spot near the tip of every lobe (a peacock's feathers)
};

// Long feathers fanning out from the root, from nearly level to straight up.
std::vector<Pts> FeatherFan() {
  std::vector<Pts> fan;
  // Angles are in radians above the horizontal, about 13 to 87 degrees. Each one pairs with the
  // length at the same place in the second array.
  const double angles[] = {0.22, 0.66, 1.1, 1.52}, lengths[] = {200, 222, 226, 212};
  for (int q = 0; q < 4; ++q) {
    const double a = angles[q], len = lengths[q], dx = std::cos(a), dy = std::sin(a);
    // Converts feather coordinates (distance along the shaft, distance to the side) to wing
    // coordinates by rotating them through a. For the first feather, at(200, 0) gives about (195,
    // 44).
    auto at = [&](double along, double across) { return std::pair{dx * along - dy * across, dy * along + dx * across}; };
    // The outline goes up one side, over the tip and down the other. It needs an odd number of
    // points with the tip in the middle: DrawWings finds the tip as l[size / 2], here index 3 of
    // 7, and would put the eye off the shaft otherwise.
    fan.push_back({at(0, -6), at(len * 0.5, -20), at(len * 0.82, -30), at(len, 0), at(len * 0.82, 30), at(len * 0.5, 20), at(0, 6)});
  }
  return fan;
}

// Looks up a wing shape; a kind past the end wraps round. The table is built on the first call and
// lives until the program ends, so the returned reference stays valid. Order matters: DrawWings
// tests for kinds 3, 9, 16, 18 and 19 by number and MultiItems counts on 26 entries, so add new
// kinds at the end.
const WingKind& WingOf(int kind) {
  static const std::vector<WingKind> k = {
      {{{{0, 10}, {80, 150}, {190, 170}, {210, 80}, {120, 10}}, {{0, -4}, {110, -20}, {170, -110}, {90, -150}, {20, -80}}}, 0, false, false, 2},
      {{{{0, 20}, {60, 120}, {160, 180}, {230, 150}, {200, 90}, {215, 40}, {170, 0}, {180, -50}, {120, -70}, {90, -120}, {30, -60}}}, 0.8, false, true},
      {{{{0, 10}, {60, 110}, {200, 130}, {200, 40}, {100, 20}}, {{0, 0}, {80, -30}, {160, -60}, {120, -100}, {30, -60}}}, 0.55, true},
      {{{{0, 30}, {90, 120}, {210, 110}, {180, 60}, {200, 10}, {150, 20}, {130, -30}, {90, 0}, {40, -40}}}, 0},
      {{{{0, 40}, {50, 140}, {150, 160}, {190, 90}, {130, 20}, {170, -40}, {100, -60}, {20, -10}}}, 0},
      {{{{0, 30}, {120, 80}, {230, 60}, {120, 20}}, {{0, 0}, {100, -10}, {210, -50}, {100, -40}}}, 0.4, true},
      // swallowtail butterfly
      {{{{0, 10}, {70, 140}, {180, 190}, {200, 100}, {110, 10}}, {{0, -4}, {90, -30}, {120, -120}, {150, -200}, {90, -150}, {20, -70}}}, 0, false, false, 3},
      // small angel
      {{{{0, 20}, {50, 80}, {120, 110}, {150, 80}, {120, 40}, {130, 0}, {80, -20}, {30, -20}}}, 0.8, false, true},
      // pointed fairy, four slender lobes
      {{{{0, 10}, {90, 140}, {150, 220}, {110, 100}}, {{0, 0}, {120, 30}, {230, 20}, {110, 0}}, {{0, -6}, {90, -70}, {150, -150}, {70, -60}}}, 0.6, true},
      // dragon: spiky membrane
      {{{{0, 40}, {70, 170}, {100, 120}, {150, 150}, {160, 90}, {220, 100}, {190, 30}, {240, 0}, {160, -20}, {100, -60}, {40, -10}}}, 0},
      // bee: two small round lobes
      {{{{0, 20}, {50, 90}, {110, 100}, {120, 50}, {60, 10}}, {{0, 4}, {50, -10}, {80, -50}, {40, -60}, {10, -30}}}, 0.6, true},
      // bird: short layered feathers
      {{{{0, 30}, {80, 90}, {180, 90}, {170, 60}, {200, 50}, {170, 20}, {190, 0}, {140, -10}, {60, -20}}}, 0.5, false, true},
      // leaf
      {{{{0, 20}, {60, 120}, {170, 170}, {160, 80}, {90, 10}}, {{0, 0}, {90, -20}, {170, -80}, {100, -120}, {30, -60}}}, 0.2},
      // petals: three rounded petals fanning out
      {{{{0, 20}, {40, 150}, {110, 160}, {90, 60}}, {{0, 10}, {120, 110}, {190, 60}, {100, 10}}, {{0, 0}, {120, -30}, {160, -100}, {70, -60}}}, 0.35},
      // cloud: bumpy round
      {{{{0, 0}, {30, 110}, {90, 150}, {150, 120}, {200, 110}, {220, 40}, {190, -20}, {130, -60}, {60, -60}}}, 0.75},
      // star-tipped: three points
      {{{{0, 20}, {110, 170}, {100, 70}, {230, 80}, {130, 10}, {190, -90}, {70, -30}}}, 0.3},
      // crystal: faceted straight edges
      {{{{0, 20}, {100, 160}, {220, 120}, {160, 40}, {200, -40}, {80, -60}}}, 0.5, true},
      // moth: wide and soft
      {{{{0, 30}, {100, 120}, {250, 110}, {230, 20}, {110, 10}}, {{0, 0}, {120, -10}, {200, -70}, {110, -100}, {30, -50}}}, 0.3, false, false, 1},
      // ladybug shell
      {{{{0, 60}, {60, 100}, {120, 60}, {130, -20}, {80, -90}, {0, -60}}}, 0, false, false, 4},
      // devil: small bat
      {{{{0, 30}, {50, 80}, {110, 70}, {90, 40}, {110, 10}, {70, 10}, {50, -20}}}, 0},
      // flame: tongues upwards
      {{{{0, 0}, {60, 170}, {90, 90}, {150, 200}, {160, 90}, {230, 150}, {190, 20}, {100, -40}}}, 0.1},
      // tiny butterfly
      {{{{0, 10}, {50, 90}, {110, 100}, {120, 50}, {70, 10}}, {{0, 0}, {60, -10}, {100, -60}, {50, -80}, {10, -40}}}, 0, false, false, 2},
      // long angel reaching down
      {{{{0, 30}, {50, 160}, {120, 230}, {170, 200}, {160, 120}, {190, 60}, {150, 0}, {160, -80}, {110, -120}, {60, -160}, {20, -60}}}, 0.85, false, true},
      // round fairy, one lobe
      {{{{0, 10}, {40, 120}, {150, 150}, {210, 60}, {170, -40}, {80, -50}}}, 0.55, true},
      // heart: a heart lying on its side, its point at the root
      {{{{0, 10}, {60, 80}, {120, 136}, {176, 150}, {216, 118}, {214, 64}, {186, 36}, {214, 4}, {206, -50}, {160, -72}, {104, -52}, {44, -16}}}, 0.3},
      // peacock: a fan of long feathers, each with its eye
      {FeatherFan(), 0.15, false, false, 0, true},
  };
  return k[static_cast<size_t>(kind) % k.size()];
}

// Draws both wings from one set of lobes: each pass moves to its root, mirrors and squeezes the
// axes, then paints the lobes, the veins or feathers, and last the eyes and spots, so the markings
// end up on top.
void DrawWings(cairo_t* cr, int kind, Rgb c, int frame) {
  // Over four frames the widths are 1, 0.86, 0.72, 0.86, so the wing folds in and opens again, and
  // the step from frame 3 back to frame 0 is as smooth as the others.
  const double flap = frame == 0 ? 1.0 : (frame == 1 || frame == 3 ? 0.86 : 0.72);
  const double rootY = 30;
  const WingKind& w = WingOf(kind);
  for (int side : {-1, 1}) {
    cairo_save(cr);
    cairo_translate(cr, side * 16, rootY);
    // A negative x scale mirrors the right wing into the left one. Because the origin is already
    // at the root, the flap narrows the wing towards the body and its root stays in place.
    cairo_scale(cr, side * flap, 1);
    Paint p = PaintOf(w.lighten > 0 ? Mix(c, Rgb{1, 1, 1}, w.lighten) : c);
    // The bat-like, dragon and devil wings get a dark tint instead of the lightening. The numbers
    // are positions in WingOf's table.
    if (kind == 3 || kind == 9 || kind == 19) p = PaintOf(Mix(c, Hex(0x4E4656), 0.6));
    std::vector<Shape> lobes;
    for (auto& l : w.lobes) {
      // Crystal wings keep their straight facets; smoothing would round the corners off.
      if (kind == 16) lobes.push_back(PolyShape(l));
      else lobes.push_back(SmoothShape(l));
    }
    if (w.see) {
      // The lobes are painted solid into a group, which is then laid down once at 82 percent.
      // Painting each lobe translucent would make the areas where they overlap look denser.
      cairo_push_group(cr);
      DrawUnion(cr, lobes, p);
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, 0.82);
    } else {
      DrawUnion(cr, lobes, p);
    }
    // Veins from the root, feather lines or spots on top.
    for (auto& l : w.lobes) {
      // The tip is the outline point farthest from the root, compared by squared distance. In the
      // first lobe of kind 0, (190, 170) gives 65000 and (210, 80) gives 50500, so the vein heads
      // for (190, 170).
      Pt tip{0, 0};
      double far = 0;
      for (auto& q : l)
        if (q.first * q.first + q.second * q.second > far) far = q.first * q.first + q.second * q.second, tip = {q.first, q.second};
      if (w.feathers) {
        // The three folds start 14 apart around the line to the tip and draw closer together
        // further out, at 8 apart. Each also reaches further than the one before, to 65, 75 and 85
        // percent of the tip's x.
        for (int q = 1; q <= 3; ++q)
          Fold(cr, {tip.x * 0.2, tip.y * 0.2 + q * 14 - 28}, {tip.x * 0.55, tip.y * 0.5 + q * 10 - 20}, {tip.x * (0.55 + q * 0.1), tip.y * (0.5 + q * 0.1) + q * 8 - 16}, p.fill, 2.2, 0.5);
      } else {
        // For a tip at (190, 170) the vein runs from (6, 4) through (76, 85) to (152, 136), so it
        // stops short of the edge.
        InnerLine(cr, {6, 4}, {tip.x * 0.4, tip.y * 0.5}, {tip.x * 0.8, tip.y * 0.8}, p.fill, 1.6);
      }
    }
    if (w.eyes)
      for (auto& l : w.lobes) {
        // The tip is the middle point of the feather's outline; the eye sits a little below it.
        const auto& tip = l[l.size() / 2];
        // At 84 percent of the length the eye is next to the feather's widest place, 30 to each
        // side at 82 percent, so the disc of radius 22 fits within it.
        const double ex = tip.first * 0.84, ey = tip.second * 0.84;
        DrawUnion(cr, {CircleShape(ex, ey, 22)}, PaintOf(Hex(0x3FB5B0)));
        DrawUnion(cr, {EllipseShape(ex, ey, 14, 15)}, PaintOf(Hex(0xF2C64E)));
        DrawUnion(cr, {EllipseShape(ex, ey + 1, 8, 9)}, PaintOf(Hex(0x2E3A8C)));
      }
    // Spots take the lobes in turn. With 3 spots on 2 lobes, the third goes back to the first
    // lobe, moved by (24, -20) so that it doesn't cover the first spot.
    for (int q = 0; q < w.spots; ++q) {
      const auto& l = w.lobes[static_cast<size_t>(q) % w.lobes.size()];
      double sx = 0, sy = 0;
      for (auto& pt : l) sx += pt.first, sy += pt.second;
      // This is the average of the outline points, not the true centre of area, so a lobe with
      // many points on one side pulls its spot that way.
      sx /= double(l.size()), sy /= double(l.size());
      // Spots shrink: 18, 15, 12 and so on. The radius would reach 0 at a seventh spot, so larger
      // counts need another formula. The ladybug's spots all keep 16.
      const double r = kind == 18 ? 16 : 18 - q * 3;
      DrawUnion(cr, {CircleShape(sx + q * 12, sy - q * 10, r)}, PaintOf(kind == 18 ? Hex(0x2A2030) : Mix(c, Rgb{1, 1, 1}, 0.6)));
    }
    cairo_restore(cr);
  }
}

// ---- V: speech bubbles -----------------------------------------------------------------------
const Pt kBubble{150, 318};

// Draws an empty bubble around kBubble in a pale tint of the colour. The text area is set
// separately in MultiItems, so a change to a bubble's shape or size must be matched there.
void DrawBubble(cairo_t* cr, int kind, Rgb c) {
  double x = kBubble.x, y = kBubble.y;
  Paint p = PaintOf(Mix(c, Rgb{1, 1, 1}, 0.55));
  // Points down and to the left, ending at (74, 222). Kinds 0 to 2 pass it in the same DrawUnion
  // call as the body so that both are handled as one shape.
  Shape tail = PolyShape({{x - 50, y - 40}, {x - 14, y - 44}, {x - 76, y - 96}});
  switch (kind) {
    case 0: DrawUnion(cr, {EllipseShape(x, y, 120, 74), tail}, p); break;
    case 1: DrawUnion(cr, {RoundRectShape(x - 122, y - 64, x + 122, y + 64, 30), tail}, p); break;
    case 2: {
      std::vector<Shape> s{tail};
      for (int k = 0; k < 10; ++k) {
        double a = k * 2 * M_PI / 10;
        s.push_back(CircleShape(x + 96 * std::cos(a), y + 52 * std::sin(a), 36));
      }
      // Fills the middle, which the ring of ten puffs would leave open.
      s.push_back(EllipseShape(x, y, 100, 60));
      DrawUnion(cr, s, p);
      break;
    }
    case 3: {
      DrawUnion(cr, {[=](cairo_t* k) {
                      cairo_new_sub_path(k);
                      // Points alternate between radius 1.22 and 1.0, giving 14 spikes. The count
                      // must stay even, or two long points would meet where the outline closes.
                      for (int q = 0; q < 28; ++q) {
                        double a = q * 2 * M_PI / 28;
                        double r = (q % 2) ? 1.0 : 1.22;
                        cairo_line_to(k, x + 116 * r * std::cos(a), y + 70 * r * std::sin(a));
                      }
                      cairo_close_path(k);
                    }},
                PaintOf(Mix(c, Hex(0xFFF27A), 0.5)));
      break;
    }
    case 4:
      DrawUnion(cr, {[=](cairo_t* k) { Heart(k, x, y + 10, 110); }}, p);
      break;
    default:
      DrawUnion(cr, {EllipseShape(x, y, 118, 72), CircleShape(x - 84, y - 76, 14), CircleShape(x - 110, y - 104, 9)}, p);
      break;
  }
}

// ---- W: letters ------------------------------------------------------------------------------
const Pt kLetter{-170, 330};

// Maps an item number to its character: 0 to 25 are A to Z, 26 to 35 are the digits, 36 to 39 the
// symbols. For example, 28 gives "2". The number must be below 40, the count MultiItems uses for
// W, because the last lookup has no bounds check.
std::string LetterText(int i) {
  if (i < 26) return std::string(1, static_cast<char>('A' + i));
  if (i < 36) return std::string(1, static_cast<char>('0' + (i - 26)));
  const char* sym[] = {"!", "?", "\xE2\x99\xA5", "\xE2\x98\x85"};
  return sym[i - 36];
}

// ---- X: background tiles ---------------------------------------------------------------------
constexpr double kTile = 128;

// Draws a motif nine times, at its place and shifted by one tile in each direction, so whatever
// crosses one edge comes back in at the opposite one. A circle of radius 10 at x = 125 also
// appears at x = -3. The callback must draw the same picture each time, or the halves won't match
// at the seam.
void Wrapped(cairo_t* cr, double x, double y, const std::function<void(cairo_t*, double, double)>& f) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) f(cr, x + dx * kTile, y + dy * kTile);
}

// Paints one square tile that must join up with copies of itself on all sides. Scattered patterns
// get this from motifs and Wrapped, regular ones from a spacing that divides kTile.
void DrawTile(cairo_t* cr, int kind, Rgb bg, Rgb fg, int frame, int frames) {
  SetRgb(cr, bg);
  // One unit larger than the tile on each side, so the edge pixels are fully covered and no pale
  // line shows at the joins.
  cairo_rectangle(cr, -1, -1, kTile + 2, kTile + 2);
  cairo_fill(cr);
  // With 8 frames this moves 16 units per frame. Frame 8 would be a full 128, which looks the same
  // as frame 0.
  double shift = frames > 1 ? kTile * frame / frames : 0;
  // Scatters n motifs at places and sizes derived from the seed and the motif's number, so they
  // are the same in each frame and only dy moves them. All motifs of a tile move equally far;
  // different speeds would break the loop unless each covered whole tiles.
  auto motifs = [&](int n, int seed, const std::function<void(cairo_t*, double, double, double)>& draw, double dy) {
    for (int k = 0; k < n; ++k) {
      // The four extra tiles keep the value positive, because fmod keeps the sign of its input. A
      // y of 10 with dy of -16 becomes 506, which wraps to 122: the motif leaves at one edge and
      // enters at the other.
      double x = Hash01(seed, k, 1) * kTile, y = std::fmod(Hash01(seed, k, 2) * kTile + dy + kTile * 4, kTile);
      double s = 0.7 + 0.6 * Hash01(seed, k, 3);
      Wrapped(cr, x, y, [&](cairo_t* c, double xx, double yy) { draw(c, xx, yy, s); });
    }
  };
  switch (kind) {
    case 0: motifs(6, 11, [&](cairo_t* c, double x, double y, double) { SetRgb(c, fg); Circle(c, x, y, 10); cairo_fill(c); }, 0); break;
    case 1:
      SetRgb(cr, fg, 0.6);
      for (int k = 0; k < 4; ++k) cairo_rectangle(cr, k * 32, 0, 16, kTile);
      cairo_fill(cr);
      break;
    case 2:
      SetRgb(cr, fg, 0.35);
      // Both sets of bars go into one path and are filled once, so the crossings get the same 35
      // percent as the rest. Separate fills would darken them.
      for (int k = 0; k < 4; ++k) { cairo_rectangle(cr, k * 32, 0, 16, kTile); cairo_rectangle(cr, 0, k * 32, kTile, 16); }
      cairo_fill(cr);
      break;
    case 3: motifs(5, 12, [&](cairo_t* c, double x, double y, double s) { SetRgb(c, fg); Heart(c, x, y, 11 * s); cairo_fill(c); }, 0); break;
    case 4: motifs(7, 13, [&](cairo_t* c, double x, double y, double s) { SetRgb(c, fg); Star(c, x, y, 10 * s, 4.5 * s, 5); cairo_fill(c); }, 0); break;
    case 5:
      motifs(3, 14, [&](cairo_t* c, double x, double y, double s) {
        cairo_set_source_rgba(c, 1, 1, 1, 0.95);
        Circle(c, x - 14 * s, y, 12 * s); Circle(c, x, y + 8 * s, 15 * s); Circle(c, x + 15 * s, y, 11 * s);
        cairo_fill(c);
      }, 0);
      break;
    case 6:
      motifs(8, 15, [&](cairo_t* c, double x, double y, double s) {
        SetRgb(c, fg); Flower(c, x, y, 16 * s, 5); cairo_fill(c);
        SetRgb(c, Hex(0xFFE27A)); Circle(c, x, y, 3 * s); cairo_fill(c);
      }, 0);
      break;
    case 7:
      SetRgb(cr, fg, 0.7);
      cairo_set_line_width(cr, 6);
      for (int k = 0; k < 4; ++k) {
        cairo_move_to(cr, 0, k * 32 + 8);
        // The sine makes exactly two full waves over the 128 units, so each line leaves the right
        // edge at the height and slope with which it enters on the left.
        for (int q = 1; q <= 16; ++q) cairo_line_to(cr, q * 8, k * 32 + 8 + 6 * std::sin(q * 2 * M_PI / 16 * 2));
        cairo_stroke(cr);
      }
      break;
    case 8:
      motifs(14, 16, [&](cairo_t* c, double x, double y, double s) {
        // Colour and angle both come from the motif's size, so all nine wrapped copies of a piece
        // match.
        SetRgb(c, ClothesColor(static_cast<int>(s * 20)));
        cairo_save(c); cairo_translate(c, x, y); cairo_rotate(c, s * 3); cairo_rectangle(c, -5, -2.5, 10, 5); cairo_fill(c); cairo_restore(c);
      }, 0);
      break;
    case 9: {  // rainbow stripes
      // Eight bands of 16 fill the tile exactly. The first and last colours are equal, so the join
      // between tiles falls inside a single colour.
      const uint32_t bands[] = {0xFFB3C6, 0xFFD6A5, 0xFDFFB6, 0xCAFFBF, 0x9BF6FF, 0xBDB2FF, 0xFFC6FF, 0xFFB3C6};
      for (int k = 0; k < 8; ++k) { SetRgb(cr, Hex(bands[k])); cairo_rectangle(cr, 0, k * 16, kTile, 16); cairo_fill(cr); }
      break;
    }
    // Animated ones: motion of exactly one tile per loop, so the loop is seamless.
    case 10:  // falling snow
      // With y pointing up, a negative shift makes the snow fall; the bubbles and hearts below
      // pass a positive one to rise.
      motifs(12, 17, [&](cairo_t* c, double x, double y, double s) { cairo_set_source_rgba(c, 1, 1, 1, 0.95); Circle(c, x, y, 3.5 * s); cairo_fill(c); }, -shift);
      break;
    case 11:  // falling petals
      // The petal turns 0.4 per frame, 3.2 radians over 8 frames. That is close to half a turn,
      // after which an ellipse looks the same, so the loop closes without a visible jump. Another
      // frame count needs another step.
      motifs(8, 18, [&](cairo_t* c, double x, double y, double s) { SetRgb(c, fg); cairo_save(c); cairo_translate(c, x, y); cairo_rotate(c, s * 4 + frame * 0.4); Ellipse(c, 0, 0, 7 * s, 4 * s); cairo_restore(c); cairo_fill(c); }, -shift);
      break;
    case 12:  // twinkling stars
      motifs(10, 19, [&](cairo_t* c, double x, double y, double s) {
        // Brightness makes one full cycle per loop, and the size s shifts its phase so the stars
        // don't all flash together. The max avoids dividing by zero.
        double a = 0.5 + 0.5 * std::sin((frame / double(std::max(1, frames)) + s) * 2 * M_PI);
        cairo_set_source_rgba(c, 1, 0.95, 0.7, 0.3 + 0.7 * a);
        Star(c, x, y, (5 + 4 * a) * s, 2 * s, 4);
        cairo_fill(c);
      }, 0);
      break;
    case 13:  // rising bubbles
      motifs(7, 20, [&](cairo_t* c, double x, double y, double s) { cairo_set_source_rgba(c, 1, 1, 1, 0.8); cairo_set_line_width(c, 2); Circle(c, x, y, 8 * s); cairo_stroke(c); Circle(c, x - 3 * s, y + 3 * s, 2 * s); cairo_fill(c); }, shift);
      break;
    default:  // floating hearts
      motifs(6, 21, [&](cairo_t* c, double x, double y, double s) { SetRgb(c, fg, 0.9); Heart(c, x, y, 9 * s); cairo_fill(c); }, shift);
      break;
  }
}

}  // namespace

std::vector<PlainBackground> PlainBackgrounds() {
  const char* colors[] = {"#FFE4EE", "#FFF3D6", "#E3F6FF", "#E8FBEF", "#F0E6FF", "#FFFFFF",
                          "#FFD1DC", "#CDEBFF", "#D9F5C5", "#FFE0B8", "#3E4E8C", "#4E4656"};
  std::vector<PlainBackground> v;
  // The plain colours take indexes 0 to 11, and BackgroundItems numbers its tiles from 12. Adding
  // a colour means changing this count and that offset together.
  for (int i = 0; i < 12; ++i) v.push_back({i, colors[i]});
  return v;
}

std::vector<ItemDef> BackgroundItems() {
  std::vector<ItemDef> items;
  const uint32_t bgs[] = {0xFFE4EE, 0xE3F6FF, 0xFFF3D6, 0xF0E6FF, 0xE8FBEF, 0xFFD1DC, 0xCDEBFF, 0xD9F5C5};
  const uint32_t fgs[] = {0xFFFFFF, 0xFF9EC4, 0x8FD0F5, 0xC6A8F2, 0x9EE6C4, 0xFFB98A};
  for (int k = 0; k < 24; ++k) {
    int index = 12 + k;
    bool animated = k % 5 == 0;  // 12, 17, 22, 27, 32
    // The animated tiles, k = 0, 5, 10, 15 and 20, take kinds 10 to 14 in order. The others use
    // the last digit of k, so k = 13 gives kind 3, the hearts.
    int kind = animated ? 10 + (k / 5) : (k % 10);
    // Stepping by 5 through six foreground colours visits them all before repeating, while the
    // backgrounds repeat every eight, so tiles with the same pattern get different colour pairs.
    Rgb bg = Hex(bgs[k % 8]), fg = Hex(fgs[(k * 5 + 1) % 6]);
    // Snow, stars and bubbles are drawn in white or pale yellow whatever fg is, so these three
    // kinds get backgrounds dark enough to show them.
    if (kind == 10) bg = Hex(0x9CC8F0);
    if (kind == 12) { bg = Hex(0x2E3A6E); }
    if (kind == 13) bg = Hex(0x8FD8F0);
    if (kind == 0 && bg.r > 0.9 && bg.g > 0.9 && bg.b > 0.9) fg = Hex(0xFF9EC4);
    ItemDef d;
    d.letter = 'X';
    d.index = index;
    d.animated = animated;
    d.code = MakeCode('X', index, animated);
    d.box = {0, 0, kTile, kTile};
    // The box is exactly one tile and has to stay so: trimming it would change the repeat distance
    // and break the seams.
    d.crop = false;
    if (animated) d.frameCount = 8;
    // Read only after frameCount has been set. The drawing function captures its values by copy,
    // because d is moved into the list and the loop's variables are gone by the time it runs.
    int frames = d.frameCount;
    d.draw = [=](cairo_t* cr, const std::string&, int f) { DrawTile(cr, kind, bg, fg, f, frames); };
    items.push_back(std::move(d));
  }
  return items;
}

// Builds all items of one letter. Each branch sets the box, the animation and a drawing function
// that holds copies of its kind and colour; the code and atlas flag are filled in after the
// switch. Pets are handed over to PetItems.
std::vector<ItemDef> MultiItems(char letter) {
  if (letter == 'U') return PetItems();
  std::vector<ItemDef> items;
  int n = letter == 'W' ? 40 : 36;
  for (int i = 0; i < n; ++i) {
    ItemDef d;
    d.letter = letter;
    d.index = i;
    switch (letter) {
      case 'S': {
        // Kinds 24 to 26 (notes, a kite, a planet) are their own; later items repeat kinds in
        // other colours and places.
        int kind = i < 27 ? i : i - 24;
        Rgb c = ClothesColor(i * 5 + 2);
        Pt at = kSpots[i % 12];
        // Items 0, 9, 18 and 27 move, which are the star, the butterfly-like shape, the gem and a
        // second flower.
        d.animated = i % 9 == 0;
        if (d.animated) d.frameCount = 6;
        int frames = d.frameCount;
        // Leaves room around the spot for the tallest art and the movement. The kite's tail
        // reaches 120 below the centre, and even with the full pulse and bob that would be 137.6,
        // just inside 140.
        d.box = {at.x - 130, at.y - 140, at.x + 130, at.y + 140};
        d.draw = [=](cairo_t* cr, const std::string&, int f) { DrawDecoration(cr, kind, c, at, f, frames); };
        break;
      }
      case 'T': {
        // Kinds 24 and 25 (heart wings, a peacock's fan) are their own; later items repeat kinds
        // in other colours.
        int kind = i < 26 ? i : i - 24;
        Rgb c = ClothesColor(i * 7 + 4);
        d.animated = i % 7 == 0 && i < 28;
        // Must stay at 4, the cycle that the flap widths in DrawWings are written for.
        if (d.animated) d.frameCount = 4;
        // Covers both wings fully open: the widest outline point lies at x = 250, and the root
        // adds 16.
        d.box = {-300, -200, 300, 260};
        d.draw = [=](cairo_t* cr, const std::string&, int f) { DrawWings(cr, kind, c, f); };
        break;
      }
      case 'V': {
        int kind = i % 6;
        Rgb c = ClothesColor(i * 5 + 3);
        d.box = {-20, 160, 320, 460};
        d.textField = {kBubble.x - 90, kBubble.y - 36, kBubble.x + 90, kBubble.y + 36};
        // The heart narrows towards the bottom, so its text area is less wide and its centre sits
        // 22 higher than in the other bubbles.
        if (kind == 4) d.textField = {kBubble.x - 70, kBubble.y - 10, kBubble.x + 70, kBubble.y + 54};
        d.textColor = HexString(Mix(LineOf(c), Hex(0x3A2530), 0.5));
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawBubble(cr, kind, c); };
        break;
      }
      default: {  // 'W'
        Rgb c = ClothesColor(i * 5 + 1);
        std::string text = LetterText(i);
        d.box = {kLetter.x - 80, kLetter.y - 80, kLetter.x + 80, kLetter.y + 80};
        d.draw = [=](cairo_t* cr, const std::string&, int) {
          if (i >= 38) {
            // The heart and the star are drawn as shapes in the letters' style.
            Paint p = PaintOf(c);
            // The same width as the outline passed to CenteredText for the letters.
            p.lineWidth = 4;
            DrawUnion(cr, {[=](cairo_t* k) {
                            if (i == 38) Heart(k, kLetter.x, kLetter.y, 44);
                            else Star(k, kLetter.x, kLetter.y, 52, 24, 5);
                          }},
                      p, nullptr, [](cairo_t* k) { Circle(k, kLetter.x - 16, kLetter.y + 14, 10); });
            return;
          }
          CenteredText(cr, text, "Noto Sans", 104, kLetter.x, kLetter.y, c, LineOf(c), 4);
          cairo_save(cr);
          // Limits the second, lighter copy of the letter to the part above y + 4, which gives a
          // two-tone look. Both copies need the same font, size and position, or the light part
          // would not line up with the letter below it. The save and restore keep the clip from
          // affecting later drawing.
          cairo_rectangle(cr, kLetter.x - 80, kLetter.y + 4, 160, 80);
          cairo_clip(cr);
          CenteredText(cr, text, "Noto Sans", 104, kLetter.x, kLetter.y, Mix(c, Rgb{1, 1, 1}, 0.35), c, 0);
          cairo_restore(cr);
        };
        break;
      }
    }
    // Has to follow the switch, since the code and the atlas flag both depend on d.animated, which
    // the S and T branches set.
    d.code = MakeCode(letter, i, d.animated);
    d.inAtlas = letter != 'V' && !d.animated;
    items.push_back(std::move(d));
  }
  return items;
}

}  // namespace ld::gen
