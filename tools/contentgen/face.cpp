// Face items: eyebrows (A), eyes (B, some blinking), mouths (C, some talking) and face adornments
// (D: blush and freckles marked "D", stickers and face paint otherwise).
#include <cmath>

#include "tools/contentgen/doll.h"
#include "tools/contentgen/item.h"

namespace ld::gen {

namespace {

const Rgb kInk = Hex(0x3A2530);

// ---- A: eyebrows -------------------------------------------------------------------------
void DrawBrow(cairo_t* cr, int shape, Rgb c) {
  const auto& l = L();
  double y = l.browY;
  // A soft, light and warm halo round each brow keeps its shape on the darkest skin; on light
  // skin it is close to the skin itself and does not show.
  const Rgb halo = Mix(c, Hex(0xFFE6D2), 0.62);
  for (int side : {-1, 1}) {
    double s = side;
    auto stroke = [&](double x0, double y0, double cx, double cy, double x1, double y1, double w) {
      // A brush stroke: full at the middle, thin at the tail, a little rounder at the inner end.
      for (int pass = 0; pass < 2; ++pass) {
        const double grow = pass == 0 ? 3.2 : 0;
        cairo_new_path(cr);
        TaperedCurve(cr, s * x0, y0, s * cx, cy, s * cx, cy, s * x1, y1, w * 1.15 + grow, w * 0.35 + grow);
        SetRgb(cr, pass == 0 ? halo : c, pass == 0 ? 0.55 : 1.0);
        cairo_fill(cr);
      }
    };
    switch (shape) {
      case 0: stroke(22, y - 2, 52, y + 12, 86, y, 7); break;
      case 1: stroke(22, y + 1, 55, y + 5, 86, y + 2, 8.5); break;
      case 2: stroke(24, y, 50, y + 16, 84, y + 4, 5); break;
      case 3: stroke(22, y + 9, 50, y + 6, 84, y - 4, 6.5); break;
      case 4: stroke(24, y - 6, 55, y + 2, 88, y + 9, 9.5); break;
      default:
        SetRgb(cr, halo, 0.55);
        Ellipse(cr, s * 50, y + 2, 16.6, 10.1);
        cairo_fill(cr);
        SetRgb(cr, c);
        Ellipse(cr, s * 50, y + 2, 15, 8.5);
        cairo_fill(cr);
        break;
    }
  }
}

// ---- B: eyes -------------------------------------------------------------------------------
// openness 1 open, ~0.45 half closed, 0 closed.
void DrawEye(cairo_t* cr, int side, int style, Rgb iris, double open) {
  const auto& l = L();
  double cx = side * l.eyeX, cy = l.eyeY;
  double rx = 25, ry = 31;
  if (style == 7) { rx = 17, ry = 21; }
  if (style == 4 || open <= 0.05) {
    // Closed: a soft downward arc with two lashes (happy ^ ^ for style 4).
    StrokeLine(cr, [&](cairo_t* k) {
      if (style == 4) {
        cairo_move_to(k, cx - rx, cy - 6);
        cairo_curve_to(k, cx - rx * 0.5, cy + 18, cx + rx * 0.5, cy + 18, cx + rx, cy - 6);
      } else {
        cairo_move_to(k, cx - rx, cy - 2);
        cairo_curve_to(k, cx - rx * 0.5, cy - 16, cx + rx * 0.5, cy - 16, cx + rx, cy - 2);
        cairo_move_to(k, cx + side * rx, cy - 2);
        cairo_line_to(k, cx + side * (rx + 8), cy + 5);
      }
    }, kInk, 5.5);
    return;
  }
  cairo_save(cr);
  if (open < 1) {
    // Half closed: keep the lower part of the eye, lid line on top.
    cairo_rectangle(cr, cx - rx - 12, cy - ry - 6, 2 * rx + 24, ry * (2 * open) + 6);
    cairo_clip(cr);
  }
  double tilt = style == 6 ? 0.18 * side : 0;
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, tilt);
  // White of the eye.
  SetRgb(cr, Hex(0xFFFFFF));
  if (style == 6)
    SmoothClosed(cr, {{-rx, 0}, {-rx * 0.5, ry * 0.8}, {rx * 0.6, ry * 0.8}, {rx * 1.05, ry * 0.15}, {rx * 0.5, -ry * 0.8}, {-rx * 0.5, -ry * 0.8}});
  else
    Ellipse(cr, 0, 0, rx, ry);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  // Iris in two tones, pupil, highlights.
  double ir = rx * 0.84, iry = ry * 0.86;
  SetRgb(cr, iris);
  Ellipse(cr, 0, -3, ir, iry);
  cairo_fill(cr);
  SetRgb(cr, Mix(iris, Hex(0x1A1020), 0.45));
  Ellipse(cr, 0, iry * 0.35, ir, iry * 0.62);
  cairo_fill(cr);
  SetRgb(cr, Mix(iris, Hex(0xFFFFFF), 0.35));
  Ellipse(cr, 0, -iry * 0.6, ir * 0.7, iry * 0.3);
  cairo_fill(cr);
  SetRgb(cr, Hex(0x20141E));
  Ellipse(cr, 0, -2, ir * 0.45, iry * 0.5);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  double hx = -side * 0 - 8, hy = 10;
  if (style == 2) {
    Star(cr, hx, hy, 10, 4, 4);
  } else if (style == 5) {
    Heart(cr, hx, hy, 7);
  } else {
    Circle(cr, hx, hy, style == 7 ? 5 : 7.5);
  }
  cairo_fill(cr);
  Circle(cr, 9, -11, 3.6);
  cairo_fill(cr);
  if (style == 8) {
    Circle(cr, 2, 16, 2.4);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // Outline and the thick upper lash line.
  cairo_new_path(cr);
  SetRgb(cr, kInk);
  cairo_set_line_width(cr, 2.5);
  if (style == 6)
    SmoothClosed(cr, {{-rx, 0}, {-rx * 0.5, ry * 0.8}, {rx * 0.6, ry * 0.8}, {rx * 1.05, ry * 0.15}, {rx * 0.5, -ry * 0.8}, {-rx * 0.5, -ry * 0.8}});
  else
    Ellipse(cr, 0, 0, rx, ry);
  cairo_stroke(cr);
  StrokeLine(cr, [&](cairo_t* k) {
    cairo_arc(k, 0, 0, rx + 1, M_PI * 0.12, M_PI * 0.88);
  }, kInk, style == 7 ? 4 : 6.5);
  if (style == 1 || style == 6 || style == 8) {
    StrokeLine(cr, [&](cairo_t* k) {
      double a = side > 0 ? M_PI * 0.12 : M_PI * 0.88;
      cairo_move_to(k, (rx + 1) * std::cos(a), (rx + 1) * std::sin(a));
      cairo_line_to(k, side * (rx + 11), ry * 0.55);
      cairo_move_to(k, side * (rx - 2), ry * 0.5);
      cairo_line_to(k, side * (rx + 7), ry * 0.95);
    }, kInk, 4);
  }
  if (style == 8) {
    StrokeLine(cr, [&](cairo_t* k) {
      cairo_move_to(k, -rx * 0.3, -ry - 1);
      cairo_line_to(k, -rx * 0.35, -ry - 7);
      cairo_move_to(k, rx * 0.3, -ry - 1);
      cairo_line_to(k, rx * 0.35, -ry - 7);
    }, kInk, 2.5);
  }
  cairo_restore(cr);
  if (open < 1) {
    double ly = cy - ry + ry * 2 * open;
    StrokeLine(cr, [&](cairo_t* k) {
      cairo_move_to(k, cx - rx - 3, ly - 3);
      cairo_curve_to(k, cx - rx * 0.4, ly + 4, cx + rx * 0.4, ly + 4, cx + rx + 3, ly - 3);
    }, kInk, 6);
  }
}

// ---- C: mouths -----------------------------------------------------------------------------
void DrawMouth(cairo_t* cr, int style, Rgb inside, double open) {
  const auto& l = L();
  double y = l.mouthY;
  Rgb line = Hex(0x6A2A3A);
  // Lines of the mouth carry the same light, warm halo as the brows, so a smile still shows on the
  // darkest skin.
  auto lip = [&](const std::function<void(cairo_t*)>& path, Rgb c, double w) {
    cairo_push_group(cr);
    StrokeLine(cr, path, Mix(c, Hex(0xFFE6D2), 0.62), w + 3);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.5);
    StrokeLine(cr, path, c, w);
  };
  auto openMouth = [&](double w, double h, bool teeth, bool tongue) {
    auto outline = [&] {
      cairo_new_path(cr);
      cairo_move_to(cr, -w, y + 4);
      cairo_curve_to(cr, -w * 0.6, y - h, w * 0.6, y - h, w, y + 4);
      cairo_curve_to(cr, w * 0.4, y + 7, -w * 0.4, y + 7, -w, y + 4);
      cairo_close_path(cr);
    };
    outline();
    SetRgb(cr, inside);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    if (tongue) {
      SetRgb(cr, Hex(0xFF8FA0));
      Ellipse(cr, 0, y - h * 0.75, w * 0.55, h * 0.45);
      cairo_fill(cr);
    }
    if (teeth) {
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_rectangle(cr, -w, y - 1, 2 * w, 10);
      cairo_fill(cr);
      // The edge of the teeth, a thin line lighter than the lips.
      StrokeLine(cr, [&](cairo_t* k) { cairo_move_to(k, -w, y - 1); cairo_line_to(k, w, y - 1); }, Mix(line, Rgb{1, 1, 1}, 0.45), 1.6);
    }
    cairo_restore(cr);
    // The tongue and teeth used up the path: the lips go round the whole mouth again.
    outline();
    SetRgb(cr, line);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  };
  switch (style) {
    case 0:
      if (open > 0.2) openMouth(14, 10 + 14 * open, false, true);
      else lip([&](cairo_t* k) { cairo_move_to(k, -14, y + 3); cairo_curve_to(k, -6, y - 7, 6, y - 7, 14, y + 3); }, line, 3.5);
      break;
    case 1: openMouth(18, 16 + 12 * open, false, true); break;
    case 2:
      lip([&](cairo_t* k) {
        cairo_move_to(k, -18, y + 4);
        cairo_curve_to(k, -14, y - 6, -4, y - 6, 0, y + 2);
        cairo_curve_to(k, 4, y - 6, 14, y - 6, 18, y + 4);
      }, line, 3.5);
      if (open > 0.2) {
        SetRgb(cr, inside);
        Ellipse(cr, 0, y - 6 - 4 * open, 7, 4 + 6 * open);
        cairo_fill(cr);
      }
      break;
    case 3:
      SetRgb(cr, inside);
      Ellipse(cr, 0, y - 2, 9 + 3 * open, 11 + 5 * open);
      cairo_fill_preserve(cr);
      SetRgb(cr, line);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      break;
    case 4: openMouth(22, 14 + 10 * open, true, false); break;
    case 5:
      SetRgb(cr, Hex(0xFF8FA0));
      Ellipse(cr, 5, y - 8 - 3 * open, 8, 10);
      cairo_fill_preserve(cr);
      SetRgb(cr, line);
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
      lip([&](cairo_t* k) { cairo_move_to(k, -16, y + 2); cairo_curve_to(k, -6, y - 6, 8, y - 6, 17, y + 2); }, line, 3.5);
      break;
    case 6:
      SetRgb(cr, inside);
      Heart(cr, 0, y - 1, 8 + 2 * open);
      cairo_fill_preserve(cr);
      SetRgb(cr, line);
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
      break;
    case 7:
      lip([&](cairo_t* k) {
        cairo_move_to(k, -18, y);
        for (int i = 1; i <= 6; ++i) cairo_line_to(k, -18 + i * 6, y + ((i % 2) ? 4 : -2) * (1 + open));
      }, line, 3.2);
      break;
    default: openMouth(24, 22 + 10 * open, true, true); break;
  }
}

// ---- D: face adornments -------------------------------------------------------------------
void DrawAdornment(cairo_t* cr, int kind, Rgb c) {
  const auto& l = L();
  double cy = l.cheekY;
  for (int side : {-1, 1}) {
    double cx = side * l.cheekX;
    switch (kind) {
      case 0:  // soft blush
        SetRgb(cr, c, 0.55);
        Ellipse(cr, cx, cy, 26, 14);
        cairo_fill(cr);
        break;
      case 1:  // blush lines
        SetRgb(cr, c, 0.4);
        Ellipse(cr, cx, cy, 24, 12);
        cairo_fill(cr);
        for (int k = -1; k <= 1; ++k)
          StrokeLine(cr, [&](cairo_t* q) { cairo_move_to(q, cx + k * 11 - 4, cy - 7); cairo_line_to(q, cx + k * 11 + 4, cy + 7); }, LineOf(c), 2.6);
        break;
      case 2:  // freckles
        SetRgb(cr, Hex(0xA8694A), 0.75);
        for (int k = 0; k < 5; ++k) Circle(cr, cx + (k - 2) * 8 * side, cy + 6 + ((k % 2) ? 6 : -2), 2.6);
        cairo_fill(cr);
        break;
      case 3:  // heart blush
        SetRgb(cr, c, 0.7);
        Heart(cr, cx, cy, 12);
        cairo_fill(cr);
        break;
      case 4:  // big rosy cheeks with a shine
        SetRgb(cr, c, 0.5);
        Ellipse(cr, cx, cy, 30, 18);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        Circle(cr, cx - 8, cy + 6, 3.5);
        cairo_fill(cr);
        break;
      case 5:  // blush with freckles
        SetRgb(cr, c, 0.4);
        Ellipse(cr, cx, cy, 24, 13);
        cairo_fill(cr);
        SetRgb(cr, Hex(0xA8694A), 0.7);
        for (int k = 0; k < 3; ++k) Circle(cr, cx + (k - 1) * 9, cy + 2 + (k % 2) * 5, 2.4);
        cairo_fill(cr);
        break;
      default: break;
    }
  }
}

void DrawSticker(cairo_t* cr, int kind, Rgb c) {
  const auto& l = L();
  double cx = l.cheekX + 4, cy = l.cheekY + 2;
  Paint p = PaintOf(c);
  switch (kind) {
    case 0: DrawUnion(cr, {[&](cairo_t* k) { Star(k, cx, cy, 20, 9, 5); }}, p); break;
    case 1: DrawUnion(cr, {[&](cairo_t* k) { Heart(k, cx, cy, 16); }}, p); break;
    case 2: {  // plaster
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_rotate(cr, 0.5);
      DrawUnion(cr, {RoundRectShape(-26, -9, 26, 9, 9)}, PaintOf(Hex(0xF6D2B0)));
      SetRgb(cr, Hex(0xE8B890));
      cairo_rectangle(cr, -8, -7, 16, 14);
      cairo_fill(cr);
      cairo_restore(cr);
      break;
    }
    case 3:  // whiskers
      for (int side : {-1, 1})
        for (int k = -1; k <= 1; ++k)
          StrokeLine(cr, [&](cairo_t* q) {
            cairo_move_to(q, side * (l.cheekX - 24), cy + k * 9);
            cairo_line_to(q, side * (l.cheekX + 24), cy + k * 13);
          }, c, 3);
      break;
    case 4: {  // rainbow
      const uint32_t bands[] = {0xFF7F8F, 0xFFC36E, 0xFFE27A, 0x9EE6A8, 0x8FC8F5};
      for (int b = 0; b < 5; ++b)
        StrokeLine(cr, [&](cairo_t* q) { cairo_arc(q, cx, cy - 10, 24 - b * 4.5, 0.1, M_PI - 0.1); }, Hex(bands[b]), 4.5);
      break;
    }
    case 5:  // flower
      DrawUnion(cr, {[&](cairo_t* k) { Flower(k, cx, cy, 24, 5); }}, p);
      SetRgb(cr, Hex(0xFFE27A));
      Circle(cr, cx, cy, 6);
      cairo_fill(cr);
      break;
    case 6:  // sparkles
      DrawUnion(cr, {[&](cairo_t* k) { Star(k, cx - 6, cy + 4, 14, 4, 4); Star(k, cx + 14, cy - 12, 8, 2.5, 4); }}, p);
      break;
    case 7:  // gem tear
      DrawUnion(cr, {[&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, cx - 14, cy - 24);
        cairo_curve_to(k, cx - 24, cy - 6, cx - 14, cy + 6, cx - 14, cy + 10);
        cairo_curve_to(k, cx - 14, cy + 6, cx - 4, cy - 6, cx - 14, cy - 24);
        cairo_close_path(k);
        Ellipse(k, cx - 14, cy - 14, 9, 11);
      }}, p);
      break;
    default: {  // moon and star face paint
      DrawUnion(cr, {[&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_arc(k, cx, cy, 16, 0.9, 2 * M_PI - 0.9);
        cairo_arc_negative(k, cx + 9, cy, 13, 2 * M_PI - 1.3, 1.3);
        cairo_close_path(k);
        Star(k, cx + 20, cy + 14, 7, 3, 5);
      }}, p);
      break;
    }
  }
}

}  // namespace

std::vector<ItemDef> FaceItems(char letter) {
  std::vector<ItemDef> items;
  const auto& l = L();
  const Rgb browColors[] = {Hex(0x5A3B2E), Hex(0x2E2630), Hex(0x8A5A3C), Hex(0xC89A5A), Hex(0xA04A32), Hex(0x9A8A9E)};
  const Rgb mouthInside[] = {Hex(0xC8435E), Hex(0xE0606A), Hex(0xA8345A), Hex(0xD0506E)};
  const Rgb blush[] = {Hex(0xFF8FA8), Hex(0xFF9A80), Hex(0xF07AA0), Hex(0xFFA0B8), Hex(0xE87A8A), Hex(0xFFB0C8)};
  for (int i = 0; i < 36; ++i) {
    ItemDef d;
    d.letter = letter;
    d.index = i;
    switch (letter) {
      case 'A': {
        int shape = i % 6;
        Rgb c = browColors[i / 6];
        d.code = MakeCode('A', i, false);
        d.box = {-130, l.browY - 40, 130, l.browY + 40};
        d.draw = [=](cairo_t* cr, const std::string&, int) { DrawBrow(cr, shape, c); };
        break;
      }
      case 'B': {
        int style = i % 9;
        Rgb iris = IrisColors()[static_cast<size_t>((i / 9 + i) % 8)];
        d.animated = style != 4 && i % 7 == 2;
        d.code = MakeCode('B', i, d.animated);
        d.box = {-130, l.eyeY - 50, 130, l.eyeY + 50};
        if (d.animated) {
          d.frameCount = 3;
          d.sequence = std::vector<int>(18, 0);
          d.sequence.insert(d.sequence.end(), {1, 2, 1});
        }
        d.draw = [=](cairo_t* cr, const std::string&, int f) {
          double open = f == 0 ? 1.0 : (f == 1 ? 0.45 : 0.0);
          for (int side : {-1, 1}) DrawEye(cr, side, style, iris, open);
        };
        break;
      }
      case 'C': {
        int style = i % 9;
        Rgb inside = mouthInside[(i / 9) % 4];
        d.animated = i >= 9 && (style == 1 || style == 8 || style == 3);
        d.code = MakeCode('C', i, d.animated);
        d.box = {-50, l.mouthY - 45, 50, l.mouthY + 25};
        if (d.animated) {
          d.frameCount = 3;
          d.sequence = {0, 1, 2, 1, 0, 0, 1, 2, 2, 1, 0, 0, 0, 0};
        }
        bool anim = d.animated;
        d.draw = [=](cairo_t* cr, const std::string&, int f) { DrawMouth(cr, style, inside, anim ? f * 0.5 : 0.0); };
        break;
      }
      default: {  // 'D'
        bool blushKind = i < 18;
        int kind = blushKind ? i % 6 : (i - 18) % 9;
        Rgb c = blushKind ? blush[i / 6] : ClothesColor(i * 5 + 1);
        d.code = MakeCode('D', i, false, blushKind ? "D" : (kind == 3 || kind == 4 || kind == 8 ? "P" : "S"));
        d.box = {-170, l.cheekY - 60, 170, l.cheekY + 60};
        d.buttonClosesPair = true;
        d.draw = [=](cairo_t* cr, const std::string&, int) {
          if (blushKind) DrawAdornment(cr, kind, c);
          else DrawSticker(cr, kind, c);
        };
        break;
      }
    }
    items.push_back(std::move(d));
  }
  return items;
}

std::vector<ItemDef> ItemsOf(char letter) {
  if (letter <= 'D') return FaceItems(letter);
  if (letter <= 'G') return HairItems(letter);
  if (letter <= 'M') return ClothesItems(letter);
  if (letter <= 'R') return AccessoryItems(letter);
  if (letter <= 'W') return MultiItems(letter);
  return BackgroundItems();
}

}  // namespace ld::gen
