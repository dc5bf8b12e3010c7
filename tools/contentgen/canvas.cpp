// Drawing helpers of the content generator (see canvas.h).
#include "tools/contentgen/canvas.h"

#include <png.h>
#define QOI_IMPLEMENTATION
#include <qoi.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>


namespace ld::gen {

namespace {
std::atomic<int> g_pngLevel{3};
}

Rgb Hex(uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

std::string HexString(Rgb c) {
  auto b = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", b(c.r), b(c.g), b(c.b));
  return buf;
}

Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb LineOf(Rgb f) {
  // Darker shade of the fill, pulled a little towards a warm plum so pale fills keep a soft line.
  Rgb d{f.r * 0.55, f.g * 0.48, f.b * 0.52};
  return Mix(d, Hex(0x4A2C3A), 0.25);
}
Rgb ShadeOf(Rgb f) { return Mix(Rgb{f.r * 0.86, f.g * 0.82, f.b * 0.88}, Hex(0x8870A0), 0.06); }
Rgb InnerLineOf(Rgb f) { return Mix(LineOf(f), f, 0.38); }
Rgb LightOf(Rgb f) { return Mix(f, Rgb{1, 1, 1}, 0.45); }

void SetRgb(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

SurfacePtr NewSurface(int w, int h) {
  return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1)),
                    cairo_surface_destroy);
}

Layer NewLayer(Box box, double ppu) {
  int w = static_cast<int>(std::lround(box.W() * ppu));
  int h = static_cast<int>(std::lround(box.H() * ppu));
  return {NewSurface(w, h), box, ppu};
}

Ctx::Ctx(const Layer& layer) : cr(cairo_create(layer.surface.get())) {
  cairo_scale(cr, layer.ppu, -layer.ppu);
  cairo_translate(cr, -layer.box.x0, -layer.box.y1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}
Ctx::~Ctx() { cairo_destroy(cr); }

PixRect AlphaBounds(cairo_surface_t* s) {
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x) {
      if ((row[x] >> 24) > 4) {
        first = x;
        break;
      }
    }
    if (first < 0) continue;
    for (int x = w - 1; x >= first; --x) {
      if ((row[x] >> 24) > 4) {
        last = x;
        break;
      }
    }
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

PixRect Union(PixRect a, PixRect b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

PixRect AlignCrop(PixRect r, int maxW, int maxH) {
  if (r.Empty()) return {0, 0, 4, 4};
  auto align = [](int pos, int len, int max, int& outPos, int& outLen) {
    int p = pos - (pos & 1);
    int e = pos + len;
    int l = e - p;
    l = (l + 3) / 4 * 4;
    if (p + l > max) p = std::max(0, (max - l) & ~1);
    outPos = p;
    outLen = l;
  };
  PixRect o;
  align(r.x, r.w, maxW, o.x, o.w);
  align(r.y, r.h, maxH, o.y, o.h);
  return o;
}

SurfacePtr Crop(cairo_surface_t* s, PixRect r) {
  SurfacePtr out = NewSurface(r.w, r.h);
  cairo_t* cr = cairo_create(out.get());
  cairo_set_source_surface(cr, s, -r.x, -r.y);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  return out;
}

Box BoxOf(const Layer& layer, PixRect r) {
  double x0 = layer.box.x0 + r.x / layer.ppu;
  double y1 = layer.box.y1 - r.y / layer.ppu;
  return {x0, y1 - r.h / layer.ppu, x0 + r.w / layer.ppu, y1};
}

SurfacePtr Tinted(cairo_surface_t* s, Rgb c) {
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  SurfacePtr out = NewSurface(w, h);
  int ss = cairo_image_surface_get_stride(s), ds = cairo_image_surface_get_stride(out.get());
  const unsigned char* src = cairo_image_surface_get_data(s);
  unsigned char* dst = cairo_image_surface_get_data(out.get());
  int mr = static_cast<int>(std::lround(c.r * 256)), mg = static_cast<int>(std::lround(c.g * 256)),
      mb = static_cast<int>(std::lround(c.b * 256));
  for (int y = 0; y < h; ++y) {
    const uint32_t* in = reinterpret_cast<const uint32_t*>(src + y * ss);
    uint32_t* o = reinterpret_cast<uint32_t*>(dst + y * ds);
    for (int x = 0; x < w; ++x) {
      uint32_t p = in[x];
      uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      r = (r * mr) >> 8;
      g = (g * mg) >> 8;
      b = (b * mb) >> 8;
      o[x] = (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
    }
  }
  cairo_surface_mark_dirty(out.get());
  return out;
}

void Over(cairo_surface_t* dst, cairo_surface_t* src, double x, double y) {
  cairo_t* cr = cairo_create(dst);
  cairo_set_source_surface(cr, src, x, y);
  cairo_paint(cr);
  cairo_destroy(cr);
}

void LogError(const std::string& text) { std::fprintf(stderr, "contentgen: error: %s\n", text.c_str()); }
void LogInfo(const std::string& text) { std::fprintf(stderr, "contentgen: %s\n", text.c_str()); }

void SetPngLevel(int level) { g_pngLevel = level; }

namespace {

// The surface as straight-alpha RGBA bytes (cairo keeps premultiplied native-endian ARGB).
std::vector<unsigned char> StraightRgba(cairo_surface_t* s, int& w, int& h) {
  cairo_surface_flush(s);
  w = cairo_image_surface_get_width(s);
  h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y) {
    const uint32_t* in = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = in[x], a = p >> 24;
      if (a == 0) continue;
      auto un = [a](uint32_t c) { return static_cast<unsigned char>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
      unsigned char* o = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      o[0] = un((p >> 16) & 0xFF);
      o[1] = un((p >> 8) & 0xFF);
      o[2] = un(p & 0xFF);
      o[3] = static_cast<unsigned char>(a);
    }
  }
  return rgba;
}

// Gives each invisible pixel beside visible ones the average colour of those neighbours (its
// alpha stays 0). Linear filtering samples that one ring beyond the edge; left black, it darkens
// every outline on renderers that blend straight alpha.
void BleedEdges(std::vector<unsigned char>& rgba, int w, int h) {
  std::vector<unsigned char> alpha(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = rgba[i * 4 + 3];
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (alpha[static_cast<size_t>(y) * w + x] != 0) continue;
      int r = 0, g = 0, b = 0, n = 0;
      for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy)
        for (int xx = std::max(0, x - 1); xx <= std::min(w - 1, x + 1); ++xx) {
          if (alpha[static_cast<size_t>(yy) * w + xx] == 0) continue;
          const unsigned char* q = &rgba[(static_cast<size_t>(yy) * w + xx) * 4];
          r += q[0], g += q[1], b += q[2], ++n;
        }
      if (n == 0) continue;
      unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<unsigned char>(r / n), p[1] = static_cast<unsigned char>(g / n), p[2] = static_cast<unsigned char>(b / n);
    }
  }
}

FILE* OpenForWriting(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  FILE* fp = std::fopen(file.c_str(), "wb");
  if (!fp) LogError("cannot write " + file.string());
  return fp;
}

}  // namespace

bool WritePng(cairo_surface_t* s, const std::filesystem::path& file) {
  int w = 0, h = 0;
  const std::vector<unsigned char> rgba = StraightRgba(s, w, h);
  FILE* fp = OpenForWriting(file);
  if (!fp) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
    LogError("png encoding failed for " + file.string());
    return false;
  }
  png_init_io(png, fp);
  png_set_compression_level(png, g_pngLevel.load());
  png_set_filter(png, 0, PNG_FILTER_SUB | PNG_FILTER_UP);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, &rgba[static_cast<size_t>(y) * w * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(fp);
  return true;
}

std::string PictureFile(const std::string& stem) { return stem + kPictureExt; }

bool WritePicture(cairo_surface_t* s, const std::filesystem::path& stem) {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba = StraightRgba(s, w, h);
  BleedEdges(rgba, w, h);
  const qoi_desc desc{static_cast<unsigned>(w), static_cast<unsigned>(h), 4, QOI_SRGB};
  int size = 0;
  std::unique_ptr<void, decltype(&std::free)> encoded(qoi_encode(rgba.data(), &desc, &size), &std::free);
  std::filesystem::path file = stem;
  file += kPictureExt;
  if (!encoded) {
    LogError("qoi encoding failed for " + file.string());
    return false;
  }
  FILE* fp = OpenForWriting(file);
  if (!fp) return false;
  const bool ok = std::fwrite(encoded.get(), 1, static_cast<size_t>(size), fp) == static_cast<size_t>(size);
  if (std::fclose(fp) != 0 || !ok) {
    LogError("cannot write " + file.string());
    return false;
  }
  return true;
}

SurfacePtr ReadPicture(const std::filesystem::path& stem) {
  std::filesystem::path file = stem;
  file += kPictureExt;
  qoi_desc desc{};
  std::unique_ptr<void, decltype(&std::free)> pixels(qoi_read(file.c_str(), &desc, 4), &std::free);
  if (!pixels) return nullptr;
  SurfacePtr s = NewSurface(static_cast<int>(desc.width), static_cast<int>(desc.height));
  cairo_surface_flush(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  unsigned char* data = cairo_image_surface_get_data(s.get());
  const auto* in = static_cast<const unsigned char*>(pixels.get());
  for (unsigned y = 0; y < desc.height; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(data + y * stride);
    for (unsigned x = 0; x < desc.width; ++x, in += 4) {
      const uint32_t a = in[3];
      auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
      out[x] = (a << 24) | (pre(in[0]) << 16) | (pre(in[1]) << 8) | pre(in[2]);
    }
  }
  cairo_surface_mark_dirty(s.get());
  return s;
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

void RoundRect(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
  r = std::min({r, (x1 - x0) / 2, (y1 - y0) / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
  cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 1.5 * M_PI);
  cairo_arc(cr, x1 - r, y0 + r, r, 1.5 * M_PI, 2 * M_PI);
  cairo_close_path(cr);
}

void Star(cairo_t* cr, double cx, double cy, double ro, double ri, int points, double rot) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double a = M_PI / 2 + rot + i * M_PI / points;
    double r = (i % 2 == 0) ? ro : ri;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void Heart(cairo_t* cr, double cx, double cy, double s) {
  // y up: the point of the heart is at the bottom.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy - s);
  cairo_curve_to(cr, cx - s * 0.2, cy - s * 0.7, cx - s * 1.05, cy - s * 0.25, cx - s * 1.0,
                 cy + s * 0.3);
  cairo_curve_to(cr, cx - s * 0.95, cy + s * 0.9, cx - s * 0.2, cy + s * 0.95, cx, cy + s * 0.45);
  cairo_curve_to(cr, cx + s * 0.2, cy + s * 0.95, cx + s * 0.95, cy + s * 0.9, cx + s * 1.0,
                 cy + s * 0.3);
  cairo_curve_to(cr, cx + s * 1.05, cy - s * 0.25, cx + s * 0.2, cy - s * 0.7, cx, cy - s);
  cairo_close_path(cr);
}

void Flower(cairo_t* cr, double cx, double cy, double r, int petals) {
  for (int i = 0; i < petals; ++i) {
    double a = i * 2 * M_PI / petals + M_PI / 2;
    Circle(cr, cx + r * 0.55 * std::cos(a), cy + r * 0.55 * std::sin(a), r * 0.45);
  }
}

void SmoothClosed(cairo_t* cr, const std::vector<std::pair<double, double>>& p) {
  size_t n = p.size();
  if (n < 3) return;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, p[0].first, p[0].second);
  for (size_t i = 0; i < n; ++i) {
    auto& p0 = p[(i + n - 1) % n];
    auto& p1 = p[i];
    auto& p2 = p[(i + 1) % n];
    auto& p3 = p[(i + 2) % n];
    double c1x = p1.first + (p2.first - p0.first) / 6, c1y = p1.second + (p2.second - p0.second) / 6;
    double c2x = p2.first - (p3.first - p1.first) / 6, c2y = p2.second - (p3.second - p1.second) / 6;
    cairo_curve_to(cr, c1x, c1y, c2x, c2y, p2.first, p2.second);
  }
  cairo_close_path(cr);
}

Shape EllipseShape(double cx, double cy, double rx, double ry) {
  return [=](cairo_t* cr) { Ellipse(cr, cx, cy, rx, ry); };
}
Shape CircleShape(double cx, double cy, double r) {
  return [=](cairo_t* cr) { Circle(cr, cx, cy, r); };
}
Shape RoundRectShape(double x0, double y0, double x1, double y1, double r) {
  return [=](cairo_t* cr) { RoundRect(cr, x0, y0, x1, y1, r); };
}
Shape SmoothShape(std::vector<std::pair<double, double>> pts) {
  return [pts = std::move(pts)](cairo_t* cr) { SmoothClosed(cr, pts); };
}
Shape PolyShape(std::vector<std::pair<double, double>> pts) {
  return [pts = std::move(pts)](cairo_t* cr) {
    cairo_new_sub_path(cr);
    for (auto& [x, y] : pts) cairo_line_to(cr, x, y);
    cairo_close_path(cr);
  };
}

Paint PaintOf(Rgb fill, Pattern p, Rgb accent) {
  Paint paint;
  paint.fill = fill;
  paint.line = LineOf(fill);
  paint.pattern = p;
  paint.accent = accent;
  return paint;
}

namespace {

Box ExtentsOf(cairo_t* cr, const std::vector<Shape>& shapes) {
  cairo_new_path(cr);
  for (auto& s : shapes) s(cr);
  double x0, y0, x1, y1;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  cairo_new_path(cr);
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

cairo_pattern_t* UnionMask(cairo_t* cr, const std::vector<Shape>& shapes) {
  cairo_push_group(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  for (auto& s : shapes) {
    cairo_new_path(cr);
    s(cr);
    cairo_fill(cr);
  }
  return cairo_pop_group(cr);
}

}  // namespace

void FillPattern(cairo_t* cr, Pattern p, Rgb accent, Box a, double k) {
  SetRgb(cr, accent);
  cairo_new_path(cr);
  switch (p) {
    case Pattern::Plain:
      return;
    case Pattern::Stripes: {
      double step = 22 * k;
      for (double x = a.x0 - a.H() - step; x < a.x1 + step; x += step) {
        cairo_move_to(cr, x, a.y0);
        cairo_line_to(cr, x + 9 * k, a.y0);
        cairo_line_to(cr, x + 9 * k + a.H(), a.y1);
        cairo_line_to(cr, x + a.H(), a.y1);
        cairo_close_path(cr);
      }
      cairo_fill(cr);
      return;
    }
    case Pattern::Hoops: {
      double step = 20 * k;
      for (double y = std::floor(a.y0 / step) * step; y < a.y1; y += step)
        cairo_rectangle(cr, a.x0, y, a.W(), 8 * k);
      cairo_fill(cr);
      return;
    }
    case Pattern::Dots: {
      double step = 20 * k;
      int row = 0;
      for (double y = std::floor(a.y0 / step) * step; y < a.y1 + step; y += step, ++row)
        for (double x = std::floor(a.x0 / step) * step + (row % 2) * step / 2; x < a.x1 + step; x += step)
          Circle(cr, x, y, 4.2 * k);
      cairo_fill(cr);
      return;
    }
    case Pattern::Stars:
    case Pattern::Hearts:
    case Pattern::Flowers: {
      double step = 34 * k;
      int row = 0;
      for (double y = std::floor(a.y0 / step) * step; y < a.y1 + step; y += step, ++row)
        for (double x = std::floor(a.x0 / step) * step + (row % 2) * step / 2; x < a.x1 + step;
             x += step) {
          if (p == Pattern::Stars) Star(cr, x, y, 8 * k, 3.6 * k, 5);
          if (p == Pattern::Hearts) Heart(cr, x, y, 6.5 * k);
          if (p == Pattern::Flowers) Flower(cr, x, y, 10 * k, 5);
        }
      cairo_fill(cr);
      if (p == Pattern::Flowers) {
        cairo_set_source_rgb(cr, 1.0, 0.86, 0.4);
        row = 0;
        for (double y = std::floor(a.y0 / step) * step; y < a.y1 + step; y += step, ++row)
          for (double x = std::floor(a.x0 / step) * step + (row % 2) * step / 2; x < a.x1 + step;
               x += step)
            Circle(cr, x, y, 3 * k);
        cairo_fill(cr);
      }
      return;
    }
    case Pattern::Checks: {
      double step = 24 * k;
      cairo_save(cr);
      SetRgb(cr, accent, 0.45);
      for (double x = std::floor(a.x0 / step) * step; x < a.x1; x += step) cairo_rectangle(cr, x, a.y0, step / 2, a.H());
      cairo_fill(cr);
      for (double y = std::floor(a.y0 / step) * step; y < a.y1; y += step) cairo_rectangle(cr, a.x0, y, a.W(), step / 2);
      cairo_fill(cr);
      cairo_restore(cr);
      return;
    }
  }
}

void LineRing(cairo_t* cr, const std::vector<Shape>& shapes, double width, bool taper) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  auto ring = [&](double half) {
    cairo_set_line_width(cr, half * 2);
    for (auto& s : shapes) {
      cairo_new_path(cr);
      s(cr);
      cairo_fill_preserve(cr);
      cairo_stroke(cr);
    }
  };
  if (!taper) {
    ring(width);
  } else {
    // A thin even ring, and the same ring again moved away from the light: together the line is
    // thin on the lit upper left and swells on the lower right, thinning again where the edge
    // turns, the way a brush outline reads.
    ring(width * kLitSide);
    cairo_translate(cr, width * kShadeShift, -width * kShadeShift);
    ring(width * kLitSide);
  }
  cairo_new_path(cr);
  cairo_restore(cr);
}

void DrawUnion(cairo_t* cr, const std::vector<Shape>& shapes, const Paint& paint, const Shape& shadow,
               const Shape& highlight) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (paint.outline) {
    SetRgb(cr, paint.line);
    LineRing(cr, shapes, paint.lineWidth, paint.taper);
  }
  cairo_pattern_t* mask = UnionMask(cr, shapes);
  SetRgb(cr, paint.fill);
  cairo_mask(cr, mask);
  if (paint.pattern != Pattern::Plain) {
    Box area = ExtentsOf(cr, shapes);
    cairo_push_group(cr);
    FillPattern(cr, paint.pattern, paint.accent, area);
    cairo_pattern_t* pat = cairo_pop_group(cr);
    cairo_set_source(cr, pat);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(pat);
  }
  auto layer = [&](const Shape& s, Rgb c, double alpha) {
    if (!s) return;
    cairo_push_group(cr);
    SetRgb(cr, c, alpha);
    cairo_new_path(cr);
    s(cr);
    cairo_fill(cr);
    cairo_pattern_t* pat = cairo_pop_group(cr);
    cairo_set_source(cr, pat);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(pat);
  };
  // The union less a copy of itself moved towards the light leaves a band on the far side of
  // every edge; moved away from the light, a rim on the lit side.
  auto edge = [&](double dx, double dy, Rgb c, double alpha) {
    cairo_push_group(cr);
    SetRgb(cr, c, alpha);
    cairo_mask(cr, mask);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_mask(cr, mask);
    cairo_restore(cr);
    cairo_pattern_t* pat = cairo_pop_group(cr);
    cairo_set_source(cr, pat);
    cairo_paint(cr);
    cairo_pattern_destroy(pat);
  };
  if (paint.formShade > 0) edge(-paint.formShade * 0.8, paint.formShade * 0.6, paint.shadow, paint.shadowAlpha);
  if (paint.rim > 0) edge(paint.rim * 0.7, -paint.rim * 0.7, Rgb{1, 1, 1}, paint.highlightAlpha * 0.8);
  layer(shadow, paint.shadow, paint.shadowAlpha);
  layer(highlight, Rgb{1, 1, 1}, paint.highlightAlpha);
  cairo_pattern_destroy(mask);
  cairo_new_path(cr);
  cairo_restore(cr);
}

void OutlineOnly(cairo_t* cr, const std::vector<Shape>& shapes, Rgb line, double width, bool taper) {
  cairo_save(cr);
  cairo_push_group(cr);
  SetRgb(cr, line);
  LineRing(cr, shapes, width, taper);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (auto& s : shapes) {
    cairo_new_path(cr);
    s(cr);
    cairo_fill(cr);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_restore(cr);
}

void TaperedCurve(cairo_t* cr, double x0, double y0, double c1x, double c1y, double c2x, double c2y, double x1,
                  double y1, double width, double endWidth) {
  const int n = 32;
  std::vector<std::pair<double, double>> left, right;
  auto at = [&](double t, double& x, double& y) {
    const double a = (1 - t) * (1 - t) * (1 - t), b = 3 * t * (1 - t) * (1 - t), c = 3 * t * t * (1 - t), d = t * t * t;
    x = a * x0 + b * c1x + c * c2x + d * x1;
    y = a * y0 + b * c1y + c * c2y + d * y1;
  };
  for (int i = 0; i <= n; ++i) {
    const double t = double(i) / n;
    double x, y, xa, ya, xb, yb;
    at(t, x, y);
    at(std::max(0.0, t - 0.01), xa, ya);
    at(std::min(1.0, t + 0.01), xb, yb);
    const double dx = xb - xa, dy = yb - ya, len = std::hypot(dx, dy);
    const double nx = len > 0 ? -dy / len : 0, ny = len > 0 ? dx / len : 1;
    const double half = (endWidth + (width - endWidth) * std::pow(std::sin(M_PI * t), 0.7)) / 2;
    left.push_back({x + nx * half, y + ny * half});
    right.push_back({x - nx * half, y - ny * half});
  }
  cairo_new_sub_path(cr);
  for (auto& [x, y] : left) cairo_line_to(cr, x, y);
  cairo_arc_negative(cr, x1, y1, endWidth / 2, std::atan2(left.back().second - y1, left.back().first - x1),
                     std::atan2(right.back().second - y1, right.back().first - x1));
  for (auto it = right.rbegin(); it != right.rend(); ++it) cairo_line_to(cr, it->first, it->second);
  cairo_arc_negative(cr, x0, y0, endWidth / 2, std::atan2(right.front().second - y0, right.front().first - x0),
                     std::atan2(left.front().second - y0, left.front().first - x0));
  cairo_close_path(cr);
}

std::vector<std::pair<double, double>> SmoothOpen(const std::vector<std::pair<double, double>>& p, int perSegment) {
  std::vector<std::pair<double, double>> c;
  const size_t n = p.size();
  if (n < 2) return p;
  for (size_t i = 0; i + 1 < n; ++i) {
    const auto& a = p[i > 0 ? i - 1 : i];
    const auto& b = p[i];
    const auto& d = p[i + 1];
    const auto& e = p[i + 2 < n ? i + 2 : i + 1];
    for (int k = 0; k < perSegment; ++k) {
      const double t = double(k) / perSegment, t2 = t * t, t3 = t2 * t;
      const double h0 = -0.5 * t3 + t2 - 0.5 * t, h1 = 1.5 * t3 - 2.5 * t2 + 1, h2 = -1.5 * t3 + 2 * t2 + 0.5 * t,
                   h3 = 0.5 * t3 - 0.5 * t2;
      c.push_back({h0 * a.first + h1 * b.first + h2 * d.first + h3 * e.first,
                   h0 * a.second + h1 * b.second + h2 * d.second + h3 * e.second});
    }
  }
  c.push_back(p.back());
  return c;
}

Sides SidesAlong(std::vector<std::pair<double, double>> centre, const std::function<double(double)>& widthAt) {
  Sides s;
  s.centre = std::move(centre);
  const auto& c = s.centre;
  s.along.assign(c.size(), 0);
  for (size_t i = 1; i < c.size(); ++i)
    s.along[i] = s.along[i - 1] + std::hypot(c[i].first - c[i - 1].first, c[i].second - c[i - 1].second);
  const double total = std::max(1e-6, c.empty() ? 0.0 : s.along.back());
  for (auto& a : s.along) a /= total;
  for (size_t i = 0; i < c.size(); ++i) {
    const auto& pa = c[i > 0 ? i - 1 : i];
    const auto& pb = c[i + 1 < c.size() ? i + 1 : i];
    const double dx = pb.first - pa.first, dy = pb.second - pa.second, len = std::hypot(dx, dy);
    const double nx = len > 0 ? -dy / len : 0, ny = len > 0 ? dx / len : 1;
    const double half = widthAt(s.along[i]) / 2;
    s.left.push_back({c[i].first + nx * half, c[i].second + ny * half});
    s.right.push_back({c[i].first - nx * half, c[i].second - ny * half});
  }
  return s;
}

void TaperedStroke(cairo_t* cr, const std::vector<std::pair<double, double>>& p, double width, double endWidth,
                   double peak) {
  if (p.size() < 2) return;
  const Sides sides = SidesAlong(SmoothOpen(p), [&](double u) {
    // Widest at `peak` along the stroke, easing to the end width at both ends.
    const double s = u < peak ? u / std::max(1e-6, peak) : (1 - u) / std::max(1e-6, 1 - peak);
    return endWidth + (width - endWidth) * std::sin(M_PI / 2 * std::clamp(s, 0.0, 1.0));
  });
  const auto& c = sides.centre;
  const auto& left = sides.left;
  const auto& right = sides.right;
  cairo_new_sub_path(cr);
  for (auto& [x, y] : left) cairo_line_to(cr, x, y);
  const auto& e1 = c.back();
  cairo_arc_negative(cr, e1.first, e1.second, endWidth / 2,
                     std::atan2(left.back().second - e1.second, left.back().first - e1.first),
                     std::atan2(right.back().second - e1.second, right.back().first - e1.first));
  for (auto it = right.rbegin(); it != right.rend(); ++it) cairo_line_to(cr, it->first, it->second);
  const auto& e0 = c.front();
  cairo_arc_negative(cr, e0.first, e0.second, endWidth / 2,
                     std::atan2(right.front().second - e0.second, right.front().first - e0.first),
                     std::atan2(left.front().second - e0.second, left.front().first - e0.first));
  cairo_close_path(cr);
}

void InnerLine(cairo_t* cr, const std::vector<std::pair<double, double>>& pts, Rgb c, double width, double alpha) {
  cairo_save(cr);
  cairo_new_path(cr);
  TaperedStroke(cr, pts, width, std::min(width, 0.5));
  SetRgb(cr, c, alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

void StrokeLine(cairo_t* cr, const std::function<void(cairo_t*)>& path, Rgb c, double width) {
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  SetRgb(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void CenteredText(cairo_t* cr, const std::string& utf8, const char* family, double size, double cx,
                  double cy, Rgb fill, Rgb line, double lineWidth, bool bold) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1, -1);
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t te;
  cairo_text_extents(cr, utf8.c_str(), &te);
  cairo_new_path(cr);
  cairo_move_to(cr, -te.width / 2 - te.x_bearing, -(te.y_bearing + te.height / 2));
  cairo_text_path(cr, utf8.c_str());
  if (lineWidth > 0) {
    SetRgb(cr, line);
    cairo_set_line_width(cr, lineWidth * 2);
    cairo_stroke_preserve(cr);
  }
  SetRgb(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

double FitTextSize(cairo_t* cr, const std::string& utf8, const char* family, double size, double maxWidth,
                   bool bold) {
  cairo_save(cr);
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t te;
  cairo_text_extents(cr, utf8.c_str(), &te);
  cairo_restore(cr);
  // Text width grows in proportion to the size, closely enough for one shrink step.
  return te.width > maxWidth && te.width > 0 ? size * maxWidth / te.width : size;
}

}  // namespace ld::gen
