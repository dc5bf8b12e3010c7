// The doll's landmarks (one table every item is drawn against), its body geometry and the shared
// palettes of the content generator. Coordinates are container units, y up, origin at the centre of
// the character container.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/contentgen/canvas.h"

namespace ld::gen {

struct Pt {
  double x = 0, y = 0;
};

// A limb: a quadratic curve from `top` through the pull of `ctrl` to `end`, with half widths at
// its start, middle and end that taper smoothly, a soft inward curve of `joint` units at the
// middle (elbow, knee) and the swell of `belly` units below it (forearm, calf). Defined for the
// doll's right side (x > 0); side -1 mirrors it.
struct Limb {
  Pt top, ctrl, end;
  double w0, w1, w2;
  double joint = 0, belly = 0;
};

// Every landmark of the doll, chosen once. Data/Layout.json is written from this table.
struct Landmarks {
  double containerW = 520, containerH = 820;
  double headTop = 384, chin = 106;
  Pt head{0, 245};
  double headRx = 152, headRy = 139;
  double eyeY = 208, eyeX = 58;
  double browY = 266;
  double noseY = 176;
  double mouthY = 146;
  double cheekX = 96, cheekY = 160;
  double earX = 147, earY = 212;
  double neckHalf = 21, neckTop = 126, neckBottom = 66;
  double shoulderY = 74, shoulderX = 60;
  double waistY = -42, waistX = 47;
  double hipY = -94, hipX = 62;
  double crotchY = -120;
  Limb arm{{58, 50}, {100, -22}, {130, -116}, 17, 13.2, 9.6, 1.5, 1.2};
  Pt hand{136, -134};
  double handR = 19;
  Limb leg{{31, -90}, {36, -225}, {38, -334}, 30, 20.5, 13.5, 2.6, 2.3};
  Pt foot{43, -358};
  double footRx = 27, footRy = 21;
  double sole = -379;
};

const Landmarks& L();

// The box the body's skin and line images cover (whole units, whole centre).
inline Box BodyBox() { return {-200, -386, 200, 390}; }

// A point on the limb at curve parameter u (0 top, 1 end), for side +1 (right) or -1 (left).
Pt LimbAt(const Limb& limb, double u, int side);
// The half width of the limb at u as seen by a layer `extra` units outside the skin: the elbow and
// knee curve fades out over the first 7 units, so loose sleeves and trousers hang straight.
double LimbHalfWidth(const Limb& limb, double u, double extra = 0);
// The outline of the limb between u0 and u1, widened by `extra` on each side; `flare` adds width
// growing towards u1 (sleeve and trouser cuffs).
Shape LimbShape(const Limb& limb, double u0, double u1, int side, double extra, double flare = 0,
                bool roundEnd = false);
// A line across the limb at parameter u (cuff seam), as an open path.
void LimbCross(cairo_t* cr, const Limb& limb, double u, int side, double extra);

// The torso's half width at height y.
double TorsoHalf(double y);
// A piece that follows the torso from yTop down to yBottom, widened by margin (+ flare at the
// bottom); `top` are the points of its upper edge from left to right.
Shape TorsoPiece(double yTop, double yBottom, double margin, double flare,
                 const std::vector<std::pair<double, double>>& top, double hemCurve = 6);

// The side of the neck and the shoulder on the doll's right as one smooth line, from under the
// jaw down the neck, out along the shoulder's slope and round into the arm's outer edge.
std::vector<Pt> ShoulderLine();
// The neck and both shoulders as one shape bounded by the shoulder line on each side.
Shape NeckAndShoulders();
// The arm on one side as the body draws it (from where the shoulder line meets it) with its hand.
std::vector<Shape> ArmShapes(int side);
// Clips `cr` to what lies outside the torso and the neck: the arms and the round of each shoulder.
void ClipToArms(cairo_t* cr);

// Body shapes: the trunk group (neck, torso, arms, hands, legs, feet) and the head group.
std::vector<Shape> TrunkShapes();
std::vector<Shape> HeadShapes();
Shape FootShape(int side, double extra);
Shape HandShape(int side, double extra);
// The thumb that goes with HandShape (a separate shape of the same union).
Shape ThumbShape(int side, double extra);

// The paint of skin art that the game tints with the skin colour: a white fill with its shadow,
// and an outline whose grey the tint turns into a darker, warmer shade of whichever skin is chosen.
Paint SkinPaint();
// Draws the body's skin with its outline (white to grey, tinted at runtime) or its untinted layer:
// the plain underclothes the doll wears when nothing else is chosen.
void DrawBodySkin(cairo_t* cr);
void DrawBodyLine(cairo_t* cr);

// Palettes of the look: candy and pastel fills, a few deep and neutral ones.
const std::vector<Rgb>& ClothesColors();
Rgb ClothesColor(int i);
const std::vector<Rgb>& IrisColors();
// Natural hair colours for own-colour art: {base, line}.
const std::vector<std::pair<Rgb, Rgb>>& NaturalHair();

// Skin colours of the palette Y (light to dark) and the hair pairs of Z, read from content/.
struct Palettes {
  std::vector<std::string> skin;
  std::vector<std::pair<std::string, std::string>> hair;
};
const Palettes& Pal();
bool LoadPalettes(const std::string& file);
Rgb SkinColor(int i);

// A small deterministic hash for variety (never std:: random distributions, whose output may
// differ between standard libraries).
double Hash01(int a, int b = 0, int c = 0);

}  // namespace ld::gen
