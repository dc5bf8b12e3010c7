// Art of the gallery: full-screen mode's gallery button, the toggle that keeps or leaves out the
// background of a picture, and the large view's wear button.
#include <cmath>

#include "tools/contentgen/pipeline.h"

namespace ld::gen {
namespace {

const Rgb kInk = Hex(0x6A3A5A);

// A photo: a white card with a hill and a sun on sky, turned by `turn`.
void Photo(cairo_t* cr, double cx, double cy, double w, double h, double turn) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, turn);
  Paint card = PaintOf(Hex(0xFFFFFF));
  card.line = kInk;
  card.lineWidth = 3;
  DrawUnion(cr, {RoundRectShape(-w / 2, -h / 2, w / 2, h / 2, 3)}, card);
  const double m = 4;
  SetRgb(cr, Hex(0xBFE6FF));
  cairo_rectangle(cr, -w / 2 + m, -h / 2 + m, w - 2 * m, h - 2 * m);
  cairo_fill(cr);
  SetRgb(cr, Hex(0x7CCB8E));
  cairo_new_path(cr);
  cairo_move_to(cr, -w / 2 + m, -h / 2 + m);
  cairo_line_to(cr, -w / 2 + m, -h / 2 + m + h * 0.25);
  cairo_curve_to(cr, -w * 0.1, h * 0.15, w * 0.1, -h * 0.05, w / 2 - m, -h / 2 + m + h * 0.2);
  cairo_line_to(cr, w / 2 - m, -h / 2 + m);
  cairo_close_path(cr);
  cairo_fill(cr);
  SetRgb(cr, Hex(0xFFC36E));
  Circle(cr, w * 0.2, h * 0.22, w * 0.13);
  cairo_fill(cr);
  cairo_restore(cr);
}

void GalleryIcon(cairo_t* cr) {
  Photo(cr, -8, 3, 30, 38, -0.28);
  Photo(cr, 8, -3, 30, 38, 0.16);
}

// A small doll: head, hair bun and a dress, in the accent colours.
void Doll(cairo_t* cr, double cx, double cy, double s) {
  Paint dress = PaintOf(Hex(0xFF7FB0));
  dress.line = kInk;
  dress.lineWidth = 2.2;
  DrawUnion(cr, {PolyShape({{cx - 9 * s, cy - 14 * s}, {cx + 9 * s, cy - 14 * s}, {cx + 4 * s, cy + 3 * s}, {cx - 4 * s, cy + 3 * s}})},
            dress);
  Paint head = PaintOf(Hex(0xFFE3D3));
  head.line = kInk;
  head.lineWidth = 2.2;
  DrawUnion(cr, {CircleShape(cx, cy + 9 * s, 6.5 * s)}, head);
  SetRgb(cr, kInk);
  Circle(cr, cx, cy + 16.5 * s, 3 * s);
  cairo_fill(cr);
}

// The picture the toggle makes: the doll on a checkerboard (no background) or on a coloured one.
void TransparentIcon(cairo_t* cr, bool transparent) {
  const double half = 19;
  cairo_save(cr);
  RoundRect(cr, -half, -half, half, half, 5);
  cairo_clip(cr);
  if (transparent) {
    const double cell = half / 2.5;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) {
        SetRgb(cr, (x + y) % 2 ? Hex(0xD9D2DC) : Hex(0xFFFFFF));
        cairo_rectangle(cr, -half + x * cell, -half + y * cell, cell, cell);
        cairo_fill(cr);
      }
  } else {
    SetRgb(cr, Hex(0xBFE6FF));
    cairo_paint(cr);
    SetRgb(cr, Hex(0x7CCB8E));
    cairo_rectangle(cr, -half, -half, 2 * half, half * 0.6);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  cairo_set_line_width(cr, 3);
  SetRgb(cr, kInk);
  RoundRect(cr, -half, -half, half, half, 5);
  cairo_stroke(cr);
  Doll(cr, 0, -2, 1.05);
}

// A T-shirt with a sparkle: put this outfit on.
void WearIcon(cairo_t* cr) {
  Paint shirt = PaintOf(Hex(0xFFFFFF));
  shirt.line = kInk;
  shirt.lineWidth = 3.5;
  DrawUnion(cr,
            {PolyShape({{-9, 22}, {-30, 12}, {-36, -2}, {-22, -8}, {-19, -4}, {-19, -28}, {19, -28}, {19, -4}, {22, -8},
                        {36, -2}, {30, 12}, {9, 22}, {4, 16}, {-4, 16}})},
            shirt);
  SetRgb(cr, Hex(0xFF7FB0));
  Heart(cr, 0, -6, 11);
  cairo_fill(cr);
  SetRgb(cr, Hex(0xFFF3B0));
  Star(cr, 30, 28, 9, 3.5, 4);
  cairo_fill(cr);
}

}  // namespace

void AddGalleryArtJobs(const fs::path& out, Jobs& jobs) {
  jobs.Add([out] {
    WritePicture(DrawnPicture(96, 96, [](cairo_t* cr) {
                   RoundButtonBody(cr, 96, Hex(0xFFB48F));
                   GalleryIcon(cr);
                 }).get(),
                 out / "UI/Game/ButtonGallery");
    for (bool on : {true, false})
      WritePicture(DrawnPicture(96, 96, [on](cairo_t* cr) {
                     RoundButtonBody(cr, 96, on ? Hex(0x7FD8C4) : Hex(0xC8C0D8));
                     TransparentIcon(cr, on);
                   }).get(),
                   out / (on ? "UI/Game/ButtonTransparentOn" : "UI/Game/ButtonTransparentOff"));
    WritePicture(DrawnPicture(120, 120, [](cairo_t* cr) {
                   RoundButtonBody(cr, 120, Hex(0x6CCB8E));
                   cairo_save(cr);
                   cairo_scale(cr, 1.15, 1.15);
                   WearIcon(cr);
                   cairo_restore(cr);
                 }).get(),
                 out / "UI/Gallery/ButtonWear");
  });
}

}  // namespace ld::gen
