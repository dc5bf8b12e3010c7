// Art of "Surprise me": the dice button of the game screen and the small lock that marks a tab
// (or the colour button) the dice leaves alone.
#include <cmath>

#include "tools/contentgen/pipeline.h"

namespace ld::gen {

SurfacePtr DrawnPicture(double w, double h, const std::function<void(cairo_t*)>& draw) {
  Layer l = NewLayer({-w / 2, -h / 2, w / 2, h / 2});
  {
    Ctx c(l);
    draw(c);
  }
  return l.surface;
}

void RoundButtonBody(cairo_t* cr, double size, Rgb fill) {
  const double r = size / 2 - 6;
  cairo_set_source_rgba(cr, 0.35, 0.2, 0.35, 0.16);
  Circle(cr, 0, -5, r);
  cairo_fill(cr);
  Paint p = PaintOf(fill);
  p.line = LineOf(fill);
  p.lineWidth = 3;
  DrawUnion(cr, {CircleShape(0, 0, r - 4)}, p, nullptr, [=](cairo_t* k) { Ellipse(k, 0, r * 0.45, r * 0.7, r * 0.32); });
}

namespace {

// A white die tilted a little, showing five pips, with a second one peeking behind it.
void Dice(cairo_t* cr) {
  const Rgb ink = Hex(0x6A3A5A);
  auto die = [&](double cx, double cy, double half, double turn, int pips, Rgb face) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    Paint p = PaintOf(face);
    p.line = ink;
    p.lineWidth = 3.5;
    DrawUnion(cr, {RoundRectShape(-half, -half, half, half, half * 0.32)}, p);
    SetRgb(cr, ink);
    const double d = half * 0.5, pr = half * 0.16;
    auto pip = [&](double x, double y) {
      Circle(cr, x, y, pr);
      cairo_fill(cr);
    };
    if (pips == 5) {
      for (double sx : {-d, d})
        for (double sy : {-d, d}) pip(sx, sy);
      pip(0, 0);
    } else {
      pip(-d, d);
      pip(d, -d);
    }
    cairo_restore(cr);
  };
  die(12, 10, 15, 0.35, 2, Hex(0xFFE6F0));
  die(-6, -4, 21, -0.22, 5, Hex(0xFFFFFF));
  // Two little sparks: the dice has just been thrown.
  SetRgb(cr, Hex(0xFFFFFF));
  Star(cr, -28, 24, 8, 3, 4);
  cairo_fill(cr);
  Star(cr, 28, -22, 6, 2.4, 4);
  cairo_fill(cr);
}

// A padlock on a white disc: the body and its shackle in the accent plum.
void Lock(cairo_t* cr) {
  const Rgb ink = Hex(0x6A3A5A);
  Paint disc = PaintOf(Hex(0xFFFFFF));
  disc.line = ink;
  disc.lineWidth = 2.5;
  DrawUnion(cr, {CircleShape(0, 0, 17)}, disc);
  cairo_set_line_width(cr, 3.2);
  SetRgb(cr, ink);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 2, 6, 0, M_PI);
  cairo_stroke(cr);
  Paint body = PaintOf(Hex(0xFFC36E));
  body.line = ink;
  body.lineWidth = 2.2;
  DrawUnion(cr, {RoundRectShape(-9, -11, 9, 3, 3)}, body);
  SetRgb(cr, ink);
  Circle(cr, 0, -4, 2);
  cairo_fill(cr);
}

}  // namespace

void AddSurpriseArtJobs(const fs::path& out, Jobs& jobs) {
  jobs.Add([out] {
    WritePicture(DrawnPicture(96, 96, [](cairo_t* cr) {
                   RoundButtonBody(cr, 96, Hex(0x8FD0F5));
                   Dice(cr);
                 }).get(),
                 out / "UI/Game/ButtonSurprise");
    WritePicture(DrawnPicture(38, 38, Lock).get(), out / "UI/Game/Lock");
  });
}

}  // namespace ld::gen
