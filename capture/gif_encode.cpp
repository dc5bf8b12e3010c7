// GIF encoding: libimagequant for the shared palette, giflib for the file.
#include "capture/gif_encode.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace ld {
namespace {

constexpr int kTransparent = 255;  // palette entry kept free for "unchanged since the last frame"

int AppendBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// The quality scale of the settings as libimagequant's speed (1 slowest .. 10 fastest).
int SpeedOf(int quality) { return std::clamp(1 + std::clamp(quality, 1, 100) * 9 / 100, 1, 10); }

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

// The smallest rectangle holding every pixel that differs between two index buffers; empty when
// the frames are the same.
Rect ChangedRect(const std::vector<uint8_t>& prev, const std::vector<uint8_t>& cur, int w, int h) {
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const uint8_t* a = prev.data() + static_cast<size_t>(y) * w;
    const uint8_t* b = cur.data() + static_cast<size_t>(y) * w;
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x) {
      if (a[x] != b[x]) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The same for two RGBA frames.
Rect ChangedRectRgba(const std::vector<uint8_t>& prev, const std::vector<uint8_t>& cur, int w, int h) {
  const size_t stride = static_cast<size_t>(w) * 4;
  int y0 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    if (std::memcmp(prev.data() + stride * y, cur.data() + stride * y, stride) != 0) {
      if (y0 < 0) y0 = y;
      y1 = y;
    }
  }
  if (y0 < 0) return {};
  int x0 = w, x1 = -1;
  for (int y = y0; y <= y1; ++y) {
    const uint32_t* a = reinterpret_cast<const uint32_t*>(prev.data() + stride * y);
    const uint32_t* b = reinterpret_cast<const uint32_t*>(cur.data() + stride * y);
    for (int x = 0; x < x0; ++x)
      if (a[x] != b[x]) {
        x0 = x;
        break;
      }
    for (int x = w - 1; x > x1; --x)
      if (a[x] != b[x]) {
        x1 = x;
        break;
      }
  }
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

struct LiqDeleter {
  void operator()(liq_attr* p) const { liq_attr_destroy(p); }
  void operator()(liq_histogram* p) const { liq_histogram_destroy(p); }
  void operator()(liq_result* p) const { liq_result_destroy(p); }
  void operator()(liq_image* p) const { liq_image_destroy(p); }
};
template <class T>
using LiqPtr = std::unique_ptr<T, LiqDeleter>;

bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

}  // namespace

bool EncodeGif(const std::vector<std::vector<uint8_t>>& frames, const GifOptions& o, std::vector<uint8_t>& out,
               std::string& error, const std::function<void(float)>& progress) {
  out.clear();
  const int w = o.width, h = o.height;
  if (frames.empty() || w <= 0 || h <= 0 || w > 65535 || h > 65535) return Fail(error, "no frames to encode");
  const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  for (const auto& f : frames)
    if (f.size() < pixels * 4) return Fail(error, "a frame is smaller than the picture");
  auto report = [&](float p) {
    if (progress) progress(std::clamp(p, 0.f, 1.f));
  };
  report(0);

  // One palette for the whole animation, from the colours of every frame.
  LiqPtr<liq_attr> attr(liq_attr_create());
  if (!attr) return Fail(error, "cannot start the colour reduction");
  liq_set_max_colors(attr.get(), kTransparent);
  liq_set_speed(attr.get(), SpeedOf(o.quality));
  LiqPtr<liq_histogram> hist(liq_histogram_create(attr.get()));
  // Later frames only add what changed since the frame before: the game screen mostly stands
  // still, and only its moving parts need colours read and mapped again.
  std::vector<Rect> changed(frames.size(), Rect{0, 0, w, h});
  for (size_t i = 1; i < frames.size(); ++i) changed[i] = ChangedRectRgba(frames[i - 1], frames[i], w, h);
  auto image_of = [&](size_t i, std::vector<const void*>& rows) {
    const Rect& r = changed[i];
    rows.resize(static_cast<size_t>(r.height));
    for (int y = 0; y < r.height; ++y)
      rows[static_cast<size_t>(y)] = frames[i].data() + (static_cast<size_t>(r.top + y) * w + r.left) * 4;
    return LiqPtr<liq_image>(liq_image_create_rgba_rows(attr.get(), const_cast<void**>(rows.data()), r.width, r.height, 0));
  };
  const float histogram_share = 0.3f;
  std::vector<const void*> rows;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (changed[i].width > 0) {
      LiqPtr<liq_image> img = image_of(i, rows);
      if (!img || liq_histogram_add_image(hist.get(), attr.get(), img.get()) != LIQ_OK)
        return Fail(error, "cannot read the colours of a frame");
    }
    report(histogram_share * static_cast<float>(i + 1) / static_cast<float>(frames.size()));
  }
  liq_result* raw_result = nullptr;
  if (liq_histogram_quantize(hist.get(), attr.get(), &raw_result) != LIQ_OK || !raw_result)
    return Fail(error, "cannot make the palette");
  LiqPtr<liq_result> result(raw_result);
  // Light dithering: smooth gradients without much shimmer where the picture moves.
  liq_set_dithering_level(result.get(), 0.5f);

  std::vector<std::vector<uint8_t>> indexed(frames.size());
  // Each remapping keeps its palette in storage of its own (the colours are the same for all),
  // so the palette is copied, not pointed at.
  liq_palette palette{};
  bool have_palette = false;
  std::vector<unsigned char*> out_rows;
  for (size_t i = 0; i < frames.size(); ++i) {
    const Rect& r = changed[i];
    if (i == 0)
      indexed[i].assign(pixels, 0);
    else
      indexed[i] = indexed[i - 1];
    if (r.width > 0) {
      LiqPtr<liq_image> img = image_of(i, rows);
      out_rows.resize(static_cast<size_t>(r.height));
      for (int y = 0; y < r.height; ++y)
        out_rows[static_cast<size_t>(y)] = indexed[i].data() + static_cast<size_t>(r.top + y) * w + r.left;
      if (!img || liq_write_remapped_image_rows(result.get(), img.get(), out_rows.data()) != LIQ_OK)
        return Fail(error, "cannot reduce the colours of a frame");
      if (!have_palette) {
        palette = *liq_get_palette(result.get());
        have_palette = true;
      }
    }
    report(histogram_share + 0.5f * static_cast<float>(i + 1) / static_cast<float>(frames.size()));
  }
  if (!have_palette) return Fail(error, "no palette");

  int gif_error = 0;
  GifFileType* gif = EGifOpen(&out, AppendBytes, &gif_error);
  if (!gif) return Fail(error, std::string("cannot start the GIF: ") + GifErrorString(gif_error));
  auto close_failed = [&](const char* what) {
    const int code = gif->Error;
    EGifCloseFile(gif, nullptr);
    out.clear();
    return Fail(error, std::string(what) + ": " + (GifErrorString(code) ? GifErrorString(code) : "unknown error"));
  };
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  if (!map) return close_failed("no colour map");
  for (int c = 0; c < 256; ++c) {
    GifColorType& g = map->Colors[c];
    g.Red = g.Green = g.Blue = 0;
    if (c < static_cast<int>(palette.count)) {
      g.Red = palette.entries[c].r;
      g.Green = palette.entries[c].g;
      g.Blue = palette.entries[c].b;
    }
  }
  const int screen_ok = EGifPutScreenDesc(gif, w, h, 8, 0, map);
  GifFreeMapObject(map);
  if (screen_ok == GIF_ERROR) return close_failed("cannot write the GIF header");

  if (o.repeat >= 0) {
    const unsigned char loops[3] = {1, static_cast<unsigned char>(o.repeat & 0xff),
                                    static_cast<unsigned char>((o.repeat >> 8) & 0xff)};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR || EGifPutExtensionBlock(gif, 3, loops) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif) == GIF_ERROR)
      return close_failed("cannot write the loop setting");
  }

  const int delay = std::max(1, 100 / std::max(1, o.framesPerSecond));  // hundredths of a second
  std::vector<uint8_t> line;
  for (size_t i = 0; i < indexed.size(); ++i) {
    Rect r{0, 0, w, h};
    const bool delta = i > 0;
    if (delta) {
      r = ChangedRect(indexed[i - 1], indexed[i], w, h);
      if (r.width == 0) r = {0, 0, 1, 1};  // nothing moved: one transparent pixel keeps the frame's time
    }
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = delay;
    gcb.TransparentColor = delta ? kTransparent : NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_ERROR ||
        EGifPutImageDesc(gif, r.left, r.top, r.width, r.height, false, nullptr) == GIF_ERROR)
      return close_failed("cannot write a frame");
    line.resize(static_cast<size_t>(r.width));
    for (int y = r.top; y < r.top + r.height; ++y) {
      const uint8_t* cur = indexed[i].data() + static_cast<size_t>(y) * w + r.left;
      const uint8_t* prev = delta ? indexed[i - 1].data() + static_cast<size_t>(y) * w + r.left : nullptr;
      for (int x = 0; x < r.width; ++x) line[static_cast<size_t>(x)] = prev && prev[x] == cur[x] ? kTransparent : cur[x];
      if (EGifPutLine(gif, line.data(), r.width) == GIF_ERROR) return close_failed("cannot write a frame");
    }
    report(0.8f + 0.2f * static_cast<float>(i + 1) / static_cast<float>(indexed.size()));
  }
  int close_error = 0;
  if (EGifCloseFile(gif, &close_error) == GIF_ERROR) {
    out.clear();
    return Fail(error, std::string("cannot finish the GIF: ") + GifErrorString(close_error));
  }
  report(1);
  return true;
}

}  // namespace ld
