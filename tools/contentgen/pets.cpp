// Pets (U): small animals that sit at the doll's feet. Each pet is put together from independent
// parts: a body pose (sitting, curled ball, lying, standing on four legs, or a shape of its own
// for the few that are not furry: frog, turtle, snail, goldfish bowl, ladybug, seal), ears, a
// tail, a face and markings, so most pets have an outline of their own and the colours come on top.
#include <cmath>

#include "tools/contentgen/doll.h"
#include "tools/contentgen/item.h"

namespace ld::gen {

namespace {

using Pts = std::vector<std::pair<double, double>>;

// Where every pet stands: beside the doll's right foot, on the ground line.
constexpr double kPetX = 176, kPetGround = -390, kPetRight = 232;

// The numeric values index the kPoses table in DrawPet, so both lists must keep the same order and
// length; a value added here alone would read past the end of that table.
enum class Pose { Sit, Ball, Lie, Stand, Duck, Perch, Frog, Turtle, Snail, Bowl, Bug, Seal };
// DrawEarsFront handles Floppy and Lop, DrawEarsBehind the others. Some poses also use the ears to
// tell kinds apart: Horns adds belly ridges in DrawSit, Gills reshapes the head in DrawLie, Tufts
// marks the owl in DrawBall, and Pig, Elephant and Deer change DrawStand.
enum class Ears { None, Cat, Fox, Bear, Mouse, Koala, Floppy, Bunny, Lop, Side, Pig, Deer, Lamb, Elephant, Tufts, Pony, Horns, Gills };
// Read only by DrawTail, which the sitting, lying and standing poses call; in the other poses the
// value has no effect.
enum class Tail { None, Cat, Fox, Pom, Dog, Curl, Ringed, Squirrel, Dragon, Thin, Tuft, Monkey, Stub, Fin };
// Used by DrawFace. Trunk needs DrawHead as well, which paints the trunk itself, and the perching,
// frog, bowl and bug poses draw their own faces without reading this value.
enum class Face { Cat, Dog, Bear, Bunny, Mouse, Beak, Pig, Pony, Trunk, Monkey, Koala, Dragon, Smile };
// Each pose paints the markings it knows and ignores the rest. Bib, for instance, gives a sitting
// pet a belly patch plus light cheeks, but a ball-shaped one a single chest patch.
enum class Mark { None, Belly, Tabby, Panda, Mask, Spots, Patch, Bib };

// Extras, as bits.
constexpr unsigned kWhiskers = 1, kWings = 2, kMane = 4, kHorn = 8, kTuft = 16, kSpikes = 32, kEggshell = 64,
                   kSleepy = 128, kSeed = 256, kTongue = 512, kCurls = 1024, kBow = 2048, kLocks = 4096,
                   kBranch = 8192, kBamboo = 16384;

// One row describes a whole pet; the drawing functions take it by const reference and derive their
// shades from its four colours.
struct PetSpec {
  Pose pose;
  Ears ears;
  Tail tail;
  Face face;
  Mark mark;
  // Some kinds give these colours other jobs: dark is also the beak, bill and snout, and the
  // snail's shell, while inner is the turtle's shell, the bowl's water and the thin tail.
  uint32_t fur, light, dark, inner;  // main fur, belly and muzzle, markings and paws, inside the ears
  // A bit counts only where a pose tests it: the branch and bamboo in DrawSit, the seed, spikes
  // and eggshell in DrawBall, the locks in DrawStand and DrawTail.
  unsigned extras = 0;
};

// One pet per catalogue index. Indices 0, 10, 20 and 30 are animated.
const PetSpec kPets[36] = {
    {Pose::Sit, Ears::Cat, Tail::Cat, Face::Cat, Mark::Tabby, 0xFFB877, 0xFFF0DC, 0xE58A4E, 0xFFB3C1, kWhiskers},  // kitten
    {Pose::Sit, Ears::Floppy, Tail::Dog, Face::Dog, Mark::Patch, 0xF2D3A6, 0xFFF6E8, 0xA8764E, 0xE9A88C, kTongue},  // puppy
    {Pose::Sit, Ears::Bunny, Tail::Pom, Face::Bunny, Mark::Belly, 0xFFFFFF, 0xFFF1F5, 0xE8DCE6, 0xFFB3C6, 0},  // bunny
    {Pose::Sit, Ears::Bear, Tail::Stub, Face::Bear, Mark::Belly, 0xB98063, 0xF1D3B3, 0x8A5A44, 0xF1C2A8, kBow},  // bear cub
    {Pose::Ball, Ears::None, Tail::None, Face::Beak, Mark::None, 0xFFE57A, 0xFFF4B8, 0xFFA53D, 0xFFC36B, kTuft | kWings | kEggshell},  // chick
    {Pose::Ball, Ears::Bear, Tail::None, Face::Mouse, Mark::Bib, 0xF2B872, 0xFFF8EE, 0xD99A5A, 0xFFB7B2, kSeed | kWhiskers},  // hamster
    {Pose::Sit, Ears::Bear, Tail::Stub, Face::Bear, Mark::Panda, 0xFFFFFF, 0xFFFFFF, 0x3E3A48, 0x3E3A48, kBamboo},  // panda
    {Pose::Sit, Ears::Fox, Tail::Fox, Face::Cat, Mark::Bib, 0xFF9A52, 0xFFF6EA, 0x6B4A44, 0xFFF0E0, kWhiskers},  // fox
    {Pose::Ball, Ears::None, Tail::None, Face::Beak, Mark::Bib, 0x4A5872, 0xFFFFFF, 0xFFA040, 0xFFA040, kWings},  // penguin
    {Pose::Ball, Ears::Tufts, Tail::None, Face::Beak, Mark::Belly, 0xB08A6E, 0xF3E2C8, 0x7E5A48, 0xFFC36B, kWings},  // owl
    {Pose::Frog, Ears::None, Tail::None, Face::Smile, Mark::Belly, 0x8ED87A, 0xE8F8C8, 0x5FB05A, 0xFF9FB2, 0},  // frog
    {Pose::Duck, Ears::None, Tail::None, Face::Beak, Mark::None, 0xFFE680, 0xFFF6C4, 0xFF9F3D, 0xFF9F3D, kTuft},  // duckling
    {Pose::Stand, Ears::Pony, Tail::Tuft, Face::Pony, Mark::None, 0xFFFFFF, 0xFFE9F1, 0xC6A8F2, 0xFFB3C6, kHorn | kLocks},  // unicorn
    {Pose::Sit, Ears::Horns, Tail::Dragon, Face::Dragon, Mark::Belly, 0x9EDC9A, 0xFFF1B8, 0x5FB08A, 0xFFE27A, kWings},  // baby dragon
    {Pose::Turtle, Ears::None, Tail::None, Face::Smile, Mark::None, 0xA8D88A, 0xE6F4C8, 0x6FA86A, 0xC9A36A, 0},  // turtle
    {Pose::Bowl, Ears::None, Tail::None, Face::Smile, Mark::None, 0xFF9F4A, 0xFFE0B0, 0xF07830, 0xBFE7F5, 0},  // goldfish
    {Pose::Ball, Ears::Bear, Tail::None, Face::Mouse, Mark::Bib, 0xB08A74, 0xF6E2C8, 0x7A5E52, 0xF1B8A8, kSpikes},  // hedgehog
    {Pose::Sit, Ears::Koala, Tail::None, Face::Koala, Mark::Belly, 0xB5B8C8, 0xF2F2F6, 0x6E7086, 0xF6F0F6, kBranch},  // koala
    {Pose::Sit, Ears::Mouse, Tail::Thin, Face::Mouse, Mark::Belly, 0xC9C4D4, 0xF6F2F8, 0x9E96AE, 0xFFB3C6, kWhiskers},  // mouse
    {Pose::Stand, Ears::Pig, Tail::Curl, Face::Pig, Mark::None, 0xFFC2D1, 0xFFDDE6, 0xF29AB4, 0xF29AB4, 0},  // piglet
    {Pose::Stand, Ears::Lamb, Tail::Stub, Face::Bear, Mark::None, 0xFFFBF2, 0xFFE7DA, 0x8C7A86, 0xFFC2CF, kCurls},  // lamb
    {Pose::Sit, Ears::Tufts, Tail::Squirrel, Face::Bunny, Mark::Belly, 0xD98A52, 0xFFF0DC, 0xA8643A, 0xF1B08A, 0},  // squirrel
    {Pose::Stand, Ears::Cat, Tail::Ringed, Face::Dog, Mark::Mask, 0xB4B2C0, 0xF4F2F8, 0x4A4656, 0xE9E4EE, kWhiskers},  // raccoon
    {Pose::Stand, Ears::Deer, Tail::Stub, Face::Pony, Mark::Spots, 0xD9A06E, 0xFFF0DC, 0x9A6A48, 0xF6C8B0, 0},  // fawn
    {Pose::Lie, Ears::Cat, Tail::Cat, Face::Cat, Mark::Tabby, 0xB9B6C6, 0xFFFFFF, 0x8A86A0, 0xFFB3C1, kWhiskers | kSleepy},  // kitten lying
    {Pose::Perch, Ears::None, Tail::None, Face::Beak, Mark::None, 0x6FD39A, 0xFFE27A, 0x4A9CE0, 0xFF6F6F, 0},  // parrot
    {Pose::Bug, Ears::None, Tail::None, Face::Smile, Mark::Spots, 0xFF6B6B, 0xFFFFFF, 0x3E3A48, 0xFF9FB2, 0},  // ladybug
    {Pose::Snail, Ears::None, Tail::None, Face::Smile, Mark::None, 0xFFD9A0, 0xFFF0D0, 0xC98AD8, 0xF0B6F6, 0},  // snail
    {Pose::Seal, Ears::None, Tail::None, Face::Dog, Mark::None, 0xB8C8DA, 0xF0F4FA, 0x8A9AB2, 0xFFB3C6, kWhiskers},  // seal
    {Pose::Lie, Ears::Gills, Tail::Fin, Face::Smile, Mark::None, 0xFFC0D4, 0xFFE2EC, 0xF27DA6, 0xFF8FB8, 0},  // axolotl
    {Pose::Lie, Ears::Floppy, Tail::Dog, Face::Dog, Mark::Spots, 0xFFFFFF, 0xFFFFFF, 0x4A4656, 0xFFB3C6, kTongue},  // spotted puppy
    {Pose::Stand, Ears::Elephant, Tail::Tuft, Face::Trunk, Mark::None, 0xB4C4E0, 0xDCE6F4, 0x8496BA, 0xFFC2D1, 0},  // elephant
    {Pose::Sit, Ears::Side, Tail::Monkey, Face::Monkey, Mark::Belly, 0xB07A5A, 0xF6D8BC, 0x7E5440, 0xF6D8BC, 0},  // monkey
    {Pose::Sit, Ears::Bear, Tail::Tuft, Face::Cat, Mark::Belly, 0xFFD27A, 0xFFF2D0, 0xD9863E, 0xFFE2A8, kMane | kWhiskers},  // lion cub
    {Pose::Ball, Ears::Lop, Tail::None, Face::Bunny, Mark::Bib, 0xE9D2BC, 0xFFF6EC, 0xC9A88C, 0xFFC2CF, kSleepy},  // lop bunny
    {Pose::Sit, Ears::Cat, Tail::Cat, Face::Cat, Mark::Bib, 0x4E4A5C, 0xFFFFFF, 0x3A3646, 0xFFA8BE, kWhiskers | kBow},  // black kitten
};

constexpr Rgb kEyeDark{0.14, 0.09, 0.14};
const Rgb kMouthLine{0.36, 0.2, 0.26};

// DrawUnion kept to the part's neighbourhood: its groups and masks then cover the part alone, not
// the whole of the pet's layer (most parts are small: an ear, a paw, an eye's patch).
void Part(cairo_t* cr, const std::vector<Shape>& shapes, const Paint& paint, const Shape& shadow = nullptr,
          const Shape& highlight = nullptr) {
  cairo_save(cr);
  // The path is not part of cairo's saved state, so one left over from the caller would widen the
  // measured box. The shapes are laid down here just to be measured, and cleared again before the
  // clip is built.
  cairo_new_path(cr);
  for (auto& s : shapes) s(cr);
  double x0, y0, x1, y1;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  cairo_new_path(cr);
  // Path extents leave out the line width, so the margin makes room for the outline: a lineWidth
  // of 2 gives 8 units on each side. Too small a margin would cut the outline off straight.
  const double m = paint.lineWidth * 2 + 4;
  cairo_rectangle(cr, x0 - m, y0 - m, x1 - x0 + 2 * m, y1 - y0 + 2 * m);
  // The clip intersects the one already in force, so a part drawn inside Within stays within that
  // area too.
  cairo_clip(cr);
  DrawUnion(cr, shapes, paint, shadow, highlight);
  cairo_restore(cr);
}

// The fur's paint: a shadow band on the side away from the light and a lit rim.
Paint Fur(Rgb c, double shade = 5) {
  Paint p = PaintOf(c);
  // Callers scale the shade to the part: 1 for toes, 2 or 3 for paws and ears, up to 7 for a head.
  p.formShade = shade;
  p.rim = 2;
  return p;
}

// A positive angle turns +x towards +y. Callers pass side * angle to get a mirrored pair, since
// the left one then turns the other way.
Shape RotEllipse(double cx, double cy, double rx, double ry, double angle) {
  return [=](cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // Starts a separate outline, so that several shapes can share one path without a line joining
    // the end of one to the start of the next.
    cairo_new_sub_path(cr);
    Ellipse(cr, 0, 0, rx, ry);
    // Points are transformed as they are added, so the path keeps its turned ellipse while the
    // rotation is undone for whatever is drawn next.
    cairo_restore(cr);
  };
}

// A stroke that swells and tapers, as a closed shape (tails, gills, feathers).
Shape Stroke(Pts pts, double width, double endWidth, double peak = 0.5) {
  // The lambda holds its own copy of the points, so the shape stays valid after the temporary list
  // it was built from is gone.
  return [=](cairo_t* cr) { TaperedStroke(cr, pts, width, endWidth, peak); };
}

// Paints `draw` only inside `area` (markings on a body).
void Within(cairo_t* cr, const Shape& area, const std::function<void()>& draw) {
  // The save and restore pair limits the clip to this call. `draw` runs before the function
  // returns, which is why callers can capture their locals by reference.
  cairo_save(cr);
  cairo_new_path(cr);
  area(cr);
  cairo_clip(cr);
  draw();
  cairo_restore(cr);
}

// No state is saved: the colour stays set on the context, and the path is empty afterwards because
// cairo_fill consumes it.
void Fill(cairo_t* cr, const Shape& s, Rgb c, double alpha = 1) {
  cairo_new_path(cr);
  s(cr);
  SetRgb(cr, c, alpha);
  cairo_fill(cr);
}

// A flat patch inside a body: no outline of its own, a soft inner line along its edge.
void Patch(cairo_t* cr, const Shape& s, Rgb c) {
  Paint p = PaintOf(c);
  // Without the outline the patch reads as a marking on the fur rather than a part lying on top of
  // it. Its colour should therefore be told apart by the fill alone.
  p.outline = false;
  DrawUnion(cr, {s}, p);
}

// ---- faces ------------------------------------------------------------------------------------

// A big glossy eye: the iris darker at the top, a large highlight upper left, a small one lower right.
void Eye(cairo_t* cr, double x, double y, double r, bool sleepy) {
  if (sleepy) {
    // Closed, smiling: a thick arc bowed upwards.
    InnerLine(cr, {{x - r * 0.95, y - r * 0.1}, {x, y + r * 0.5}, {x + r * 0.95, y - r * 0.1}}, kEyeDark, r * 0.42);
    // Sleepy eyes end here, with no iris and no highlights.
    return;
  }
  // Saved so that the gradient does not remain the source once the eye is done.
  cairo_save(cr);
  cairo_new_path(cr);
  Ellipse(cr, x, y, r * 0.84, r);
  // The pet's y axis points up, so the gradient starts at the top, y + r, with the dark colour and
  // reaches the lighter one at y - r.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y + r, 0, y - r);
  cairo_pattern_add_color_stop_rgb(g, 0, kEyeDark.r, kEyeDark.g, kEyeDark.b);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.36, 0.22, 0.3);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // The context keeps its own reference to the pattern, so this drops just the local one.
  cairo_pattern_destroy(g);
  cairo_set_source_rgb(cr, 1, 1, 1);
  // Offsets and radii are shares of r, so the shine keeps its place at any eye size: with r = 6.6,
  // as on a sitting pet, this highlight has a radius of about 2.4. The fill before it emptied the
  // path, so the circle starts afresh.
  Circle(cr, x - r * 0.28, y + r * 0.36, r * 0.36);
  cairo_fill(cr);
  Circle(cr, x + r * 0.3, y - r * 0.42, r * 0.15);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Rosy cheeks; on green skin a thin pink glaze turns brown, so it is laid on thicker.
void Blush(cairo_t* cr, double x, double y, double r, double alpha = 0.45) {
  // The alpha also picks the tint: the frog's 0.75 takes the paler pink, the default 0.45 the
  // stronger one.
  SetRgb(cr, Hex(alpha > 0.5 ? 0xFFB3C1 : 0xFF8FA8), alpha);
  cairo_new_path(cr);
  Ellipse(cr, x, y, r, r * 0.6);
  cairo_fill(cr);
}

// The small "w" of a cat's or a bunny's mouth under the nose.
void SmallMouth(cairo_t* cr, double x, double y, double w) {
  // (x, y) is the middle peak of the mouth and w its half width; each half sags by 0.45 w between
  // the peak and its corner.
  InnerLine(cr, {{x - w, y - 1}, {x - w * 0.5, y - w * 0.45}, {x, y}}, kMouthLine, 1.8);
  InnerLine(cr, {{x, y}, {x + w * 0.5, y - w * 0.45}, {x + w, y - 1}}, kMouthLine, 1.8);
  // The stem rises 4 units towards the nose. On a cat the mouth sits at my - 3.5, so the stem ends
  // at my + 0.5, inside the nose, whose lowest point is given as my - 1.4.
  InnerLine(cr, {{x, y + 4}, {x, y}}, kMouthLine, 1.6);
}

void Whiskers(cairo_t* cr, double x, double y, double spread, Rgb c) {
  for (int side : {-1, 1})
    for (int k = 0; k < 2; ++k) {
      // k = 0 starts 3 units above y and rises by 2 towards its tip; k = 1 starts 3 below and
      // falls by 3, so the pair fans out.
      const double y0 = y + 3 - k * 6;
      InnerLine(cr, {{x + side * spread, y0}, {x + side * (spread + 10), y0 + 1 - k * 2}, {x + side * (spread + 20), y0 + 2 - k * 5}},
                c, 1.4);
    }
}

void Nose(cairo_t* cr, double x, double y, double w, double h, Rgb c) {
  // Broad edge at the top and point at the bottom. The nullptr stands in the shadow's place, so
  // that the lambda after it is taken as the highlight.
  Part(cr, {[=](cairo_t* k) { SmoothClosed(k, {{x - w, y + h * 0.5}, {x + w, y + h * 0.5}, {x, y - h * 0.6}}); }}, PaintOf(c),
            nullptr, [=](cairo_t* k) { Ellipse(k, x - w * 0.35, y + h * 0.2, w * 0.3, h * 0.22); });
}

// The face at (x, y) (the point between the eyes), `r` the eyes' size.
void DrawFace(cairo_t* cr, const PetSpec& s, double x, double y, double r, double spread) {
  // The layers go from back to front: muzzle, markings round the eyes, eyes and cheeks, nose and
  // mouth, then whiskers. `spread` is the distance from the middle to one eye, and most offsets
  // below are multiples of it or of r.
  const bool sleepy = s.extras & kSleepy;
  const Rgb light = Hex(s.light), dark = Hex(s.dark);
  // Muzzles first, under the eyes.
  switch (s.face) {
    case Face::Dog: case Face::Bear: case Face::Monkey:
      if (s.face == Face::Monkey) {
        // The monkey's light area is two ellipses round the eyes and one for the muzzle, passed as
        // one list so that they are drawn as a single part.
        Part(cr, {EllipseShape(x - spread * 0.55, y + 2, spread * 0.75, r * 1.7), EllipseShape(x + spread * 0.55, y + 2, spread * 0.75, r * 1.7),
                       EllipseShape(x, y - r * 1.7, spread * 1.05, r * 1.5)},
                  PaintOf(light));
      } else {
        Part(cr, {EllipseShape(x, y - r * 1.55, spread * 0.72, r * 1.15)}, PaintOf(light));
      }
      break;
    // Drawn as a patch, without an outline. The nostrils further down are derived from this same
    // colour mix, so the two expressions should change together.
    case Face::Pony: Patch(cr, EllipseShape(x, y - r * 2.1, spread * 1.05, r * 1.3), Mix(light, Hex(s.inner), 0.25)); break;
    // The snout belongs to the second switch, where it is drawn after the eyes.
    case Face::Pig: break;
    default: break;
  }
  // The tall ellipses tilt by side * 0.5 radians, which leans their tops towards the middle and
  // their lower ends outwards. They are filled before the eyes, which must stay on top.
  if (s.mark == Mark::Panda)
    for (int side : {-1, 1}) Fill(cr, RotEllipse(x + side * spread, y - 1, r * 1.25, r * 1.6, side * 0.5), dark);
  // Marks one eye, the one on the +x side, in a shade between the fur and the dark colour.
  if (s.mark == Mark::Patch) Fill(cr, RotEllipse(x + spread, y + 1, r * 1.35, r * 1.55, 0.3), Mix(Hex(s.fur), dark, 0.55));
  if (s.mark == Mark::Mask)
    Fill(cr, [=](cairo_t* k) {
      // The outline goes over the top from one side to the other, dipping between the eyes, and
      // returns below them. It reaches 1.9 spreads to either side, so it surrounds both eyes.
      SmoothClosed(k, {{x - spread * 1.9, y + r * 0.6}, {x - spread, y + r * 1.5}, {x, y + r * 0.2}, {x + spread, y + r * 1.5}, {x + spread * 1.9, y + r * 0.6},
                       {x + spread * 1.2, y - r * 1.2}, {x, y - r * 0.6}, {x - spread * 1.2, y - r * 1.2}});
    }, dark);
  for (int side : {-1, 1}) Eye(cr, x + side * spread, y, r, sleepy);
  // The cheeks follow the eyes: with r = 6.6 and spread = 17.6 they sit about 26 units from the
  // middle and 8.6 below the eye line.
  for (int side : {-1, 1}) Blush(cr, x + side * (spread + r * 1.3), y - r * 1.3, r * 0.9);
  const double my = y - r * 1.2;  // where nose and mouth sit
  switch (s.face) {
    case Face::Cat:
      Nose(cr, x, my + 1, 4.5, 4, Hex(0xF48FA8));
      SmallMouth(cr, x, my - 3.5, 6);
      break;
    // Both share the small nose and mouth; the teeth are added for the bunny alone.
    case Face::Bunny: case Face::Mouse:
      Nose(cr, x, my + 1, 3.8, 3.4, Hex(0xF48FA8));
      SmallMouth(cr, x, my - 3, 5);
      if (s.face == Face::Bunny)
      {
        Paint teeth = PaintOf(Hex(0xFFFFFF));
        // The teeth are a box of 7 by 6 units, so they take the thinner inner line width as their
        // outline.
        teeth.lineWidth = kInnerLine;
        Part(cr, {RoundRectShape(x - 3.5, my - 10, x + 3.5, my - 4, 1.5)}, teeth);
        InnerLine(cr, {{x, my - 4.5}, {x, my - 9.5}}, InnerLineOf(Hex(0xE8DCE6)), 1);
      }
      break;
    case Face::Dog: case Face::Bear: case Face::Koala: {
      // The koala's nose is larger and taller than the 7 by 5.5 of dogs and bears, and is set one
      // unit lower.
      const double nw = s.face == Face::Koala ? 9 : 7, nh = s.face == Face::Koala ? 9 : 5.5;
      const double ny = s.face == Face::Koala ? my - 2 : my - 1;
      // Drawn before the mouth and nose so that the mouth line, at ny - 7, crosses the tongue's
      // top, which reaches up to ny - 5.5.
      if (s.extras & kTongue)
        Part(cr, {EllipseShape(x, ny - 11, 4.5, 5.5)}, PaintOf(Hex(0xFF8FA8)));
      InnerLine(cr, {{x, ny - 3}, {x, ny - 7}}, kMouthLine, 1.8);
      SmallMouth(cr, x, ny - 7, 6);
      Part(cr, {EllipseShape(x, ny, nw, nh)}, PaintOf(Hex(0x3E2E3A)), nullptr, [=](cairo_t* k) { Ellipse(k, x - nw * 0.3, ny + nh * 0.35, nw * 0.35, nh * 0.28); });
      break;
    }
    case Face::Monkey:
      for (int side : {-1, 1}) Fill(cr, CircleShape(x + side * 3, my - 1, 1.6), kMouthLine);
      InnerLine(cr, {{x - 9, my - 7}, {x, my - 12}, {x + 9, my - 7}}, kMouthLine, 2);
      break;
    case Face::Beak: {
      // The beak takes the pet's dark colour, so for beaked pets that field in kPets is the beak's
      // colour and not just that of the markings.
      const Rgb b = Hex(s.dark);
      Part(cr, {[=](cairo_t* k) { SmoothClosed(k, {{x - 7, my + 3}, {x + 7, my + 3}, {x, my - 9}}); }}, PaintOf(b));
      InnerLine(cr, {{x - 5, my}, {x + 5, my}}, InnerLineOf(b), 1.2);
      break;
    }
    case Face::Pig:
      Part(cr, {EllipseShape(x, my - 2, 11, 8)}, PaintOf(Hex(s.dark)));
      for (int side : {-1, 1}) Fill(cr, EllipseShape(x + side * 4, my - 2, 2, 3), LineOf(Hex(s.dark)));
      InnerLine(cr, {{x - 6, my - 14}, {x, my - 17}, {x + 6, my - 14}}, kMouthLine, 1.8);
      break;
    case Face::Pony:
      // Takes the muzzle's mix from the first switch and turns it into a line colour, so the
      // nostrils match the patch beneath them.
      for (int side : {-1, 1}) Fill(cr, EllipseShape(x + side * 5, my - 5, 1.6, 1.2), InnerLineOf(Mix(light, Hex(s.inner), 0.25)));
      InnerLine(cr, {{x - 5, my - 11}, {x, my - 13}, {x + 5, my - 11}}, kMouthLine, 1.7);
      break;
    case Face::Trunk: break;  // the trunk is drawn with the head
    case Face::Dragon:
      for (int side : {-1, 1}) Fill(cr, EllipseShape(x + side * 4, my + 1, 1.8, 1.4), kMouthLine);
      InnerLine(cr, {{x - 10, my - 6}, {x, my - 11}, {x + 10, my - 6}}, kMouthLine, 2);
      break;
    case Face::Smile:
      InnerLine(cr, {{x - 9, my - 2}, {x, my - 8}, {x + 9, my - 2}}, kMouthLine, 2);
      break;
  }
  // Whiskers start beyond the cheeks and run 20 units out. On a sitting kitten that is from about
  // 28 to 48 units, so the tips stand out past the head's half width of 44.
  if (s.extras & kWhiskers) Whiskers(cr, x, my - 3, spread + r * 1.6, Mix(LineOf(Hex(s.fur)), Hex(s.fur), 0.2));
}

// ---- ears -------------------------------------------------------------------------------------

struct Head {
  // Centre and half sizes, with y measured upwards from the pet's ground line. Ears, head markings
  // and face are placed as multiples of rx and ry, so resizing a head carries them along.
  double x, y, rx, ry;
};

// Ears drawn behind the head, with their inner colour.
void DrawEarsBehind(cairo_t* cr, const PetSpec& s, const Head& h, int frame) {
  const Rgb fur = Hex(s.fur), inner = Hex(s.inner), dark = Hex(s.dark);
  // One frame of the cycle moves an ear, and just on the +x side: the pointed ears and the bunny's
  // use this value, the other kinds ignore it.
  const double twitch = frame == 1 ? 0.12 : 0;
  for (int side : {-1, 1}) {
    const double x = h.x, y = h.y, rx = h.rx, ry = h.ry;
    // u counts head half widths outwards from the middle and v half heights upwards, so one list
    // of numbers serves both ears. For the sitting head {0, 104, 44, 38}, at(0.78, 1.4) gives
    // (34.3, 157.2) on the right and (-34.3, 157.2) on the left.
    auto at = [&](double u, double v) { return std::pair<double, double>{x + side * rx * u, y + ry * v}; };
    std::vector<Shape> outer, in;
    Rgb earFur = fur;
    switch (s.ears) {
      case Ears::Cat: case Ears::Fox: case Ears::Pony: {
        const double tall = s.ears == Ears::Fox ? 1.62 : s.ears == Ears::Pony ? 1.42 : 1.4;
        const double out = s.ears == Ears::Pony ? 0.6 : 0.78;
        // Shifts just the tip, so the ear bends instead of sliding: 0.12 of a 44 unit half width
        // is about 5 units outwards.
        const double lean = side > 0 ? twitch : 0;
        auto tip = at(out + lean, tall);
        // The lower points lie down at the head's own height, so that the head, painted later,
        // hides where the ear joins it.
        outer.push_back(SmoothShape({at(0.14, 0.8), at(out - 0.2, tall - 0.2), tip, at(out + 0.16, tall - 0.26), at(0.96, 0.4), at(0.5, 0.3)}));
        in.push_back(SmoothShape({at(0.3, 0.78), at(out - 0.08, tall - 0.3), at(out + 0.04, tall - 0.34), at(0.82, 0.5)}));
        if (s.ears == Ears::Fox) earFur = fur;
        break;
      }
      case Ears::Bear: {
        auto c = at(0.74, 0.8);
        // On a 44 unit head this is about 14 for the panda and 12 for the others. The panda's ear
        // is also wholly dark, with no inner colour.
        const double r = rx * (s.mark == Mark::Panda ? 0.32 : 0.28);
        outer.push_back(CircleShape(c.first, c.second, r));
        if (s.mark != Mark::Panda) in.push_back(CircleShape(c.first - side * 1.5, c.second - 1.5, r * 0.55));
        if (s.mark == Mark::Panda) earFur = dark;
        break;
      }
      case Ears::Mouse: {
        auto c = at(0.82, 0.78);
        outer.push_back(CircleShape(c.first, c.second, rx * 0.5));
        in.push_back(CircleShape(c.first - side * 2, c.second - 2, rx * 0.32));
        break;
      }
      case Ears::Koala: {
        auto c = at(0.92, 0.62);
        // Flower gives the ragged edge and the circle after it covers the middle; both go into the
        // same list and are painted as one part.
        outer.push_back([=](cairo_t* k) { Flower(k, c.first, c.second, rx * 0.5, 9); });
        outer.push_back(CircleShape(c.first, c.second, rx * 0.42));
        in.push_back(CircleShape(c.first - side * 2, c.second - 2, rx * 0.26));
        break;
      }
      case Ears::Bunny: {
        // Measured outwards from upright: 0.2 radians at rest, 0.32 for the twitching right ear.
        // It is negated below because a positive rotation would lean the right ear inwards.
        const double a = side * (0.2 + (side > 0 ? twitch : 0));
        auto c = at(0.42, 1.62);
        // Before tilting, the ear runs from 0.84 to 2.4 head half heights above the centre, so its
        // foot is tucked under the top of the head.
        outer.push_back(RotEllipse(c.first, c.second, rx * 0.2, ry * 0.78, -a));
        in.push_back(RotEllipse(c.first + side * 1, c.second - 2, rx * 0.1, ry * 0.56, -a));
        break;
      }
      case Ears::Side: {
        auto c = at(1.02, 0.05);
        outer.push_back(CircleShape(c.first, c.second, rx * 0.3));
        in.push_back(CircleShape(c.first + side * 1.5, c.second, rx * 0.17));
        break;
      }
      case Ears::Pig: {
        outer.push_back(SmoothShape({at(0.28, 0.82), at(0.62, 1.26), at(0.92, 1.1), at(0.9, 0.5)}));
        in.push_back(SmoothShape({at(0.42, 0.86), at(0.64, 1.12), at(0.8, 1.0), at(0.8, 0.66)}));
        break;
      }
      case Ears::Deer: {
        auto c = at(1.12, 0.62);
        // side * 0.45 lifts the outer end of both ears; the lamb's ears below use the opposite
        // sign and droop.
        outer.push_back(RotEllipse(c.first, c.second, rx * 0.46, ry * 0.22, side * 0.45));
        in.push_back(RotEllipse(c.first + side * 2, c.second, rx * 0.3, ry * 0.11, side * 0.45));
        break;
      }
      case Ears::Lamb: {
        auto c = at(1.08, 0.3);
        outer.push_back(RotEllipse(c.first, c.second, rx * 0.4, ry * 0.17, -side * 0.35));
        in.push_back(RotEllipse(c.first + side * 2, c.second, rx * 0.26, ry * 0.08, -side * 0.35));
        break;
      }
      case Ears::Elephant: {
        outer.push_back(SmoothShape({at(0.6, 0.86), at(1.3, 0.95), at(1.7, 0.55), at(1.62, -0.32), at(1.2, -0.72), at(0.78, -0.4)}));
        in.push_back(SmoothShape({at(0.9, 0.68), at(1.32, 0.72), at(1.5, 0.4), at(1.44, -0.2), at(1.16, -0.46), at(0.9, -0.2)}));
        break;
      }
      case Ears::Tufts: {
        outer.push_back(SmoothShape({at(0.3, 0.82), at(0.72, 1.42), at(0.66, 1.1), at(0.92, 0.5)}));
        break;
      }
      case Ears::Horns: {
        // Two little horns and a soft fin on each side.
        Part(cr, {SmoothShape({at(0.26, 0.84), at(0.38, 1.3), at(0.5, 1.46), at(0.52, 1.2), at(0.52, 0.8)})}, Fur(Hex(0xFFF0C0), 3));
        // The horns were painted at once because they have a colour of their own. The fin goes
        // through `outer` and is painted after the switch in the dark colour set here.
        outer.push_back(SmoothShape({at(0.8, 0.5), at(1.22, 0.9), at(1.14, 0.6), at(1.3, 0.42), at(1.1, 0.3), at(0.9, 0.2)}));
        earFur = dark;
        break;
      }
      case Ears::Gills: {
        for (int k = 0; k < 3; ++k) {
          // The three gills start at 0.55, 0.05 and -0.45 half heights and point at 0.6, 0.05 and
          // -0.5 radians, a fan from upwards to downwards. Odd frames turn them all by a further
          // 0.08.
          const double v = 0.55 - k * 0.5, a = (0.6 - k * 0.55) + (frame % 2) * 0.08;
          auto b = at(0.78, v);
          const double len = rx * 0.62;
          outer.push_back(Stroke({b, {b.first + side * len * std::cos(a), b.second + len * std::sin(a)}}, 11, 5, 0.6));
        }
        earFur = dark;
        break;
      }
      default: break;
    }
    // Ears::None and the two hanging kinds add no shape here. Going on would hand Part an empty
    // list to measure.
    if (outer.empty()) continue;
    Part(cr, outer, Fur(earFur, 3));
    for (auto& i : in) Fill(cr, i, inner);
  }
}

// Floppy and lop ears hang in front of the head's sides.
void DrawEarsFront(cairo_t* cr, const PetSpec& s, const Head& h, int frame) {
  if (s.ears != Ears::Floppy && s.ears != Ears::Lop) return;
  // A white puppy takes the larger factor, 0.85 instead of 0.6, so that its ears stand out from
  // the head. The test is on the exact fur value, so an off-white coat gets the ordinary mix.
  const Rgb c = s.ears == Ears::Floppy ? Mix(Hex(s.fur), Hex(s.dark), s.fur == 0xFFFFFF ? 0.85 : 0.6) : Mix(Hex(s.fur), Hex(s.dark), 0.35);
  for (int side : {-1, 1}) {
    // Both ears swing the same way. The outward direction is already multiplied by side, so
    // multiplying here again cancels it: with rx = 40 each floppy ear's outer edge moves 2.4 units
    // towards +x on odd frames.
    const double swing = frame % 2 ? 0.06 * side : 0;
    if (s.ears == Ears::Floppy) {
      auto at = [&](double u, double v) { return std::pair<double, double>{h.x + side * h.rx * u, h.y + h.ry * v}; };
      Part(cr, {SmoothShape({at(0.5, 0.86), at(1.02, 0.66), at(1.14 + swing, -0.1), at(1.02 + swing, -0.62), at(0.8, -0.5), at(0.74, 0.1), at(0.58, 0.58)})},
                Fur(c, 3));
    } else {
      Part(cr, {RotEllipse(h.x + side * h.rx * 0.92, h.y - h.ry * 0.2, h.rx * 0.24, h.ry * 0.86, side * (0.22 + swing))}, Fur(c, 3));
    }
  }
}

// ---- tails ------------------------------------------------------------------------------------

// Draws the tail with its root at (x, y), growing towards `dir` (+1 right, -1 left), swung by `wag`
// radians around the root.
void DrawTail(cairo_t* cr, const PetSpec& s, double x, double y, int dir, double wag) {
  if (s.tail == Tail::None) return;
  const Rgb fur = Hex(s.fur), light = Hex(s.light), dark = Hex(s.dark);
  // Undone at the end of the function, so every case has to leave the switch with break; a return
  // would leave the tail's transform on the context for the rest of the pet.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // The shapes below are written as growing towards +x from the origin; a dir of -1 mirrors them.
  cairo_scale(cr, dir, 1);
  // The mirror reverses the sense of a rotation, so multiplying by dir makes the tail turn by
  // `wag` in the caller's coordinates for either direction.
  cairo_rotate(cr, wag * dir);
  switch (s.tail) {
    case Tail::Cat: {
      const Shape t = Stroke({{-4, 0}, {22, 2}, {40, 20}, {40, 46}, {30, 62}}, 14, 8, 0.35);
      Part(cr, {t}, Fur(fur, 3));
      // The stripes follow the bend of the tail, with centres at (26, 12), (32, 28) and (38, 44),
      // and are cut off at its edge.
      if (s.mark == Mark::Tabby)
        Within(cr, t, [&] {
          for (int k = 0; k < 3; ++k) Fill(cr, RotEllipse(26 + k * 6, 12 + k * 16, 10, 3, 0.6 + k * 0.4), dark);
        });
      break;
    }
    case Tail::Fox: case Tail::Ringed: {
      // Both bushy tails share the code: the fox's is longer and gets a light tip, the other gets
      // three dark bands across it.
      const bool fox = s.tail == Tail::Fox;
      const Shape t = fox ? SmoothShape({{-6, -4}, {30, -10}, {62, 6}, {74, 40}, {62, 70}, {44, 62}, {38, 30}, {12, 14}})
                          : SmoothShape({{-6, -2}, {30, -8}, {54, 10}, {62, 42}, {54, 64}, {40, 56}, {34, 28}, {10, 12}});
      Part(cr, {t}, Fur(fur, 4));
      Within(cr, t, [&] {
        if (fox) Fill(cr, CircleShape(64, 62, 20), light);
        else
          for (int k = 0; k < 3; ++k) Fill(cr, RotEllipse(30 + k * 9, 4 + k * 20, 24, 6, 0.5 + k * 0.35), dark);
      });
      break;
    }
    case Tail::Pom:
      // On a white pet the tail stays pure white; others take the light colour so that it shows
      // against the fur.
      Part(cr, {[](cairo_t* k) { Flower(k, 4, 4, 15, 7); }, CircleShape(4, 4, 12)}, Fur(s.fur == 0xFFFFFF ? Hex(0xFFFFFF) : light, 3));
      break;
    case Tail::Dog: Part(cr, {Stroke({{-2, 0}, {14, 10}, {22, 28}, {20, 40}}, 13, 6, 0.35)}, Fur(fur, 3)); break;
    case Tail::Curl: Part(cr, {Stroke({{0, 0}, {12, 4}, {16, 14}, {8, 18}, {6, 10}, {14, 6}, {22, 12}}, 6, 4)}, Fur(fur, 2)); break;
    case Tail::Squirrel: {
      // The tip is 150 units above the root. DrawSit puts the root at y = 14, so the tail stands
      // higher than the head, whose top is at 142.
      const Shape t = Stroke({{-6, 0}, {30, 6}, {54, 40}, {46, 92}, {54, 136}, {82, 150}}, 50, 16, 0.5);
      Part(cr, {t}, Fur(fur, 5));
      Within(cr, t, [&] { InnerLine(cr, {{30, 20}, {42, 60}, {36, 100}, {50, 130}}, InnerLineOf(fur), 2); });
      break;
    }
    case Tail::Dragon: {
      std::vector<Shape> t{Stroke({{-4, 0}, {30, -6}, {58, 6}, {70, 30}}, 20, 5, 0.2)};
      // The blade at the end starts at y = 26, slightly below the stroke's last point at 30, so
      // the two overlap and join without a gap.
      t.push_back(SmoothShape({{70, 26}, {62, 42}, {72, 56}, {84, 42}}));
      Part(cr, t, Fur(fur, 3));
      break;
    }
    case Tail::Thin: Part(cr, {Stroke({{-2, 0}, {30, -2}, {58, 12}, {62, 36}, {46, 44}}, 5.5, 2.5, 0.3)}, Fur(Hex(s.inner), 2)); break;
    case Tail::Tuft: {
      Part(cr, {Stroke({{-2, 0}, {24, 0}, {42, 14}, {48, 34}}, 7, 4, 0.3)}, Fur(fur, 2));
      // With kLocks the tuft repeats the first lock colour of the mane in DrawStand; if that
      // changes, this value must follow by hand.
      const Rgb tuft = s.extras & kLocks ? Hex(0xC6A8F2) : dark;
      Part(cr, {RotEllipse(50, 42, 7, 11, -0.3)}, Fur(tuft, 2));
      break;
    }
    case Tail::Monkey: Part(cr, {Stroke({{-2, 0}, {34, 0}, {58, 24}, {56, 58}, {36, 68}, {26, 52}, {38, 42}}, 9, 5, 0.3)}, Fur(fur, 3)); break;
    // Standing pets get a light stub, sitting ones a stub in the fur's colour.
    case Tail::Stub: Part(cr, {EllipseShape(6, 4, 11, 9)}, Fur(s.pose == Pose::Stand ? light : fur, 3)); break;
    case Tail::Fin: {
      // A flat tail that curls up, a fin along its top.
      const Shape t = SmoothShape({{-4, -8}, {22, -8}, {42, 4}, {50, 26}, {44, 40}, {34, 30}, {20, 14}, {-4, 14}});
      Part(cr, {t}, Fur(fur, 3));
      // Half transparent, so the tail's shading shows through the fin.
      Within(cr, t, [&] { Fill(cr, SmoothShape({{6, 12}, {26, 16}, {40, 30}, {46, 44}, {30, 28}}), Hex(s.dark), 0.5); });
      break;
    }
    default: break;
  }
  cairo_restore(cr);
}

// ---- the parts every furry pose shares ---------------------------------------------------------

Shape HeadShape(const PetSpec& s, const Head& h) {
  // DrawHead uses the returned shape twice, to paint the head and to clip its markings, so both
  // follow the same edge.
  if (s.ears == Ears::Cat || s.ears == Ears::Fox) {
    // Cat-like heads are wider, with a tuft at each cheek.
    return SmoothShape({{h.x - h.rx, h.y + h.ry * 0.1}, {h.x - h.rx * 0.8, h.y + h.ry * 0.72}, {h.x, h.y + h.ry}, {h.x + h.rx * 0.8, h.y + h.ry * 0.72},
                        {h.x + h.rx, h.y + h.ry * 0.1}, {h.x + h.rx * 1.08, h.y - h.ry * 0.42}, {h.x + h.rx * 0.7, h.y - h.ry * 0.72}, {h.x, h.y - h.ry * 0.94},
                        {h.x - h.rx * 0.7, h.y - h.ry * 0.72}, {h.x - h.rx * 1.08, h.y - h.ry * 0.42}});
  }
  return EllipseShape(h.x, h.y, h.rx, h.ry);
}

// Head, ears, markings and face; `look` moves the face towards the viewer's side a little.
void DrawHead(cairo_t* cr, const PetSpec& s, const Head& h, int frame, double look = 0) {
  const Rgb fur = Hex(s.fur), light = Hex(s.light), dark = Hex(s.dark);
  // Painted first of all, so that ears, head and face lie in front of it.
  if (s.extras & kMane) {
    std::vector<Shape> mane;
    for (int k = 0; k < 12; ++k) {
      const double a = k * 2 * M_PI / 12;
      // Twelve circles, 30 degrees apart, ring the head. On a 44 unit head their centres are at
      // most about 25 units apart and their radius is about 15, so neighbours overlap and leave a
      // wavy edge. The ellipse added after the loop fills the middle.
      mane.push_back(CircleShape(h.x + h.rx * 1.08 * std::cos(a), h.y + h.ry * 1.1 * std::sin(a), h.rx * 0.34));
    }
    mane.push_back(EllipseShape(h.x, h.y, h.rx * 1.1, h.ry * 1.12));
    Part(cr, mane, Fur(dark, 4));
  }
  // Has to come before the head, which covers the roots of the ears.
  DrawEarsBehind(cr, s, h, frame);
  const Shape head = HeadShape(s, h);
  Part(cr, {head}, Fur(fur, 7));
  Within(cr, head, [&] {
    if (s.mark == Mark::Tabby)
      for (int k = -1; k <= 1; ++k)
        Fill(cr, Stroke({{h.x + k * 9.0, h.y + h.ry * 0.98}, {h.x + k * 8.0, h.y + h.ry * 0.7}}, 5, 1.5, 0.2), dark);
    if (s.mark == Mark::Bib && s.pose != Pose::Ball) {
      // The centres are 0.42 of the head's half width from the middle and the patches 0.5 wide, so
      // they meet under the nose; the clip trims them at the jaw.
      for (int side : {-1, 1}) Fill(cr, EllipseShape(h.x + side * h.rx * 0.42, h.y - h.ry * 0.56, h.rx * 0.5, h.ry * 0.42), light);
    }
    if (s.extras & kCurls)
      for (int k = -2; k <= 2; ++k) Patch(cr, CircleShape(h.x + k * h.rx * 0.24, h.y + h.ry * 0.92 - std::abs(k) * 3, h.rx * 0.22), light);
  });
  // The second row of curls rises above the top of the head, so it is drawn outside the clip that
  // holds the first row.
  if (s.extras & kCurls) {
    std::vector<Shape> tuft;
    // The outer curls are lowered by 4 units per step from the middle, 8 at either end, to follow
    // the round of the head.
    for (int k = -2; k <= 2; ++k) tuft.push_back(CircleShape(h.x + k * h.rx * 0.22, h.y + h.ry * 0.96 - std::abs(k) * 4, h.rx * 0.2));
    Part(cr, tuft, Fur(Hex(0xFFFFFF), 3));
  }
  DrawEarsFront(cr, s, h, frame);
  // The face scales with the head: a half width of 44 gives eyes of 6.6, each 17.6 from the
  // middle.
  const double r = h.rx * 0.15, spread = h.rx * 0.4;
  // The trunk goes on before DrawFace, so the eyes and cheeks lie over its upper end.
  if (s.face == Face::Trunk) {
    const Rgb skin = fur;
    Part(cr, {Stroke({{h.x + look, h.y - h.ry * 0.3}, {h.x + look + 2, h.y - h.ry * 0.85}, {h.x + look + 10, h.y - h.ry * 1.2}, {h.x + look + 20, h.y - h.ry * 1.12}}, 16, 9, 0.2)},
              Fur(skin, 3));
    InnerLine(cr, {{h.x + look - 5, h.y - h.ry * 0.8}, {h.x + look + 5, h.y - h.ry * 0.82}}, InnerLineOf(skin), 1.3);
    InnerLine(cr, {{h.x + look - 3, h.y - h.ry * 1.0}, {h.x + look + 8, h.y - h.ry * 1.02}}, InnerLineOf(skin), 1.3);
  }
  DrawFace(cr, s, h.x + look, h.y - h.ry * 0.05, r, spread);
  if (s.extras & kHorn) {
    // The horn's foot is at 0.78 of the half height, inside the head, and since it is drawn after
    // the face it stands in front of the brow.
    const double bx = h.x + look, by = h.y + h.ry * 0.78;
    const Shape horn = SmoothShape({{bx - 7, by}, {bx - 2, by + 26}, {bx + 1, by + 40}, {bx + 3, by + 26}, {bx + 7, by}});
    Part(cr, {horn}, Fur(Hex(0xFFE27A), 3));
    // The grooves climb 10 units at a time and get shorter with the horn's taper, from 10 units
    // wide at the bottom to 4.6 at the top.
    for (int k = 0; k < 3; ++k) InnerLine(cr, {{bx - 5 + k * 1.5, by + 5 + k * 10}, {bx + 5 - k * 1.2, by + 10 + k * 10}}, InnerLineOf(Hex(0xFFE27A)), 1.2);
  }
  if (s.extras & kBow) {
    const double bx = h.x - h.rx * 0.62, by = h.y + h.ry * 0.72;
    // Pink is chosen by comparing with the black kitten's fur value. Changing that colour in kPets
    // would turn its bow blue unless this constant changes too.
    const Rgb bow = Hex(s.fur == 0x4E4A5C ? 0xFF8FB8 : 0x8FC8F5);
    // Both loops are laid in one path by a single shape, and the knot is a second shape in the
    // same part.
    Part(cr, {[=](cairo_t* k) { SmoothClosed(k, {{bx, by}, {bx - 14, by + 10}, {bx - 14, by - 10}}); SmoothClosed(k, {{bx, by}, {bx + 14, by + 10}, {bx + 14, by - 10}}); },
                   CircleShape(bx, by, 4.5)},
              Fur(bow, 2));
  }
}

// ---- poses ------------------------------------------------------------------------------------

void PawPair(cairo_t* cr, Rgb c, double x0, double x1, double y, double rx, double ry) {
  for (double x : {x0, x1}) {
    Part(cr, {EllipseShape(x, y, rx, ry)}, Fur(c, 2));
    // k takes the values -1 and 1, giving two toe lines near the lower edge of each paw.
    for (int k = -1; k <= 1; k += 2) InnerLine(cr, {{x + k * rx * 0.3, y - ry * 0.9}, {x + k * rx * 0.3, y - ry * 0.2}}, InnerLineOf(c), 1.2);
  }
}

// Paints from back to front: wings, branch and tail, then the body with its markings, the front
// legs, whatever the pet holds, the paws and the head. Moving a step changes what covers what.
void DrawSit(cairo_t* cr, const PetSpec& s, double t, int frame) {
  const Rgb fur = Hex(s.fur), light = Hex(s.light), dark = Hex(s.dark);
  const bool panda = s.mark == Mark::Panda;
  // A still pet has t = 0 and a factor of exactly 1. At the top of the breath, t = 0.25, the
  // body's half height grows from 36 to about 37.1.
  const double breathe = 1 + 0.03 * std::sin(t * 2 * M_PI);
  if (s.extras & kWings) {
    for (int side : {-1, 1}) {
      auto w = [=](double u, double v) { return std::pair<double, double>{side * u, v}; };
      const Rgb wc = dark;
      Part(cr, {SmoothShape({w(20, 62), w(56, 96), w(74, 104), w(70, 80), w(74, 58), w(58, 54), w(52, 36), w(30, 40)})}, Fur(wc, 3));
    }
  }
  if (s.extras & kBranch) {
    // A eucalyptus branch behind it, leaves at the top end.
    const Rgb bark = Hex(0xA08068), leaf = Hex(0x9ED8B0);
    Part(cr, {Stroke({{60, 4}, {0, 70}, {-60, 132}, {-84, 160}}, 14, 9)}, Fur(bark, 3));
    for (int k = 0; k < 3; ++k)
      Part(cr, {RotEllipse(-66 - k * 12.0, 160 - k * 16.0, 16, 7, -0.9 + k * 0.7)}, Fur(leaf, 2));
  }
  // The tail curls out towards the doll, so the pet keeps clear of the buttons at the screen's edge.
  DrawTail(cr, s, -30, 14, -1, std::sin(t * 2 * M_PI) * 0.3);
  const Shape body = EllipseShape(0, 36, 38, 36 * breathe);
  const Rgb limbs = panda ? dark : fur;
  // Body and haunches are one part, so the haunches show as bulges of a single outline. The shadow
  // ellipse at y = 76 darkens the chest just under the head.
  Part(cr, {body, EllipseShape(-30, 18, 17, 17), EllipseShape(30, 18, 17, 17)}, Fur(fur), [](cairo_t* k) { Ellipse(k, 0, 76, 40, 16); });
  if (panda) {
    for (int side : {-1, 1}) Within(cr, EllipseShape(side * 30, 18, 17, 17), [&] { Fill(cr, EllipseShape(side * 30, 18, 20, 20), dark); });
    Fill(cr, EllipseShape(0, 60, 40, 12), dark);
  }
  // All three markings give the same light belly here; what tells them apart is drawn on the head
  // and face.
  if (s.mark == Mark::Belly || s.mark == Mark::Bib || s.mark == Mark::Patch)
    Within(cr, body, [&] {
      Patch(cr, EllipseShape(0, 28, 22, 26), light);
      if (s.ears == Ears::Horns)
        for (int k = 0; k < 3; ++k) InnerLine(cr, {{-16, 14 + k * 12.0}, {0, 11 + k * 12.0}, {16, 14 + k * 12.0}}, InnerLineOf(light), 1.4);
    });
  if (s.mark == Mark::Tabby)
    Within(cr, body, [&] { for (int side : {-1, 1}) for (int k = 0; k < 2; ++k) Fill(cr, RotEllipse(side * 36, 30 + k * 14, 12, 3.5, side * 0.3), dark); });
  // Front legs down the chest, paws on the ground.
  Paint leg = Fur(limbs, 3);
  // The legs lie on the chest, so they get the softer inner line colour and a width of 2 in place
  // of a body part's outline.
  leg.line = InnerLineOf(limbs);
  leg.lineWidth = 2;
  // The legs stop at y = 10, where the paws, reaching up to 14.5 and drawn afterwards, hide their
  // ends.
  for (int side : {-1, 1}) Part(cr, {Stroke({{side * 14.0, 50}, {side * 14.5, 26}, {side * 13.0, 10}}, 15, 13, 0.5)}, leg);
  if (s.extras & kBamboo) {
    // A bamboo stalk held up beside the head, with its joints and two leaves.
    const Rgb cane = Hex(0x9ED87A), leaf = Hex(0x7CC86A);
    Part(cr, {RotEllipse(-66, 152, 18, 6, -0.5), RotEllipse(-70, 132, 16, 5.5, 0.3)}, Fur(leaf, 2));
    // The head's edge is at x = -44 and the cane covers -52 to -40, so the head, painted last,
    // overlaps it slightly and the cane seems to be held close behind.
    Part(cr, {RoundRectShape(-52, 4, -40, 158, 5)}, Fur(cane, 3));
    for (double y : {46.0, 90.0, 130.0}) InnerLine(cr, {{-51, y}, {-41, y + 1}}, InnerLineOf(cane), 1.8);
  }
  PawPair(cr, limbs, -13, 13, 7, 11, 7.5);
  // The head reaches down to y = 66 and the body up to 72, so they overlap and need no neck.
  DrawHead(cr, s, {0, 104, 44, 38}, frame);
}

void DrawBall(cairo_t* cr, const PetSpec& s, double t, int frame) {
  const Rgb fur = Hex(s.fur), light = Hex(s.light), dark = Hex(s.dark);
  // The penguin is recognised by its exact fur value, so recolouring it in kPets means changing
  // this constant too. The hamster and hedgehog are told by their extras.
  const bool penguin = s.fur == 0x4A5872, hamster = s.extras & kSeed, hedgehog = s.extras & kSpikes;
  const bool chick = s.extras & kEggshell, owl = s.ears == Ears::Tufts;
  // The default size, kept by the hedgehog. The lines below replace it for one kind each, and
  // everything after them is placed relative to rx and ry.
  double rx = 50, ry = 52;
  if (penguin) rx = 38, ry = 64;
  if (chick) rx = 40, ry = 44;
  if (hamster) rx = 56, ry = 44;
  if (owl) rx = 54, ry = 52;
  if (s.ears == Ears::Lop) rx = 46, ry = 48;
  const double breathe = 1 + 0.03 * std::sin(t * 2 * M_PI);
  // The centre rises with the breath, so the underside stays put: a hamster with ry = 44 has its
  // centre at 48, or 49.3 at full breath, and its lowest point at 4 in both cases. The chick
  // starts at 18, raised in its shell.
  const double cy = ry * breathe + (chick ? 18 : 4);
  // Feet peek out under the body.
  if (!chick) {
    // Penguin and owl get orange feet, the penguin its own beak colour; other pets a slightly
    // darkened fur colour.
    const Rgb feet = penguin || owl ? Hex(s.dark == 0xFFA040 ? 0xFFA040 : 0xFFB35A) : Mix(fur, dark, 0.3);
    for (int side : {-1, 1}) Part(cr, {EllipseShape(side * rx * 0.4, 6, 13, 7)}, Fur(feet, 2));
  }
  if (hedgehog) {
    std::vector<Shape> spikes;
    for (int k = 0; k < 15; ++k) {
      // Fifteen spines from about 4 to 175 degrees in steps of roughly 12, so they fan over the
      // upper half and leave the underside bare.
      const double a = M_PI * (0.02 + k * 0.068);
      const double c = std::cos(a), sn = std::sin(a);
      const double bx = rx * 0.8 * c, by = cy + ry * 0.7 * sn;
      // Each spine starts inside the body and ends 24 units further out. With rx = 50 the sideways
      // ones start about 40 units from the middle and end near 64, so about 14 show past the body
      // painted over them.
      spikes.push_back(Stroke({{bx, by}, {bx + c * 24, by + sn * 24}}, 14, 2, 0.15));
    }
    spikes.push_back(EllipseShape(0, cy, rx * 1.02, ry * 0.98));
    Part(cr, spikes, Fur(Hex(s.dark), 4));
  }
  // These wings lie behind the body. The chick is left out because its wings are drawn later, in
  // front.
  if (owl || penguin || (s.extras & kWings && !chick)) {
    for (int side : {-1, 1}) {
      const double a = side * (0.25 + 0.12 * std::sin(t * 2 * M_PI));
      Part(cr, {RotEllipse(side * rx * 0.92, cy - 6, 12, ry * 0.5, a)}, Fur(Mix(fur, Hex(s.dark == 0xFFA040 ? 0x4A5872 : s.dark), 0.5), 3));
    }
  }
  const Shape body = EllipseShape(0, cy, rx, ry * breathe);
  // A ball has no separate head: this box covers the upper body and serves to place the hanging
  // ears and the face.
  const Head h{0, cy + ry * 0.3, rx * 0.96, ry * 0.62};
  if (owl || s.ears == Ears::Bear) DrawEarsBehind(cr, s, {0, cy + ry * 0.2, rx * 0.9, ry * 0.78}, frame);
  if (s.extras & kTuft) {
    // Both strands start 4 units below the top of the body, which is painted next and covers their
    // roots.
    Part(cr, {Stroke({{0, cy + ry - 4}, {-4, cy + ry + 10}, {-12, cy + ry + 16}}, 7, 3), Stroke({{2, cy + ry - 4}, {6, cy + ry + 12}, {14, cy + ry + 14}}, 6, 3)},
              Fur(fur, 2));
  }
  Part(cr, {body}, Fur(fur, 6));
  Within(cr, body, [&] {
    // Tested before Mark::Bib because the penguin carries that mark too, but needs a belly and two
    // cheek patches that run together into one white front.
    if (penguin) {
      Patch(cr, EllipseShape(0, cy - 12, rx * 0.7, ry * 0.78), light);
      Patch(cr, EllipseShape(-rx * 0.28, cy + ry * 0.34, rx * 0.36, ry * 0.28), light);
      Patch(cr, EllipseShape(rx * 0.28, cy + ry * 0.34, rx * 0.36, ry * 0.28), light);
    } else if (owl) {
      Patch(cr, EllipseShape(0, cy - ry * 0.36, rx * 0.6, ry * 0.5), light);
      for (int k = 0; k < 3; ++k)
        for (int q = -1; q <= 1; ++q)
          InnerLine(cr, {{q * 12.0 - 5, cy - ry * 0.2 - k * 12.0}, {q * 12.0, cy - ry * 0.2 - k * 12.0 - 4}, {q * 12.0 + 5, cy - ry * 0.2 - k * 12.0}}, InnerLineOf(light), 1.3);
      // The discs are centred 0.36 rx from the middle at h.y + 2, the same spot the DrawFace call
      // below gives the owl's eyes. Move one and the other has to follow.
      for (int side : {-1, 1}) Patch(cr, CircleShape(side * rx * 0.36, h.y + 2, rx * 0.32), light);
    } else if (s.mark == Mark::Bib) {
      Patch(cr, EllipseShape(0, cy - ry * 0.2, rx * 0.72, ry * 0.66), light);
    }
  });
  if (chick) {
    for (int side : {-1, 1}) Part(cr, {RotEllipse(side * rx * 0.9, cy - 4, 9, 16, side * (0.5 + 0.2 * std::sin(t * 2 * M_PI)))}, Fur(fur, 2));
    // The eggshell it hatched from, with a zigzag rim.
    const Shape shell = [](cairo_t* k) {
      const Pts rim{{-44, 30}, {-30, 42}, {-18, 30}, {-6, 44}, {6, 30}, {18, 44}, {30, 30}, {44, 42}};
      cairo_new_sub_path(k);
      for (auto& [x, y] : rim) cairo_line_to(k, x, y);
      // Continues from the last point of the rim down to (0, 0); the second curve comes back up to
      // the first rim point, so the path closes without a step.
      cairo_curve_to(k, 50, 8, 36, 0, 0, 0);
      cairo_curve_to(k, -36, 0, -50, 8, -44, 30);
      cairo_close_path(k);
    };
    // Drawn after the body with fixed coordinates, so the shell keeps still while the chick
    // breathes inside it.
    Part(cr, {shell}, Fur(Hex(0xFFF8EE), 4));
    for (int k = 0; k < 3; ++k) Fill(cr, CircleShape(-24 + k * 22, 14 + (k % 2) * 6, 4), Hex(0xB8E0F5));
  }
  DrawEarsFront(cr, s, h, frame);
  DrawFace(cr, s, 0, h.y + (owl ? 2 : 0), rx * 0.16, rx * (owl ? 0.36 : 0.34));
  if (hamster) {
    // A seed held in both paws.
    Part(cr, {RotEllipse(0, cy - 24, 9, 13, 0.25)}, Fur(Hex(0x7A6456), 2), nullptr, [&](cairo_t* k) { Ellipse(k, -2, cy - 20, 2.5, 6); });
    // The paws are centred at 12 units and reach in to 5, so they overlap both sides of the seed,
    // which is 9 units wide either way. They must therefore come after it.
    PawPair(cr, Mix(Hex(s.inner), Rgb{1, 1, 1}, 0.3), -12, 12, cy - 20, 7, 6);
  }
}

void DrawLie(cairo_t* cr, const PetSpec& s, double t, int frame) {
  const Rgb fur = Hex(s.fur), light = Hex(s.light), dark = Hex(s.dark);
  // Gill ears select the axolotl's variant: dots on the body, toes on the paws and a wider,
  // flatter head.
  const bool axolotl = s.ears == Ears::Gills;
  const double breathe = 1 + 0.03 * std::sin(t * 2 * M_PI);
  DrawTail(cr, s, -70, 20, -1, std::sin(t * 2 * M_PI) * 0.35);
  const Shape body = EllipseShape(-18, 28, 64, 27 * breathe);
  // The far hind leg, then the body.
  Part(cr, {EllipseShape(-58, 18, 20, 16)}, Fur(Mix(fur, dark, 0.15), 3));
  // The body spans x = -82 to 46. The shadow is an ellipse near the ground, so it darkens the
  // belly's lower edge.
  Part(cr, {body}, Fur(fur), [](cairo_t* k) { Ellipse(k, -18, 2, 70, 14); });
  Within(cr, body, [&] {
    // The spots alternate between two heights and three widths, so that the row does not look
    // regular.
    if (s.mark == Mark::Spots)
      for (int k = 0; k < 6; ++k) Fill(cr, EllipseShape(-64 + k * 18, 36 + (k % 2) * 12, 6 + (k % 3), 5), dark);
    if (s.mark == Mark::Tabby)
      for (int k = 0; k < 4; ++k) Fill(cr, Stroke({{-58 + k * 18.0, 56}, {-54 + k * 18.0, 38}}, 6, 2, 0.2), dark);
    if (axolotl)
      for (int k = 0; k < 5; ++k) Fill(cr, CircleShape(-62 + k * 20, 40 + (k % 2) * 6, 3), Hex(s.dark), 0.4);
  });
  // Hind leg tucked at the side, front paws stretched forward.
  Part(cr, {EllipseShape(-46, 20, 18, 16)}, Fur(fur, 3));
  const Rgb paws = s.mark == Mark::Tabby ? light : fur;
  for (double x : {20.0, 46.0}) Part(cr, {EllipseShape(x, 8, 14, 8)}, Fur(paws, 2));
  if (axolotl) {
    for (double x : {20.0, 46.0}) for (int k = -1; k <= 1; ++k) Fill(cr, CircleShape(x + k * 6 + 8, 3, 2.5), Hex(s.fur));
  }
  const Head h{40, 56, axolotl ? 46.0 : 40.0, axolotl ? 32.0 : 35.0};
  // The last argument moves the face 3 units towards +x, off the head's centre, while the head
  // itself stays in place.
  DrawHead(cr, s, h, frame, 3);
}

void DrawStand(cairo_t* cr, const PetSpec& s, double t, int frame) {
  const Rgb fur = Hex(s.fur), light = Hex(s.light), dark = Hex(s.dark);
  // The kinds are worked out from extras and ears; the leg length, colours, neck and head box
  // below depend on them.
  const bool lamb = s.extras & kCurls, unicorn = s.extras & kHorn, pig = s.ears == Ears::Pig, elephant = s.ears == Ears::Elephant;
  const double legTop = 54, legLen = pig ? 34 : lamb ? 36 : 44;
  const double body0 = pig ? 50 : 58;
  // Short legs lower everything above them by the same amount: -10 for the pig, -8 for the lamb, 0
  // for the others. The tops of the legs, the tail and the body all add it, which keeps them
  // joined.
  const double shift = legLen - 44;
  const Rgb legs = lamb ? dark : unicorn ? fur : Mix(fur, dark, 0.12);
  // Chosen in order: lilac for the unicorn, a darkened leg colour for the lamb, the plain dark
  // colour for the pig and a darkened one for the rest. The elephant has none, as its legs are
  // called with hoof set to false.
  const Rgb hooves = unicorn ? Hex(0xC6A8F2) : lamb ? Mix(dark, Hex(0x3E3A48), 0.4) : pig ? Hex(s.dark) : Mix(dark, Hex(0x4A3A44), 0.35);
  auto leg = [&](double x, Rgb c, bool hoof) {
    // The leg's top end falls inside the body: with 44 unit legs it is at 54, while the body runs
    // from 34 to 94.
    const double top = legTop + shift;
    Part(cr, {Stroke({{x, top}, {x + 1, top - legLen * 0.5}, {x, 4}}, pig || elephant ? 17 : unicorn ? 15 : 13, pig || elephant ? 15 : unicorn ? 12 : 10, 0.3)}, Fur(c, 3));
    if (hoof) Part(cr, {RoundRectShape(x - 7, 0, x + 7, 9, 3.5)}, Fur(hooves, 2));
  };
  // Far legs in the body's shade.
  leg(-30, Mix(legs, Hex(0x8870A0), 0.15), !elephant);
  leg(26, Mix(legs, Hex(0x8870A0), 0.15), !elephant);
  // The root is 2 units above the body's centre line and 6 units in from its left end, so the body
  // painted next covers it.
  DrawTail(cr, s, -48, body0 + shift + 8, -1, std::sin(t * 2 * M_PI) * 0.35);
  const double bx = -4, by = body0 + shift + 6, brx = elephant ? 56 : 50, bry = pig ? 32 : 30;
  const Shape body = EllipseShape(bx, by, brx, bry);
  // The fleece is fourteen circles round the body's edge, near enough to overlap, joined with the
  // body itself into one part.
  if (lamb) {
    std::vector<Shape> fluff;
    for (int k = 0; k < 14; ++k) {
      const double a = k * 2 * M_PI / 14;
      fluff.push_back(CircleShape(bx + brx * 0.92 * std::cos(a), by + bry * 0.9 * std::sin(a), 14));
    }
    fluff.push_back(body);
    Part(cr, fluff, Fur(fur, 4));
  } else {
    Part(cr, {body}, Fur(fur), [&](cairo_t* k) { Ellipse(k, bx, by - bry * 0.9, brx, 14); });
  }
  Within(cr, body, [&] {
    if (s.mark == Mark::Spots)
      for (int k = 0; k < 5; ++k) Fill(cr, CircleShape(bx - 30 + k * 14, by + 12 + (k % 2) * 7, 3.5), light);
  });
  // The near legs come after the body and its spots, so they lie in front, while the far pair at
  // -30 and 26 shows from behind.
  leg(-40, legs, !elephant);
  leg(16, legs, !elephant);
  if (elephant)
    for (double x : {-40.0, 16.0}) for (int k = -1; k <= 1; ++k) Fill(cr, EllipseShape(x + k * 4.5, 3, 2.2, 1.8), light);
  if (s.extras & kLocks) {
    // A flowing mane down the neck, in three pastel locks.
    const uint32_t locks[] = {0xC6A8F2, 0xFFB3C6, 0x9EE6E0};
    // Counts down so that the first lock ends up on top. The mane is painted before the neck and
    // head, which then cover its inner side.
    for (int k = 2; k >= 0; --k)
      Part(cr, {Stroke({{26.0 - k * 2, 140}, {16.0 - k * 6, 118}, {6.0 - k * 8, 96}, {-4.0 - k * 6, 76}}, 16, 5, 0.3)}, Fur(Hex(locks[k]), 3));
  }
  // Neck and head, turned to the viewer.
  // Ponies, fawns and lambs hold their head up on a neck; the others carry it low on the body.
  const bool neck = unicorn || lamb || s.ears == Ears::Deer;
  // The neck ends at by + 50, well inside the head, which is centred at by + 60 and reaches down
  // to by + 28.
  if (neck) Part(cr, {Stroke({{22, by + 4}, {30, by + 30}, {34, by + 50}}, 26, 24)}, Fur(fur, 3));
  // With by = 64 a unicorn's head is at 124 and an elephant's or raccoon's at 98; the pig, with by
  // = 46, has its head at 72.
  const Head h = neck ? Head{36, by + 60, 34, 32} : elephant ? Head{40, by + 34, 40, 36} : Head{40, by + 26 + (pig ? 0 : 8), 34, 31};
  DrawHead(cr, s, h, frame);
  // The forelock follows DrawHead because it lies over the brow and the foot of the horn. It ends
  // 8 units above the head's centre, clear of the eyes, whose tops are at about 3.5.
  if (s.extras & kLocks) {
    const uint32_t locks[] = {0xC6A8F2, 0xFFB3C6, 0x9EE6E0};
    for (int k = 0; k < 3; ++k)
      Part(cr, {Stroke({{h.x - 6 + k * 8.0, h.y + h.ry * 0.9}, {h.x - 14 + k * 6.0, h.y + h.ry * 0.6}, {h.x - 20 + k * 7.0, h.y + h.ry * 0.25}}, 12, 3, 0.3)},
                Fur(Hex(locks[k]), 2));
  }
}

void DrawDuck(cairo_t* cr, const PetSpec& s, double t, int frame) {
  (void)frame;
  const Rgb fur = Hex(s.fur), bill = Hex(s.dark);
  for (int side : {-1, 1}) Part(cr, {[=](cairo_t* k) { SmoothClosed(k, {{side * 14.0 - 14, 0}, {side * 14.0 + 14, 0}, {side * 14.0, 14}}); }}, Fur(bill, 2));
  const Shape body = SmoothShape({{-62, 50}, {-40, 60}, {0, 62}, {40, 50}, {50, 24}, {30, 6}, {-20, 6}, {-48, 22}});
  Part(cr, {body}, Fur(fur), [](cairo_t* k) { Ellipse(k, 0, 0, 60, 16); });
  Part(cr, {SmoothShape({{-34, 44}, {-4, 48}, {16, 34}, {-8, 22}, {-36, 30}})}, Fur(Mix(fur, Hex(s.dark), 0.18), 3));
  // Moves the head, with its tuft, face and bill, by up to 2 units; the body and feet stay still.
  const double bob = std::sin(t * 2 * M_PI) * 2;
  const Head h{18, 92 + bob, 34, 32};
  Part(cr, {Stroke({{h.x + 2, h.y + h.ry - 2}, {h.x - 2, h.y + h.ry + 10}, {h.x - 10, h.y + h.ry + 14}}, 7, 3)}, Fur(fur, 2));
  Part(cr, {CircleShape(h.x, h.y, h.rx)}, Fur(fur), [&](cairo_t* k) { Ellipse(k, h.x + 22, h.y - 16, 20, 24); });
  // A copy, because the table is const. The spec asks for a beak, which would put a small pointed
  // one where this function draws a broad bill; the smile is used instead.
  PetSpec face = s;
  face.face = Face::Smile;
  DrawFace(cr, face, h.x + 2, h.y + 2, 5.2, 12);
  // The bill over the mouth.
  Part(cr, {RotEllipse(h.x + 3, h.y - 13, 15, 7, 0)}, Fur(bill, 2));
  // The line where the bill's two halves meet. The corners of the smile, near h.y - 6, still show
  // just above the bill.
  InnerLine(cr, {{h.x - 9, h.y - 13}, {h.x + 3, h.y - 15}, {h.x + 15, h.y - 13}}, InnerLineOf(bill), 1.3);
}

void DrawPerch(cairo_t* cr, const PetSpec& s, double t, int frame) {
  (void)frame;
  const Rgb body = Hex(s.fur), belly = Hex(s.light), wing = Hex(s.dark), red = Hex(s.inner);
  // The branch it sits on.
  Part(cr, {RoundRectShape(-64, 18, 70, 30, 6), EllipseShape(48, 34, 10, 6)}, Fur(Hex(0xB98A64), 2));
  Part(cr, {EllipseShape(56, 40, 9, 5)}, Fur(Hex(0x9EDC9A), 2));
  // Long tail feathers hanging below the branch.
  for (int k = 0; k < 3; ++k)
    Part(cr, {Stroke({{-6.0 + k * 6, 40}, {-14.0 + k * 5, 10}, {-20.0 + k * 6, -10}}, 14, 5, 0.3)}, Fur(Hex(k == 1 ? s.inner : s.dark), 3));
  const double sway = std::sin(t * 2 * M_PI) * 0.04;
  cairo_save(cr);
  // Turns about the pet's origin, below the branch, so the head swings further than the feet. The
  // branch, tail feathers and toes are drawn outside this block and keep still.
  cairo_rotate(cr, sway);
  const Shape torso = EllipseShape(0, 72, 32, 44);
  Part(cr, {torso}, Fur(body));
  Within(cr, torso, [&] { Patch(cr, EllipseShape(6, 60, 20, 28), belly); });
  Part(cr, {SmoothShape({{-30, 86}, {-16, 94}, {-6, 70}, {-14, 36}, {-30, 44}})}, Fur(wing, 3));
  for (int k = 0; k < 2; ++k) InnerLine(cr, {{-26, 70 - k * 12.0}, {-16, 64 - k * 12.0}}, InnerLineOf(wing), 1.3);
  const Head h{4, 122, 30, 28};
  // Crest and head are one part, so the crest grows out of the head with no line between them.
  Part(cr, {Stroke({{h.x - 2, h.y + h.ry - 2}, {h.x - 6, h.y + h.ry + 12}, {h.x - 16, h.y + h.ry + 16}}, 9, 3), CircleShape(h.x, h.y, h.rx)}, Fur(body),
            [&](cairo_t* k) { Ellipse(k, h.x + 20, h.y - 14, 18, 22); });
  // The head's circle is built again as the clip; it has to match the one painted above for the
  // red band to end at the head's edge.
  Within(cr, CircleShape(h.x, h.y, h.rx), [&] { Patch(cr, EllipseShape(h.x, h.y + 24, 26, 12), red); });
  for (int side : {-1, 1}) Eye(cr, h.x + side * 11, h.y + 3, 5, false);
  for (int side : {-1, 1}) Blush(cr, h.x + side * 20, h.y - 6, 4.5);
  // A hooked beak.
  Part(cr, {SmoothShape({{h.x - 8, h.y - 6}, {h.x + 8, h.y - 6}, {h.x + 6, h.y - 18}, {h.x, h.y - 24}, {h.x - 4, h.y - 16}})}, Fur(Hex(0xFFD27A), 2));
  InnerLine(cr, {{h.x - 6, h.y - 10}, {h.x + 6, h.y - 11}}, InnerLineOf(Hex(0xFFD27A)), 1.2);
  cairo_restore(cr);
  // Toes over the branch.
  for (double x : {-8.0, 10.0}) Part(cr, {EllipseShape(x, 30, 6, 5)}, Fur(Hex(0x9A8A90), 1));
}

void DrawFrog(cairo_t* cr, const PetSpec& s, double t, int frame) {
  (void)t;
  const Rgb fur = Hex(s.fur), light = Hex(s.light), dark = Hex(s.dark);
  // Matches the hop in DrawPet, which lifts frames 1 and 3 by 10 units: the frog stretches to 1.03
  // in the air, is flattened to 0.94 on landing in frame 2 and starts at its normal shape.
  const double squash = frame == 0 ? 1.0 : frame == 2 ? 0.94 : 1.03;
  for (int side : {-1, 1}) Part(cr, {RotEllipse(side * 42, 14, 24, 13, side * 0.25)}, Fur(fur, 3));
  // Centre and half height are scaled together, so the underside stays about 2 units above the
  // ground while the top moves. The head, eyes and mouth use the same factor to keep up.
  const Shape body = EllipseShape(0, 34 * squash, 46, 32 * squash);
  Part(cr, {body, EllipseShape(0, 66 * squash, 50, 30), CircleShape(-25, 88 * squash, 17), CircleShape(25, 88 * squash, 17)}, Fur(fur),
            [](cairo_t* k) { Ellipse(k, 36, 16, 30, 30); });
  Within(cr, body, [&] { Patch(cr, EllipseShape(0, 24, 30, 24), light); });
  for (int k = 0; k < 3; ++k) Fill(cr, CircleShape(-30 + k * 28, 62 + (k % 2) * 8, 4), dark, 0.5);
  // Feet with round toes.
  for (int side : {-1, 1}) {
    // Three toes on each front foot, the middle one 2 units higher; the line below adds the wider
    // hind feet.
    for (int k = -1; k <= 1; ++k) Part(cr, {CircleShape(side * (18 + k * 7.0) + side * 4, 4 + (k == 0 ? 2 : 0), 5)}, Fur(fur, 1));
    for (int k = -1; k <= 1; ++k) Part(cr, {CircleShape(side * 56 + k * 7.0, 4, 5)}, Fur(fur, 1));
  }
  for (int side : {-1, 1}) {
    Fill(cr, CircleShape(side * 25, 88 * squash, 11.5), Hex(0xFFFFFF));
    Eye(cr, side * 25, 87 * squash, 8, false);
  }
  for (int side : {-1, 1}) Blush(cr, side * 34, 60 * squash, 8, 0.75);
  InnerLine(cr, {{-20, 64 * squash}, {-8, 56 * squash}, {8, 56 * squash}, {20, 64 * squash}}, kMouthLine, 2.2);
}

void DrawTurtle(cairo_t* cr, const PetSpec& s, double t, int frame) {
  (void)frame;
  const Rgb skin = Hex(s.fur), light = Hex(s.light), shell = Hex(s.inner);
  // Slides the head by up to 2 units along x. The neck stays, and its thick end remains hidden
  // behind the head.
  const double peek = std::sin(t * 2 * M_PI) * 2;
  for (double x : {-40.0, 32.0}) Part(cr, {EllipseShape(x, 10, 14, 11)}, Fur(skin, 2));
  Part(cr, {Stroke({{-56, 22}, {-70, 16}, {-76, 10}}, 9, 3)}, Fur(skin, 2));
  // Neck and head, raised at the front.
  Part(cr, {Stroke({{40, 26}, {58, 34}, {66, 50}}, 22, 20)}, Fur(skin, 3));
  const Head h{70 + peek, 64, 26, 24};
  Part(cr, {EllipseShape(h.x, h.y, h.rx, h.ry)}, Fur(skin), [&](cairo_t* k) { Ellipse(k, h.x + 14, h.y - 12, 16, 18); });
  DrawFace(cr, s, h.x + 2, h.y + 2, 5, 10);
  const Shape dome = [](cairo_t* k) {
    cairo_new_sub_path(k);
    cairo_move_to(k, -58, 20);
    cairo_curve_to(k, -58, 70, -28, 88, 0, 88);
    cairo_curve_to(k, 28, 88, 56, 70, 56, 20);
    cairo_close_path(k);
  };
  // Comes after the head and neck so that the shell covers where the neck begins.
  Part(cr, {dome}, Fur(shell, 6), nullptr, [](cairo_t* k) { Ellipse(k, -22, 66, 18, 10); });
  Within(cr, dome, [&] {
    const Rgb plate = Mix(shell, Hex(0xFFE9B0), 0.35);
    Patch(cr, [](cairo_t* k) { Star(k, -2, 52, 22, 18, 6, 0.3); }, plate);
    for (double x : {-40.0, 36.0}) Patch(cr, CircleShape(x, 42, 13), plate);
  });
  // The rim band spans y = 12 to 26, hiding the dome's flat lower edge at 20 and the tops of the
  // legs, so it has to be last.
  Part(cr, {RoundRectShape(-64, 12, 62, 26, 7)}, Fur(light, 2));
}

void DrawSnail(cairo_t* cr, const PetSpec& s, double t, int frame) {
  (void)frame;
  const Rgb skin = Hex(s.fur), shell = Hex(s.dark);
  // Moves just the last point of the foot, its front tip, by up to 3 units.
  const double stretch = std::sin(t * 2 * M_PI) * 3;
  const Shape foot = SmoothShape({{-70, 4}, {-40, 14}, {20, 16}, {40, 30}, {44, 60}, {58, 80}, {78, 70}, {72, 36}, {66 + stretch, 4}});
  Part(cr, {foot}, Fur(skin), [](cairo_t* k) { Ellipse(k, 0, -2, 80, 8); });
  const Head h{62, 62, 24, 22};
  for (int side : {-1, 1}) {
    // Each stalk and its eye knob form one part, painted before the head so that the head covers
    // the root.
    Part(cr, {Stroke({{h.x + side * 7, h.y + 14}, {h.x + side * 11, h.y + 30}, {h.x + side * 15, h.y + 40}}, 5, 4), CircleShape(h.x + side * 15, h.y + 42, 5)},
              Fur(skin, 1));
  }
  Part(cr, {CircleShape(h.x, h.y, h.rx)}, Fur(skin), [&](cairo_t* k) { Ellipse(k, h.x + 16, h.y - 12, 14, 16); });
  DrawFace(cr, s, h.x, h.y + 2, 4.8, 9);
  const Shape sh = CircleShape(-12, 56, 44);
  Part(cr, {sh}, Fur(shell, 6), nullptr, [](cairo_t* k) { Ellipse(k, -30, 80, 14, 9); });
  Within(cr, sh, [&] {
    Pts spiral;
    for (int k = 0; k <= 40; ++k) {
      // The radius shrinks from 34 to 2.8 while the angle runs to 16.8 radians, about 2.7 turns,
      // so the spiral winds inwards and begins well inside the shell's radius of 44.
      const double a = k * 0.42, r = 34 - k * 0.78;
      spiral.push_back({-12 + r * std::cos(a), 56 + r * std::sin(a)});
    }
    InnerLine(cr, spiral, LineOf(shell), 4);
  });
}

// A shape symmetric about x = 0 with a flat bottom 60 units wide: from the top corner `top` (and its
// mirror) the sides swell out along a curve with the controls `c1`, `c2` (right side's points).
Shape BowlSide(Pt top, Pt c1, Pt c2) {
  return [=](cairo_t* k) {
    cairo_new_sub_path(k);
    cairo_move_to(k, -top.x, top.y);
    cairo_curve_to(k, -c1.x, c1.y, -c2.x, c2.y, -30, 2);
    cairo_line_to(k, 30, 2);
    // The right side is traced from the bottom up, so its control points come in the reverse order
    // of the left side's.
    cairo_curve_to(k, c2.x, c2.y, c1.x, c1.y, top.x, top.y);
    cairo_close_path(k);
  };
}

void DrawBowl(cairo_t* cr, const PetSpec& s, double t, int frame) {
  (void)frame;
  const Rgb fish = Hex(s.fur), fin = Hex(s.light), water = Hex(s.inner);
  // The round bowl, its mouth narrower than its belly, and the water filling it to below the mouth.
  const Shape glass = BowlSide({34, 118}, {90, 100}, {82, 2});
  const Shape waterShape = BowlSide({62, 96}, {86, 60}, {70, 2});
  // Outline of the glass, then a pale glass and the water inside it.
  SetRgb(cr, Mix(water, Hex(0x4A6A8A), 0.55));
  // The outline is laid first; the glass filled over it next covers whatever falls inside the
  // bowl.
  LineRing(cr, {glass}, kLine, true);
  Fill(cr, glass, Mix(water, Rgb{1, 1, 1}, 0.7));
  // Water, pebbles, plant, fish and shine are all cut off at the glass, so none of them has to fit
  // the curve of the wall exactly.
  Within(cr, glass, [&] {
    Fill(cr, waterShape, water);
    const double wave = std::sin(t * 2 * M_PI) * 2;
    Fill(cr, EllipseShape(0, 96 + wave * 0.5, 64, 5), Mix(water, Rgb{1, 1, 1}, 0.5));
    // Pebbles and a water plant.
    const uint32_t pebbles[] = {0xF6C8D8, 0xFFE9B0, 0xC6E8C8, 0xD6CCF2, 0xFFD2B0};
    for (int k = 0; k < 9; ++k) Part(cr, {EllipseShape(-52 + k * 13, 8 + (k % 2) * 4, 9, 6)}, Fur(Hex(pebbles[k % 5]), 1));
    Part(cr, {Stroke({{-40, 10}, {-46, 40}, {-38, 66}}, 9, 3), Stroke({{-36, 10}, {-30, 34}, {-24, 52}}, 8, 3)}, Fur(Hex(0x8ED87A), 2));
    // The goldfish.
    const double fy = 54 + std::sin(t * 2 * M_PI) * 3;
    const double flick = std::sin(t * 4 * M_PI) * 0.15;
    cairo_save(cr);
    // The tail fin turns about (-22, fy), which is the left end of the fish's body. The body is
    // painted afterwards and hides the joint.
    cairo_translate(cr, -22, fy);
    cairo_rotate(cr, flick);
    Part(cr, {SmoothShape({{2, 0}, {-22, 18}, {-28, 4}, {-30, -16}, {-18, -10}})}, Fur(fin, 2));
    cairo_restore(cr);
    Part(cr, {SmoothShape({{6, fy + 16}, {14, fy + 26}, {24, fy + 16}})}, Fur(fin, 2));
    Part(cr, {EllipseShape(10, fy, 32, 22)}, Fur(fish), [&](cairo_t* k) { Ellipse(k, 14, fy - 18, 30, 10); });
    InnerLine(cr, {{-4, fy + 14}, {-10, fy}, {-4, fy - 14}}, InnerLineOf(fish), 1.5);
    Eye(cr, 26, fy + 4, 6, false);
    Blush(cr, 30, fy - 6, 4);
    InnerLine(cr, {{34, fy - 8}, {38, fy - 10}, {40, fy - 6}}, kMouthLine, 1.6);
    for (int k = 0; k < 3; ++k) {
      cairo_new_path(cr);
      // Each bubble rises 14 units over a cycle and wraps, so t = 1 would look the same as t = 0.
      // The 5 k term staggers them: at t = 0 they are 0, 5 and 10 units into their climb.
      Circle(cr, 46 + k * 4, fy + 20 + k * 14 + std::fmod(t * 14 + k * 5, 14), 3 + k);
      SetRgb(cr, Rgb{1, 1, 1}, 0.8);
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
    }
    // The shine on the glass.
    InnerLine(cr, {{-56, 84}, {-66, 56}, {-60, 28}}, Rgb{1, 1, 1}, 6, 0.7);
  });
  // The rim at the top.
  Part(cr, {EllipseShape(0, 118, 36, 6)}, Fur(Mix(water, Rgb{1, 1, 1}, 0.55), 1));
  (void)s;
}

void DrawBug(cairo_t* cr, const PetSpec& s, double t, int frame) {
  (void)frame;
  const Rgb red = Hex(s.fur), black = Hex(s.dark);
  for (int side : {-1, 1})
    for (int k = 0; k < 2; ++k) Part(cr, {Stroke({{side * 34.0, 18.0 + k * 22}, {side * 50.0, 12.0 + k * 22}}, 6, 4)}, Fur(black, 1));
  const Shape shell = EllipseShape(0, 56, 50, 46);
  Part(cr, {shell}, Fur(red, 6), nullptr, [](cairo_t* k) { Ellipse(k, -20, 82, 16, 10); });
  Within(cr, shell, [&] {
    // The seam between the wing cases runs the full height; the clip ends it at the shell's edge.
    InnerLine(cr, {{0, 104}, {0, 60}, {0, 14}}, LineOf(red), 2.6);
    // Centre and radius of each spot, in mirrored pairs. The top pair reaches to the edge of the
    // shell and is trimmed by the clip.
    const double spots[][3] = {{-24, 76, 9}, {24, 76, 9}, {-30, 44, 8}, {30, 44, 8}, {-12, 96, 6}, {12, 96, 6}};
    for (auto& sp : spots) Fill(cr, CircleShape(sp[0], sp[1], sp[2]), black);
  });
  const double nod = std::sin(t * 2 * M_PI) * 2;
  for (int side : {-1, 1})
    Part(cr, {Stroke({{side * 10.0, 36}, {side * 20.0, 50}, {side * 34.0, 54 + nod}}, 3.5, 2.5), CircleShape(side * 35, 55 + nod, 4.5)}, Fur(black, 1));
  const Head h{0, 24, 30, 22};
  // The head is painted after the feelers and covers their roots at y = 36, and it overlaps the
  // lower front of the shell.
  Part(cr, {EllipseShape(h.x, h.y, h.rx, h.ry)}, Fur(black, 3), nullptr, [&](cairo_t* k) { Ellipse(k, -10, 34, 10, 6); });
  for (int side : {-1, 1}) {
    Fill(cr, EllipseShape(side * 10, 26, 8, 9), Hex(0xFFFFFF));
    Eye(cr, side * 10, 25, 6, false);
  }
  for (int side : {-1, 1}) Blush(cr, side * 20, 14, 5);
  // The mouth is pink because the usual mouth line is about as dark as this head and would hardly
  // show.
  InnerLine(cr, {{-6, 12}, {0, 8}, {6, 12}}, Hex(0xFFB3C6), 2);
}

void DrawSeal(cairo_t* cr, const PetSpec& s, double t, int frame) {
  (void)frame;
  const Rgb fur = Hex(s.fur), light = Hex(s.light);
  // The two tail flippers turn by the same amount in opposite directions, so they open and close
  // like a fan.
  const double flap = std::sin(t * 2 * M_PI) * 0.2;
  // Tail flippers at the back.
  Part(cr, {RotEllipse(-84, 14, 18, 8, 0.5 + flap), RotEllipse(-86, 4, 18, 8, -0.1 - flap)}, Fur(Mix(fur, Hex(s.dark), 0.3), 3));
  const Shape body = SmoothShape({{-78, 8}, {-50, 30}, {-10, 48}, {26, 76}, {60, 76}, {68, 40}, {50, 4}, {0, 2}});
  Part(cr, {body}, Fur(fur), [](cairo_t* k) { Ellipse(k, 0, -6, 90, 18); });
  // The light chest patch is clipped to the body; the front flipper and the head are painted over
  // it.
  Within(cr, body, [&] { Patch(cr, EllipseShape(36, 22, 30, 22), light); });
  Part(cr, {RotEllipse(20, 10, 18, 8, -0.3)}, Fur(Mix(fur, Hex(s.dark), 0.3), 3));
  const Head h{42, 80, 36, 32};
  Part(cr, {EllipseShape(h.x, h.y, h.rx, h.ry)}, Fur(fur), [&](cairo_t* k) { Ellipse(k, h.x + 26, h.y - 20, 22, 24); });
  DrawFace(cr, s, h.x + 2, h.y + 2, 6, 15);
  for (int side : {-1, 1})
    for (int k = 0; k < 3; ++k) Fill(cr, CircleShape(h.x + 2 + side * (8 + k * 4), h.y - 11 - (k % 2) * 3, 1.2), Hex(s.dark));
}

// Draws pet `index` at frame `frame` of `frames`, its ground centre `shift` units left of the
// common spot.
void DrawPet(cairo_t* cr, int index, int frame, int frames, double shift = 0) {
  // There is no range check: index must be 0 to 35, the rows of kPets.
  const PetSpec& s = kPets[index];
  // Four frames give t = 0, 0.25, 0.5 and 0.75. It never reaches 1, which would repeat the first
  // frame, so the loop runs on evenly. A single frame gives 0, where every sine above is 0 and the
  // pet is at rest.
  const double t = frames > 1 ? double(frame) / frames : 0;
  // Animated pets hop, except those that wag or breathe where they lie.
  const bool hops = frames > 1 && (s.pose == Pose::Frog || s.pose == Pose::Stand);
  // Two hops per cycle: with four frames the heights are 0, 10, 0 and 10.
  const double hop = hops ? std::fabs(std::sin(t * M_PI * 2)) * 10 : 0;
  cairo_save(cr);
  // From here on a pose draws around its own origin: x = 0 is the middle and y = 0 the ground.
  cairo_translate(cr, kPetX - shift, kPetGround + hop);
  // One drawing per pose, in the order of `Pose`.
  using PoseDrawing = void (*)(cairo_t*, const PetSpec&, double, int);
  // Each entry must stand at the position of its Pose value, since the lookup below uses the value
  // as an index without a check.
  static constexpr PoseDrawing kPoses[] = {DrawSit,   DrawBall,   DrawLie,   DrawStand, DrawDuck, DrawPerch,
                                           DrawFrog,  DrawTurtle, DrawSnail, DrawBowl,  DrawBug,  DrawSeal};
  kPoses[static_cast<size_t>(s.pose)](cr, s, t, frame);
  cairo_restore(cr);
}

// How far a pet moves left so that no frame of it reaches past kPetRight (where the buttons at the
// screen's right edge begin): a long tail or a lying pet would otherwise be pushed off its spot.
double ShiftOf(int index, int frames, const Box& box) {
  // Half a pixel per unit is enough for measuring and keeps the layer small. Whatever is drawn
  // outside `box` is lost here and does not count towards the shift.
  Layer mask = NewLayer(box, 0.5);
  {
    // The frames are drawn on top of each other, unshifted and without clearing, so the bounds
    // cover the whole movement. The context ends with this block, before the surface is read.
    Ctx c(mask);
    for (int f = 0; f < frames; ++f) DrawPet(c, index, f, frames);
  }
  const PixRect r = AlphaBounds(mask.surface.get());
  // A layer with nothing drawn has no right edge to measure, so the pet keeps its spot.
  if (r.Empty()) return 0;
  // Rounded up to whole units, and never negative, so a pet that ends short of the limit is not
  // pulled to the right. The axolotl's head alone reaches 176 + 40 + 46 = 262, so it moves at
  // least 30 units left.
  return std::max(0.0, std::ceil(BoxOf(mask, r).x1 - kPetRight));
}

}  // namespace

std::vector<ItemDef> PetItems() {
  std::vector<ItemDef> items;
  // The count must match the number of rows in kPets.
  for (int i = 0; i < 36; ++i) {
    ItemDef d;
    d.letter = 'U';
    d.index = i;
    d.animated = i % 10 == 0;
    // Still pets keep the default frame count of ItemDef, and the next line takes whichever
    // applies.
    if (d.animated) d.frameCount = 4;
    const int frames = d.frameCount;
    // Comes to x from -4 to 326 and y from -420 to -160. The 30 units under the ground line take
    // in parts that hang below it, such as the parrot's tail, and the wide left side leaves room
    // for pets that are shifted.
    d.box = {kPetX - 180, kPetGround - 30, kPetX + 150, kPetGround + 230};
    // Needs the box and the frame count set above. It draws every frame once, so building this
    // list costs a small rendering of each pet.
    const double shift = ShiftOf(i, frames, d.box);
    // Captures by value, because the function outlives this loop. The shift is measured once and
    // reused for all frames, so an animated pet does not jump sideways. The part name is ignored:
    // the whole pet is drawn each time.
    d.draw = [=](cairo_t* cr, const std::string&, int f) { DrawPet(cr, i, f, frames, shift); };
    d.code = MakeCode('U', i, d.animated);
    // Only still pets go into the atlas; the four animated ones are left out of it.
    d.inAtlas = !d.animated;
    items.push_back(std::move(d));
  }
  return items;
}

}  // namespace ld::gen
