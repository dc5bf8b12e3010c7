// Drawing helpers of the content generator: colours, layers in container units (y up, 2 px per
// unit), cropping, tinting, PNG output and the "outlined union" way every piece of art is drawn.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ld::gen {

constexpr int kPxPerUnit = 2;     // art is drawn at twice the reference canvas
constexpr double kLine = 3.0;     // the one outline weight, in canvas units
constexpr double kInnerLine = 1.5;  // folds, strands, seams, fingers
// A tapered outline: its share of the weight on the lit side, and how far (per unit of weight)
// its second ring moves towards the lower right, where the line is widest.
constexpr double kLitSide = 0.5;
constexpr double kShadeShift = 0.55;

struct Rgb {
  double r = 1, g = 1, b = 1;
};

// 0xRRGGBB to a colour.
Rgb Hex(uint32_t rgb);
// "#RRGGBB" written from a colour (upper-case digits).
std::string HexString(Rgb c);
Rgb Mix(Rgb a, Rgb b, double t);
// The outline shade of a fill: darker and a little more saturated.
Rgb LineOf(Rgb fill);
// The soft shadow tone of a fill.
Rgb ShadeOf(Rgb fill);
Rgb LightOf(Rgb fill);
// The shade of inner lines: between the outline and the fill, so they read lighter than it.
Rgb InnerLineOf(Rgb fill);
void SetRgb(cairo_t* cr, Rgb c, double alpha = 1.0);

// A rectangle in container units, y up.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double W() const { return x1 - x0; }
  double H() const { return y1 - y0; }
};

using SurfacePtr = std::shared_ptr<cairo_surface_t>;
SurfacePtr NewSurface(int w, int h);

// A transparent surface that covers `box` at 2 px per unit.
struct Layer {
  SurfacePtr surface;
  Box box;
  double ppu = kPxPerUnit;  // pixels per unit (2 for game art, less for review sheets)
};
Layer NewLayer(Box box, double ppu = kPxPerUnit);

// A context on the layer whose user space is container units with y up.
struct Ctx {
  cairo_t* cr = nullptr;
  explicit Ctx(const Layer& layer);
  ~Ctx();
  Ctx(const Ctx&) = delete;
  Ctx& operator=(const Ctx&) = delete;
  operator cairo_t*() const { return cr; }
};

// Pixel rectangle inside a surface.
struct PixRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
};
// Bounds of the pixels with alpha above a small threshold; empty when none.
PixRect AlphaBounds(cairo_surface_t* s);
PixRect Union(PixRect a, PixRect b);
// Grows a rectangle so that x, y are even and w, h are multiples of 4 px: the crop then has a whole
// size in units and a whole centre in units.
PixRect AlignCrop(PixRect r, int maxW, int maxH);
SurfacePtr Crop(cairo_surface_t* s, PixRect r);
// The container-unit box covered by a pixel rectangle of a layer.
Box BoxOf(const Layer& layer, PixRect r);

// Multiplies every pixel by the colour (what the game's tint does).
SurfacePtr Tinted(cairo_surface_t* s, Rgb c);
// Paints `src` over `dst` at (x, y) px.
void Over(cairo_surface_t* dst, cairo_surface_t* src, double x = 0, double y = 0);

// One line on stderr with the tool's prefix (the generator is a command-line tool of its own).
void LogError(const std::string& text);
void LogInfo(const std::string& text);

// The game's pictures are QOI files: they decode several times faster than PNG at about the
// same size. Review sheets, which people open, stay PNG.
constexpr const char* kPictureExt = ".qoi";
// "<stem>.qoi": the file name a controller or atlas table gives for a picture.
std::string PictureFile(const std::string& stem);
// Writes the surface as the game's picture `stem` + kPictureExt (straight-alpha RGBA, the colour
// of the visible edge carried one pixel into the transparent ring). False and logs on failure.
bool WritePicture(cairo_surface_t* s, const std::filesystem::path& stem);
// Reads back a picture written by WritePicture (nullptr when it cannot be read).
SurfacePtr ReadPicture(const std::filesystem::path& stem);

// Writes the surface as a straight-alpha RGBA PNG. Returns false and logs on failure.
bool WritePng(cairo_surface_t* s, const std::filesystem::path& file);
void SetPngLevel(int level);

// A path builder: appends one closed shape to the current path.
using Shape = std::function<void(cairo_t*)>;

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void RoundRect(cairo_t* cr, double x0, double y0, double x1, double y1, double r);
void Circle(cairo_t* cr, double cx, double cy, double r);
void Star(cairo_t* cr, double cx, double cy, double ro, double ri, int points, double rot = 0);
void Heart(cairo_t* cr, double cx, double cy, double s);
void Flower(cairo_t* cr, double cx, double cy, double r, int petals);
// A closed smooth curve through the points (Catmull-Rom turned into Beziers).
void SmoothClosed(cairo_t* cr, const std::vector<std::pair<double, double>>& pts);

Shape EllipseShape(double cx, double cy, double rx, double ry);
Shape CircleShape(double cx, double cy, double r);
Shape RoundRectShape(double x0, double y0, double x1, double y1, double r);
Shape SmoothShape(std::vector<std::pair<double, double>> pts);
Shape PolyShape(std::vector<std::pair<double, double>> pts);

// Surface patterns drawn inside a garment.
enum class Pattern { Plain, Stripes, Dots, Stars, Hearts, Checks, Flowers, Hoops };

// How a piece of art is painted.
struct Paint {
  Rgb fill;
  Rgb line;
  Pattern pattern = Pattern::Plain;
  Rgb accent;               // pattern colour
  double lineWidth = kLine;
  bool outline = true;
  Rgb shadow{0.22, 0.12, 0.32};  // the shadow tone is this colour laid over the fill
  double shadowAlpha = 0.16;
  double highlightAlpha = 0.38;
  // Shading that follows the form (0: none): a shadow band of this width along every edge away
  // from the light (lower right: sides, hems, under sleeves) and a thin light rim along the lit
  // edges (upper left).
  double formShade = 0;
  double rim = 0;
  // The outline swells on the side away from the light and thins on the lit side (false: one
  // even weight, for frames and marks that must look the same all round).
  bool taper = true;
};
Paint PaintOf(Rgb fill, Pattern p = Pattern::Plain, Rgb accent = {1, 1, 1});

// Fills the union of the shapes with the paint, its pattern, an optional shadow and highlight
// (each clipped to the union), then outlines the union with one weight (outside the fill).
void DrawUnion(cairo_t* cr, const std::vector<Shape>& shapes, const Paint& paint,
               const Shape& shadow = nullptr, const Shape& highlight = nullptr);
// Fills, with the current source, the outline ring of the shapes together with their inside: an
// even ring `width` wide, or, when tapered, half of it on the lit upper left swelling to
// about 1.3 times it on the lower right.
void LineRing(cairo_t* cr, const std::vector<Shape>& shapes, double width = kLine, bool taper = true);
// Only the outline ring of the union (what a tintable line layer holds).
void OutlineOnly(cairo_t* cr, const std::vector<Shape>& shapes, Rgb line, double width = kLine, bool taper = true);
// Appends a closed stroke shape along the cubic curve (x0, y0) .. (x1, y1) with controls c1, c2:
// `width` across at its middle, narrowing to `endWidth` at both round ends (a line drawn the way
// a brush draws it).
void TaperedCurve(cairo_t* cr, double x0, double y0, double c1x, double c1y, double c2x, double c2y, double x1,
                  double y1, double width, double endWidth);
// The smooth open curve through the points (Catmull-Rom), sampled `perSegment` times between two
// points, ending exactly on the last one.
std::vector<std::pair<double, double>> SmoothOpen(const std::vector<std::pair<double, double>>& pts,
                                                  int perSegment = 10);
// The two edges of a stroke along a centre line: `left` and `right` of the direction of travel,
// `widthAt(u)` apart, u the share of the length (0..1) at each point, kept in `along`.
struct Sides {
  std::vector<std::pair<double, double>> centre, left, right;
  std::vector<double> along;
};
Sides SidesAlong(std::vector<std::pair<double, double>> centre, const std::function<double(double)>& widthAt);
// Appends a closed stroke shape along the smooth open curve through the points: `width` across at
// `peak` (0..1 of its length), easing to `endWidth` at both round ends. Locks, strands, folds.
void TaperedStroke(cairo_t* cr, const std::vector<std::pair<double, double>>& pts, double width, double endWidth,
                   double peak = 0.5);
// An inner line (fold, strand, seam, finger): a tapered stroke through the points in the colour,
// fading to a point at both ends. Use InnerLineOf(fill) for its colour.
void InnerLine(cairo_t* cr, const std::vector<std::pair<double, double>>& pts, Rgb c, double width = kInnerLine,
               double alpha = 1.0);
// Strokes an open path built by `path` with round caps.
void StrokeLine(cairo_t* cr, const std::function<void(cairo_t*)>& path, Rgb c, double width);
// Fills a pattern over the given box (user units) with the current clip.
void FillPattern(cairo_t* cr, Pattern p, Rgb accent, Box area, double scale = 1.0);

// Text drawn upright in y-up user space, centred at (cx, cy) (cy is the middle of the glyphs).
void CenteredText(cairo_t* cr, const std::string& utf8, const char* family, double size, double cx,
                  double cy, Rgb fill, Rgb line, double lineWidth, bool bold = true);
// The largest font size up to `size` at which the text is at most `maxWidth` wide.
double FitTextSize(cairo_t* cr, const std::string& utf8, const char* family, double size, double maxWidth,
                   bool bold = true);

}  // namespace ld::gen
