// Bounded PNG and GIF readers for pictures found in the gallery folders.
#include "capture/picture_read.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <system_error>

namespace ld {
namespace {

constexpr uint8_t kPngFileSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(const std::vector<uint8_t>& b) { return b.size() >= 8 && std::memcmp(b.data(), kPngFileSignature, 8) == 0; }
bool IsGif(const std::vector<uint8_t>& b) {
  return b.size() >= 6 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0);
}

bool SizeAllowed(size_t w, size_t h) {
  return w > 0 && h > 0 && w <= static_cast<size_t>(kMaxPictureSide) && h <= static_cast<size_t>(kMaxPictureSide) &&
         w * h <= kMaxPicturePixels;
}

// --- PNG ---

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > r->size - r->at) png_error(png, "cut short");
  std::memcpy(out, r->data + r->at, length);
  r->at += length;
}

void QuietWarning(png_structp, png_const_charp) {}
void ErrorJump(png_structp png, png_const_charp) { png_longjmp(png, 1); }

bool DecodePng(const std::vector<uint8_t>& bytes, RgbaPicture& out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorJump, QuietWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  MemoryReader reader{bytes.data(), bytes.size()};
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    out = {};
    return false;
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
  // Text (the outfit among it), colour profiles and unknown chunks are never kept: no chunk can
  // make the reader hold or inflate more than this.
  png_set_chunk_malloc_max(png, size_t{1} << 20);
  png_set_chunk_cache_max(png, 64);
  static const png_byte kSkipped[] = {'t', 'E', 'X', 't', '\0', 'z', 'T', 'X', 't', '\0', 'i', 'T', 'X', 't', '\0',
                                      'i', 'C', 'C', 'P', '\0', 's', 'P', 'L', 'T', '\0'};
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 5);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (!SizeAllowed(w, h)) png_error(png, "too large");
  const int type = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "unexpected layout");
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.rgba.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// --- GIF ---

struct GifReader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* out, int length) {
  auto* r = static_cast<GifReader*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(std::max(length, 0)), r->size - r->at);
  std::memcpy(out, r->data + r->at, n);
  r->at += n;
  return static_cast<int>(n);
}

struct GifCloser {
  void operator()(GifFileType* g) const {
    int error = 0;
    DGifCloseFile(g, &error);
  }
};

// Reads frames until the end, damage, `max_frames` or the budget. true when at least one frame
// was kept.
bool DecodeGif(const std::vector<uint8_t>& bytes, int fit_w, int fit_h, size_t budget, size_t max_frames,
               PictureFrames& out) {
  GifReader reader{bytes.data(), bytes.size()};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, ReadGifBytes, &error));
  if (!gif) return false;
  const int sw = gif->SWidth, sh = gif->SHeight;
  if (sw <= 0 || sh <= 0 || !SizeAllowed(static_cast<size_t>(sw), static_cast<size_t>(sh))) return false;
  const size_t canvas_bytes = static_cast<size_t>(sw) * static_cast<size_t>(sh) * 4;
  std::vector<uint8_t> canvas(canvas_bytes, 0), previous;
  std::vector<GifByteType> row(static_cast<size_t>(sw));
  GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  size_t kept_bytes = 0;
  size_t descriptors = 0;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) break;
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif.get(), &code, &ext) == GIF_ERROR) break;
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) DGifExtensionToGCB(ext[0], ext + 1, &gcb);
      bool ok = true;
      while (ext) {
        if (DGifGetExtensionNext(gif.get(), &ext) == GIF_ERROR) {
          ok = false;
          break;
        }
      }
      if (!ok) break;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) break;
    // giflib keeps a descriptor per image read: a file of countless tiny frames stops here.
    if (++descriptors > kMaxGifFrames) break;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) break;
    const GifImageDesc& d = gif->Image;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (d.Width <= 0 || d.Height <= 0 || d.Width > 65535 || d.Height > 65535 || !map || !map->Colors) break;
    const int fw = d.Width, fh = d.Height;
    if (static_cast<size_t>(fw) > row.size()) row.resize(static_cast<size_t>(fw));
    if (gcb.DisposalMode == DISPOSE_PREVIOUS) previous = canvas;
    static constexpr int kPassStart[] = {0, 4, 2, 1}, kPassStep[] = {8, 8, 4, 2};
    bool damaged = false;
    auto draw_row = [&](int y) {
      const int cy = d.Top + y;
      if (cy < 0 || cy >= sh) return;
      for (int x = 0; x < fw; ++x) {
        const int cx = d.Left + x;
        const int index = row[static_cast<size_t>(x)];
        if (cx < 0 || cx >= sw || index == gcb.TransparentColor || index >= map->ColorCount) continue;
        uint8_t* p = canvas.data() + (static_cast<size_t>(cy) * sw + cx) * 4;
        const GifColorType& c = map->Colors[index];
        p[0] = c.Red;
        p[1] = c.Green;
        p[2] = c.Blue;
        p[3] = 255;
      }
    };
    if (d.Interlace) {
      for (int pass = 0; pass < 4 && !damaged; ++pass)
        for (int y = kPassStart[pass]; y < fh && !damaged; y += kPassStep[pass]) {
          if (DGifGetLine(gif.get(), row.data(), fw) == GIF_ERROR) damaged = true;
          else draw_row(y);
        }
    } else {
      for (int y = 0; y < fh && !damaged; ++y) {
        if (DGifGetLine(gif.get(), row.data(), fw) == GIF_ERROR) damaged = true;
        else draw_row(y);
      }
    }
    if (damaged && !out.frames.empty()) break;  // a cut-off last frame: keep those before it
    RgbaPicture frame{sw, sh, canvas};
    ShrinkToFit(frame, fit_w, fit_h);
    const size_t frame_bytes = frame.rgba.size();
    if (!out.frames.empty() && kept_bytes + frame_bytes > budget) break;
    kept_bytes += frame_bytes;
    out.frames.push_back(std::move(frame));
    // Viewers show a GIF's frames of 0 or 1 hundredths at a tenth of a second.
    out.seconds.push_back(gcb.DelayTime <= 1 ? 0.1f : static_cast<float>(gcb.DelayTime) / 100.f);
    if (damaged || out.frames.size() >= max_frames) break;
    if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
      for (int y = std::max(0, d.Top); y < std::min(sh, d.Top + fh); ++y) {
        const int x0 = std::max(0, d.Left), x1 = std::min(sw, d.Left + fw);
        if (x1 > x0) std::memset(canvas.data() + (static_cast<size_t>(y) * sw + x0) * 4, 0, static_cast<size_t>(x1 - x0) * 4);
      }
    } else if (gcb.DisposalMode == DISPOSE_PREVIOUS && previous.size() == canvas.size()) {
      canvas.swap(previous);
    }
    gcb = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  }
  return !out.frames.empty();
}

}  // namespace

void ShrinkToFit(RgbaPicture& p, int fit_w, int fit_h) {
  if (p.empty() || fit_w <= 0 || fit_h <= 0) return;
  if (p.width <= fit_w && p.height <= fit_h) return;
  const double scale = std::min(static_cast<double>(fit_w) / p.width, static_cast<double>(fit_h) / p.height);
  const int dw = std::max(1, static_cast<int>(p.width * scale + 0.5));
  const int dh = std::max(1, static_cast<int>(p.height * scale + 0.5));
  std::vector<uint8_t> out(static_cast<size_t>(dw) * dh * 4);
  const size_t sw = static_cast<size_t>(p.width);
  for (int oy = 0; oy < dh; ++oy) {
    const int y0 = static_cast<int>(static_cast<int64_t>(oy) * p.height / dh);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(oy + 1) * p.height / dh));
    for (int ox = 0; ox < dw; ++ox) {
      const int x0 = static_cast<int>(static_cast<int64_t>(ox) * p.width / dw);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(ox + 1) * p.width / dw));
      uint64_t r = 0, g = 0, b = 0, a = 0;
      for (int y = y0; y < y1; ++y) {
        const uint8_t* s = p.rgba.data() + (static_cast<size_t>(y) * sw + static_cast<size_t>(x0)) * 4;
        for (int x = x0; x < x1; ++x, s += 4) {
          r += uint64_t{s[0]} * s[3];
          g += uint64_t{s[1]} * s[3];
          b += uint64_t{s[2]} * s[3];
          a += s[3];
        }
      }
      const uint64_t n = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
      uint8_t* d = out.data() + (static_cast<size_t>(oy) * dw + ox) * 4;
      if (a == 0) {
        d[0] = d[1] = d[2] = d[3] = 0;
        continue;
      }
      d[0] = static_cast<uint8_t>((r + a / 2) / a);
      d[1] = static_cast<uint8_t>((g + a / 2) / a);
      d[2] = static_cast<uint8_t>((b + a / 2) / a);
      d[3] = static_cast<uint8_t>((a + n / 2) / n);
    }
  }
  p.width = dw;
  p.height = dh;
  p.rgba = std::move(out);
}

bool ReadFileBounded(const std::filesystem::path& path, size_t limit, std::vector<uint8_t>& bytes) {
  bytes.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > limit) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.resize(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that grew or shrank while being read is taken as far as it was read.
  bytes.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
  return !bytes.empty();
}

bool DecodePicture(const std::vector<uint8_t>& bytes, int fit_w, int fit_h, RgbaPicture& out) {
  out = {};
  if (IsPng(bytes)) {
    if (!DecodePng(bytes, out)) return false;
    ShrinkToFit(out, fit_w, fit_h);
    return true;
  }
  if (!IsGif(bytes)) return false;
  PictureFrames frames;
  if (!DecodeGif(bytes, fit_w, fit_h, 0, 1, frames)) return false;
  out = std::move(frames.frames.front());
  return true;
}

bool DecodePictureFile(const std::filesystem::path& path, int fit_w, int fit_h, RgbaPicture& out) {
  std::vector<uint8_t> bytes;
  out = {};
  return ReadFileBounded(path, kMaxPictureFileBytes, bytes) && DecodePicture(bytes, fit_w, fit_h, out);
}

bool DecodePictureFrames(const std::vector<uint8_t>& bytes, int fit_w, int fit_h, size_t budget_bytes,
                         PictureFrames& out) {
  out = {};
  if (IsGif(bytes)) return DecodeGif(bytes, fit_w, fit_h, budget_bytes, kMaxGifFrames, out);
  RgbaPicture still;
  if (!DecodePicture(bytes, fit_w, fit_h, still)) return false;
  out.frames.push_back(std::move(still));
  out.seconds.push_back(0);
  return true;
}

bool DecodePictureFramesFile(const std::filesystem::path& path, int fit_w, int fit_h, size_t budget_bytes,
                             PictureFrames& out) {
  std::vector<uint8_t> bytes;
  out = {};
  return ReadFileBounded(path, kMaxPictureFileBytes, bytes) && DecodePictureFrames(bytes, fit_w, fit_h, budget_bytes, out);
}

}  // namespace ld
