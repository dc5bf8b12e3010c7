// Pictures that let a child who cannot read follow the windows that ask something: the grown-up
// and child of the age window and the grown-up check, the pictures beside each confirmation (the
// doll cleared, the trash, a door, a slot being replaced), the warning-red answers that destroy
// something and the green answer that keeps things, and the number pad's enter key.
#include <cmath>
#include <functional>
#include <initializer_list>

#include "tools/contentgen/pipeline.h"

namespace ld::gen {
namespace {

const Rgb kWhite = Hex(0xFFFFFF);
const Rgb kWarn = Hex(0xE8606E);
const Rgb kSafe = Hex(0x5DBE80);
const Rgb kSkin = Hex(0xF6CFB4);
const Rgb kInk = Hex(0x6A3A5A);

SurfacePtr Picture(double w, double h, const std::function<void(cairo_t*)>& draw) {
  Layer l = NewLayer({-w / 2, -h / 2, w / 2, h / 2});
  {
    Ctx c(l);
    draw(c);
  }
  return l.surface;
}

void Tick(cairo_t* cr, double s, Rgb c, double width) {
  StrokeLine(cr, [s](cairo_t* k) {
    cairo_move_to(k, -0.42 * s, 0.02 * s);
    cairo_line_to(k, -0.12 * s, -0.3 * s);
    cairo_line_to(k, 0.45 * s, 0.32 * s);
  }, c, width);
}

// A person of height `h` standing on y = `foot`: round head with hair, a rounded body and legs.
void Person(cairo_t* cr, double x, double foot, double h, Rgb clothes, Rgb hair, bool bow) {
  const double head = h * 0.2, body_top = foot + h * 0.62;
  DrawUnion(cr, {RoundRectShape(x - h * 0.13, foot, x - h * 0.03, foot + h * 0.3, h * 0.04),
                 RoundRectShape(x + h * 0.03, foot, x + h * 0.13, foot + h * 0.3, h * 0.04)},
            PaintOf(Hex(0x7A8AC8)));
  DrawUnion(cr, {RoundRectShape(x - h * 0.2, foot + h * 0.25, x + h * 0.2, body_top, h * 0.12)}, PaintOf(clothes));
  DrawUnion(cr, {CircleShape(x, body_top + head * 0.9, head)}, PaintOf(kSkin));
  DrawUnion(cr, {EllipseShape(x, body_top + head * 1.45, head * 1.02, head * 0.55)}, PaintOf(hair));
  if (bow) DrawUnion(cr, {CircleShape(x + head * 0.9, body_top + head * 1.7, head * 0.32)}, PaintOf(Hex(0xFF7FB0)));
  cairo_set_source_rgb(cr, kInk.r, kInk.g, kInk.b);
  Circle(cr, x - head * 0.35, body_top + head * 0.85, head * 0.1);
  Circle(cr, x + head * 0.35, body_top + head * 0.85, head * 0.1);
  cairo_fill(cr);
  StrokeLine(cr, [=](cairo_t* k) { cairo_arc_negative(k, x, body_top + head * 0.6, head * 0.3, -0.3, -M_PI + 0.3); },
             kInk, head * 0.1);
}

// Inside a 120-unit picture: the circle and everyone in it stay clear of the edges.
void GrownUpAndChild(cairo_t* cr) {
  DrawUnion(cr, {CircleShape(0, 0, 55)}, PaintOf(Hex(0xFFF3F8)));
  Person(cr, -17, -42, 88, Hex(0x8FB8F0), Hex(0x8A5A3A), false);
  Person(cr, 25, -42, 58, Hex(0xFF9EC4), Hex(0xC8803A), true);
}

// Whose age the age window asks: the child, in a glow, beside the grown-up who helps.
void AgeOfChild(cairo_t* cr) {
  DrawUnion(cr, {CircleShape(0, 0, 55)}, PaintOf(Hex(0xFFF3F8)));
  DrawUnion(cr, {CircleShape(25, -8, 34)}, PaintOf(Hex(0xFFE7A0)));
  Person(cr, -20, -42, 88, Hex(0x8FB8F0), Hex(0x8A5A3A), false);
  Person(cr, 25, -38, 58, Hex(0xFF9EC4), Hex(0xC8803A), true);
  for (int k = 0; k < 2; ++k) {
    cairo_set_source_rgb(cr, 1, 0.72, 0.2);
    Star(cr, 8 + k * 40, 30 - k * 8, 7, 3, 4);
    cairo_fill(cr);
  }
}

// A little dress of height `s`, its waist at (x, y), turned by `angle`.
void Dress(cairo_t* cr, double x, double y, double s, double angle, Rgb fill) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  DrawUnion(cr, {PolyShape({{-0.16 * s, 0.02 * s}, {0.16 * s, 0.02 * s}, {0.42 * s, -0.6 * s}, {-0.42 * s, -0.6 * s}}),
                 RoundRectShape(-0.17 * s, -0.04 * s, 0.17 * s, 0.3 * s, 0.05 * s),
                 RoundRectShape(-0.15 * s, 0.2 * s, -0.07 * s, 0.4 * s, 0.03 * s),
                 RoundRectShape(0.07 * s, 0.2 * s, 0.15 * s, 0.4 * s, 0.03 * s)},
            PaintOf(fill));
  StrokeLine(cr, [s](cairo_t* k) { cairo_move_to(k, -0.17 * s, 0); cairo_line_to(k, 0.17 * s, 0); }, kWhite, 0.06 * s);
  cairo_restore(cr);
}

// A sun hat of width `s` with its ribbon, its brim's middle at (x, y), turned by `angle`.
void Hat(cairo_t* cr, double x, double y, double s, double angle, Rgb fill, Rgb ribbon) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  DrawUnion(cr, {EllipseShape(0, 0, 0.5 * s, 0.13 * s), RoundRectShape(-0.26 * s, -0.02 * s, 0.26 * s, 0.3 * s, 0.16 * s)},
            PaintOf(fill));
  DrawUnion(cr, {RoundRectShape(-0.26 * s, 0.04 * s, 0.26 * s, 0.12 * s, 0.02 * s)}, PaintOf(ribbon));
  cairo_restore(cr);
}

// Dots growing along a curve from (x0, y0) to (x1, y1), bowed by `bow`: the way something flew.
void Trail(cairo_t* cr, double x0, double y0, double x1, double y1, double bow) {
  const double mx = (x0 + x1) / 2 - (y1 - y0) * bow, my = (y0 + y1) / 2 + (x1 - x0) * bow;
  cairo_set_source_rgb(cr, 0.78, 0.62, 0.78);
  for (int k = 0; k < 4; ++k) {
    const double t = k / 3.0, u = 1 - t;
    Circle(cr, u * u * x0 + 2 * u * t * mx + t * t * x1, u * u * y0 + 2 * u * t * my + t * t * y1, 1.6 + t * 1.6);
    cairo_fill(cr);
  }
}

// Starting the outfit again: the doll back in its plain underclothes while its dress and hat fly
// off along their trails.
void DollCleared(cairo_t* cr) {
  DrawUnion(cr, {CircleShape(0, 0, 70)}, PaintOf(Hex(0xFFF3F8)));
  Person(cr, -24, -56, 96, Hex(0xF3E3EE), Hex(0x8A5A3A), false);
  Trail(cr, 0, 2, 16, -2, -0.2);
  Dress(cr, 42, 4, 48, -0.4, Hex(0xFF7FB0));
  Trail(cr, 0, 38, 10, 46, 0.25);
  Hat(cr, 30, 48, 38, -0.35, Hex(0xFFD66E), Hex(0x8FB8F0));
  cairo_set_source_rgb(cr, 1, 0.78, 0.25);
  Star(cr, 14, -40, 9, 3.6, 4);
  cairo_fill(cr);
}

void Trash(cairo_t* cr, double s, Rgb fill) {
  DrawUnion(cr, {RoundRectShape(-0.34 * s, -0.46 * s, 0.34 * s, 0.26 * s, 0.08 * s)}, PaintOf(fill));
  DrawUnion(cr, {RoundRectShape(-0.44 * s, 0.28 * s, 0.44 * s, 0.4 * s, 0.05 * s),
                 RoundRectShape(-0.12 * s, 0.36 * s, 0.12 * s, 0.48 * s, 0.04 * s)},
            PaintOf(fill));
  for (double x : {-0.16, 0.0, 0.16})
    StrokeLine(cr, [=](cairo_t* k) { cairo_move_to(k, x * s, -0.34 * s); cairo_line_to(k, x * s, 0.14 * s); }, LineOf(fill), 0.05 * s);
}

void Door(cairo_t* cr, double s, Rgb fill, bool open) {
  DrawUnion(cr, {RoundRectShape(-0.32 * s, -0.48 * s, 0.32 * s, 0.48 * s, 0.06 * s)}, PaintOf(Hex(0xFFF0C8)));
  const double x1 = open ? 0.05 * s : 0.28 * s;
  DrawUnion(cr, {PolyShape({{-0.28 * s, -0.44 * s}, {x1, -0.5 * s}, {x1, 0.5 * s}, {-0.28 * s, 0.44 * s}})}, PaintOf(fill));
  DrawUnion(cr, {CircleShape(x1 - 0.09 * s, 0, 0.045 * s)}, PaintOf(Hex(0xFFD04E)));
  if (open)
    StrokeLine(cr, [=](cairo_t* k) { cairo_move_to(k, 0.12 * s, 0); cairo_line_to(k, 0.46 * s, 0); cairo_move_to(k, 0.34 * s, 0.12 * s);
                                     cairo_line_to(k, 0.46 * s, 0); cairo_line_to(k, 0.34 * s, -0.12 * s); },
               kInk, 0.07 * s);
}

// A save slot whose old outfit gives way to the new one.
void SlotReplaced(cairo_t* cr, double s) {
  Paint slot = PaintOf(kWhite);
  slot.line = Hex(0xF3C3DA);
  DrawUnion(cr, {RoundRectShape(-0.36 * s, -0.46 * s, 0.2 * s, 0.3 * s, 0.08 * s)}, slot);
  Person(cr, -0.08 * s, -0.38 * s, 0.58 * s, Hex(0xC8C0C8), Hex(0xA8A0A8), false);
  DrawUnion(cr, {RoundRectShape(-0.12 * s, -0.3 * s, 0.44 * s, 0.46 * s, 0.08 * s)}, PaintOf(Hex(0xFFF3D6)));
  Person(cr, 0.16 * s, -0.22 * s, 0.58 * s, Hex(0xFF9EC4), Hex(0x8A5A3A), true);
}

void Cross(cairo_t* cr, double s, Rgb c, double width) {
  StrokeLine(cr, [s](cairo_t* k) {
    cairo_move_to(k, -0.32 * s, -0.32 * s);
    cairo_line_to(k, 0.32 * s, 0.32 * s);
    cairo_move_to(k, 0.32 * s, -0.32 * s);
    cairo_line_to(k, -0.32 * s, 0.32 * s);
  }, c, width);
}

// A pill answer of the info popup (580 x 192 px, or 440 x 192 for the narrower windows): its
// picture in a white circle at the left end, room for the caption on the right.
SurfacePtr Answer(Rgb fill, const std::function<void(cairo_t*)>& mark, double w = 290) {
  const double h = 96;
  return Picture(w, h, [=](cairo_t* cr) {
    cairo_set_source_rgba(cr, 0.35, 0.2, 0.35, 0.22);
    RoundRect(cr, -w / 2 + 6, -h / 2 + 2, w / 2 - 6, h / 2 - 12, h / 2 - 8);
    cairo_fill(cr);
    Paint p = PaintOf(fill);
    p.line = kWhite;
    p.lineWidth = 4;
    DrawUnion(cr, {RoundRectShape(-w / 2 + 8, -h / 2 + 10, w / 2 - 8, h / 2 - 6, h / 2 - 8)}, p, nullptr,
              [=](cairo_t* k) { Ellipse(k, 0, h * 0.25, w * 0.4, h * 0.16); });
    DrawUnion(cr, {CircleShape(-w / 2 + h / 2 + 4, 2, 34)}, PaintOf(kWhite));
    cairo_save(cr);
    cairo_translate(cr, -w / 2 + h / 2 + 4, 2);
    mark(cr);
    cairo_restore(cr);
  });
}

void SafetyArt(const std::filesystem::path& out) {
  auto save = [&](const std::string& path, const SurfacePtr& s) { WritePicture(s.get(), out / path); };
  save("UI/Window/GrownUpAndChild", Picture(120, 120, GrownUpAndChild));
  save("UI/Window/AgeOfChild", Picture(120, 120, AgeOfChild));
  save("UI/Window/KeyEnter", Picture(124, 124, [](cairo_t* cr) {
    cairo_set_source_rgba(cr, 0.35, 0.2, 0.35, 0.2);
    Circle(cr, 0, -5, 56);
    cairo_fill(cr);
    Paint p = PaintOf(kSafe);
    p.line = kWhite;
    p.lineWidth = 4;
    DrawUnion(cr, {CircleShape(0, 0, 54)}, p);
    Tick(cr, 64, kWhite, 13);
  }));
  // The pictures beside a confirmation's text.
  save("UI/Info/PictureReset", Picture(150, 150, DollCleared));
  save("UI/Info/PictureDelete", Picture(150, 150, [](cairo_t* cr) {
    DrawUnion(cr, {CircleShape(0, 0, 70)}, PaintOf(Hex(0xFFF3F8)));
    Trash(cr, 110, Hex(0xEE8A94));
  }));
  save("UI/Info/PictureExit", Picture(150, 150, [](cairo_t* cr) {
    DrawUnion(cr, {CircleShape(0, 0, 70)}, PaintOf(Hex(0xFFF3F8)));
    Door(cr, 110, Hex(0xC88A5A), true);
  }));
  save("UI/Info/PictureOverwrite", Picture(150, 150, [](cairo_t* cr) {
    DrawUnion(cr, {CircleShape(0, 0, 70)}, PaintOf(Hex(0xFFF3F8)));
    SlotReplaced(cr, 120);
  }));
  // Answers: red where something goes away, green where everything stays. Every picture name
  // has its answer (UI/Info/Button + name) for the questions whose answer destroys something.
  save("UI/Info/ButtonReset", Answer(kWarn, [](cairo_t* cr) { cairo_scale(cr, 0.42, 0.42); DollCleared(cr); }));
  save("UI/Info/ButtonDelete", Answer(kWarn, [](cairo_t* cr) { Trash(cr, 50, kWarn); }));
  save("UI/Info/ButtonExit", Answer(kWarn, [](cairo_t* cr) { Door(cr, 52, Hex(0xC88A5A), true); }));
  save("UI/Info/ButtonOverwrite", Answer(kWarn, [](cairo_t* cr) { SlotReplaced(cr, 54); }));
  save("UI/Info/ButtonYes", Answer(kSafe, [](cairo_t* cr) { Tick(cr, 46, kSafe, 9); }));
  save("UI/Info/ButtonCancel", Answer(Hex(0xB8A8D0), [](cairo_t* cr) { Cross(cr, 44, Hex(0x9A88B8), 9); }));
  save("UI/Window/ButtonWeb", Answer(Hex(0x7FA8E8), [](cairo_t* cr) {
    Paint globe = PaintOf(Hex(0x8FD0F5));
    globe.line = Hex(0x4A78B8);
    DrawUnion(cr, {CircleShape(0, 0, 24)}, globe);
    for (auto path : std::initializer_list<std::function<void(cairo_t*)>>{
             [](cairo_t* k) { cairo_move_to(k, -24, 0); cairo_line_to(k, 24, 0); },
             [](cairo_t* k) { cairo_move_to(k, 0, -24); cairo_line_to(k, 0, 24); },
             [](cairo_t* k) { cairo_save(k); cairo_scale(k, 0.45, 1); cairo_arc(k, 0, 0, 24, 0, 2 * M_PI); cairo_restore(k); }})
      StrokeLine(cr, path, Hex(0x4A78B8), 3);
  }, 280));
  save("UI/Info/ButtonKeep", Answer(kSafe, [](cairo_t* cr) {
    DrawUnion(cr, {[](cairo_t* k) { Heart(k, 0, -2, 22); }}, PaintOf(Hex(0xFF7FB0)));
  }));
}

}  // namespace

void AddSafetyArtJobs(const std::filesystem::path& out, Jobs& jobs) {
  jobs.Add([out] { SafetyArt(out); });
}

}  // namespace ld::gen
