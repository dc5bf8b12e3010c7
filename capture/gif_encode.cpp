// GIF encoding: libimagequant makes the shared palette, giflib writes the file, and the pixels
// are LZW-coded here, so that a pixel the screen already shows can be written either as the
// transparent index or as its own colour, whichever continues the string being coded.
#include "capture/gif_encode.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace ld {
namespace {

constexpr int kTransparent = 255;  // palette entry kept free for "as shown before"
constexpr int kColours = 255;

uint32_t RgbAt(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
}

}  // namespace

GifTuning TuningOf(int quality) {
  const int q = std::clamp(quality, 1, 100);
  GifTuning t;
  t.speed = std::clamp(1 + q * 9 / 100, 1, 10);
  t.sampleEvery = 1 + q / 10;
  return t;
}

namespace {

// Colour counts of the sampled pixels, for the palette (open addressing, grows as it fills).
class ColourCounts {
 public:
  ColourCounts() : slots_(1u << 16, kEmpty), counts_(slots_.size(), 0) {}
  void Add(uint32_t rgb, unsigned weight) {
    if (used_ * 2 >= slots_.size()) Grow();
    size_t i = Slot(rgb);
    if (slots_[i] == kEmpty) {
      slots_[i] = rgb;
      ++used_;
    }
    counts_[i] += weight;
  }
  std::vector<liq_histogram_entry> Entries() const {
    std::vector<liq_histogram_entry> out;
    out.reserve(used_);
    for (size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i] != kEmpty)
        out.push_back({{static_cast<unsigned char>(slots_[i] & 0xff), static_cast<unsigned char>((slots_[i] >> 8) & 0xff),
                        static_cast<unsigned char>((slots_[i] >> 16) & 0xff), 255},
                       counts_[i]});
    return out;
  }

 private:
  static constexpr uint32_t kEmpty = 0xffffffffu;
  size_t Slot(uint32_t rgb) const {
    const size_t mask = slots_.size() - 1;
    size_t i = (rgb * 2654435761u) & mask;
    while (slots_[i] != kEmpty && slots_[i] != rgb) i = (i + 1) & mask;
    return i;
  }
  void Grow() {
    std::vector<uint32_t> old_slots(slots_.size() * 2, kEmpty);
    std::vector<unsigned> old_counts(old_slots.size(), 0);
    old_slots.swap(slots_);
    old_counts.swap(counts_);
    for (size_t i = 0; i < old_slots.size(); ++i)
      if (old_slots[i] != kEmpty) {
        const size_t j = Slot(old_slots[i]);
        slots_[j] = old_slots[i];
        counts_[j] = old_counts[i];
      }
  }
  std::vector<uint32_t> slots_;
  std::vector<unsigned> counts_;
  size_t used_ = 0;
};

// The palette entry nearest to a colour (sum of squared differences), remembered per colour.
class NearestColour {
 public:
  explicit NearestColour(const liq_palette& palette) : count_(static_cast<int>(palette.count)), cache_(1u << 17, kEmpty) {
    for (int i = 0; i < count_; ++i) {
      r_[static_cast<size_t>(i)] = palette.entries[i].r;
      g_[static_cast<size_t>(i)] = palette.entries[i].g;
      b_[static_cast<size_t>(i)] = palette.entries[i].b;
    }
  }
  uint8_t operator()(uint32_t rgb) {
    uint32_t& slot = cache_[(rgb * 2654435761u) >> 15];
    if (slot != kEmpty && slot >> 8 == rgb) return static_cast<uint8_t>(slot & 0xff);
    const uint8_t best = Search(rgb);
    slot = rgb << 8 | best;
    return best;
  }

 private:
  static constexpr uint32_t kEmpty = 0xffffffffu;  // no colour stores this: index 255 is never a colour
  uint8_t Search(uint32_t rgb) const {
    const int r = static_cast<int>(rgb & 0xff), g = static_cast<int>((rgb >> 8) & 0xff), b = static_cast<int>(rgb >> 16);
    int best = 0, best_d = 1 << 30;
    for (int i = 0; i < count_; ++i) {
      const size_t k = static_cast<size_t>(i);
      const int dr = r_[k] - r, dg = g_[k] - g, db = b_[k] - b;
      const int d = dr * dr + dg * dg + db * db;
      if (d < best_d) {
        best_d = d;
        best = i;
      }
    }
    return static_cast<uint8_t>(best);
  }
  int count_;
  std::array<int, 256> r_{}, g_{}, b_{};
  std::vector<uint32_t> cache_;
};

// GIF's LZW with 8-bit pixels: codes of 9 to 12 bits, least significant bit first, a clear code
// whenever the table is full (the same code sizes as giflib's own coder). A pixel may come with a
// second choice (the transparent index for a pixel that looks the same either way).
//
// Each code is chosen by looking one string ahead: of the longest string in the table and the few
// strings just shorter than it, the one after which the next string reaches furthest (a shorter
// string may leave the rest to a long one; measured on the game's recordings, looking at the four
// just shorter took 4.6-6.4 % off the file, more found nothing and cost time). The decoder still
// learns one string per code, the code before it plus the first pixel of the next, even where the
// table holds that string already.
class LzwCoder {
 public:
  static constexpr uint8_t kMust = 0, kFree = 1, kFreePreferColour = 2;
  LzwCoder() : table_(4096u * 256u, 0) {}

  // One frame's pixels: `value` is the index to show; where `free_choice` is set the transparent
  // index would show the same (kFree), and with kFreePreferColour the colour is tried first.
  void Code(const uint8_t* value, const uint8_t* free_choice, size_t count, std::vector<uint8_t>& out) {
    out_ = &out;
    acc_ = 0;
    bits_ = 0;
    width_ = 9;
    Put(kClear);
    Reset();
    value_ = value;
    free_ = free_choice;
    count_ = count;
    codes_.resize(count);
    chosen_.resize(count);
    constexpr int kShorter = 4;
    int last = -1;
    for (size_t at = 0; at < count;) {
      const int longest = Walk(at, last, true);
      if (at + static_cast<size_t>(longest) >= count) {
        Put(codes_[static_cast<size_t>(longest) - 1]);
        break;
      }
      // Where the string after one of `len` pixels ends.
      auto reach_after = [&](int len) {
        const size_t end = at + static_cast<size_t>(len);
        return end + static_cast<size_t>(Walk(end, chosen_[static_cast<size_t>(len) - 1], false));
      };
      int take = longest;
      size_t reach = reach_after(longest);
      for (int len = longest - 1; len >= 1 && len >= longest - kShorter; --len) {
        if (const size_t r = reach_after(len); r > reach) {
          reach = r;
          take = len;
        }
      }
      const int code = codes_[static_cast<size_t>(take) - 1];
      last = chosen_[static_cast<size_t>(take) - 1];
      at += static_cast<size_t>(take);
      Put(code);
      Learn(code, StartOf(at, last));
    }
    Put(kEnd);
    if (bits_ > 0) out.push_back(static_cast<uint8_t>(acc_ & 0xff));
    out_ = nullptr;
  }

 private:
  // The pixel a string starting at `at` begins with, `last` being the pixel before it (-1: none).
  // An unchanged pixel goes the way the pixel before it went (transparent runs stay transparent,
  // runs of a colour keep their colour), or takes its colour in a short gap between changed
  // pixels: the table then learns long transparent runs and the moving parts as they look.
  int StartOf(size_t at, int last) const {
    const int v = value_[at];
    if (!free_[at]) return v;
    if (last < 0) return kTransparent;
    return free_[at] == kFreePreferColour || last == v ? v : kTransparent;
  }
  // The length of the longest string in the table from `at` (a pixel that may go either way takes
  // the other way only when the first does not continue the string); with `keep`, the code of each
  // of its beginnings and the pixel chosen at each go to codes_ and chosen_.
  int Walk(size_t at, int last, bool keep) {
    int cur = StartOf(at, last), prev = cur, len = 1;
    if (keep) {
      codes_[0] = cur;
      chosen_[0] = static_cast<uint8_t>(cur);
    }
    for (size_t i = at + 1; i < count_; ++i, ++len) {
      const int v = value_[i];
      int next = -1, pick = v;
      if (free_[i]) {
        const int first = free_[i] == kFreePreferColour || prev == v ? v : kTransparent;
        const int second = first == v ? kTransparent : v;
        pick = first;
        if ((next = Find(cur, first)) < 0 && (next = Find(cur, second)) >= 0) pick = second;
      } else {
        next = Find(cur, v);
      }
      if (next < 0) break;
      cur = next;
      prev = pick;
      if (keep) {
        codes_[static_cast<size_t>(len)] = cur;
        chosen_[static_cast<size_t>(len)] = static_cast<uint8_t>(pick);
      }
    }
    return len;
  }
  static constexpr int kClear = 256, kEnd = 257, kFirst = 258, kLast = 4095;
  int Find(int prefix, int pixel) const {
    const uint32_t e = table_[static_cast<size_t>(prefix) << 8 | static_cast<size_t>(pixel)];
    return e >> 12 == generation_ ? static_cast<int>(e & 0xfff) : -1;
  }
  // The decoder's next string: `prefix` + `pixel` (a new table when full). A string the table
  // already holds keeps its first code; the decoder's copy of it only takes up a number.
  void Learn(int prefix, int pixel) {
    if (next_ >= kLast) {
      Put(kClear);
      Reset();
      return;
    }
    uint32_t& e = table_[static_cast<size_t>(prefix) << 8 | static_cast<size_t>(pixel)];
    if (e >> 12 != generation_) e = generation_ << 12 | static_cast<uint32_t>(next_);
    ++next_;
  }
  void Put(int code) {
    acc_ |= static_cast<uint64_t>(code) << bits_;
    bits_ += width_;
    while (bits_ >= 8) {
      out_->push_back(static_cast<uint8_t>(acc_ & 0xff));
      acc_ >>= 8;
      bits_ -= 8;
    }
    if (next_ >= (1 << width_) && width_ < 12) ++width_;
  }
  void Reset() {
    next_ = kFirst;
    width_ = 9;
    if (++generation_ >= (1u << 20)) {
      std::fill(table_.begin(), table_.end(), 0);
      generation_ = 1;
    }
  }
  std::vector<uint32_t> table_;  // (prefix << 8 | pixel) -> generation << 12 | code
  uint32_t generation_ = 0;
  int next_ = kFirst, width_ = 9;
  uint64_t acc_ = 0;
  int bits_ = 0;
  std::vector<uint8_t>* out_ = nullptr;
  const uint8_t* value_ = nullptr;
  const uint8_t* free_ = nullptr;
  size_t count_ = 0;
  std::vector<int> codes_;
  std::vector<uint8_t> chosen_;
};

struct FrameRect {
  int left = 0, top = 0, width = 0, height = 0;
};

struct LiqDeleter {
  void operator()(liq_attr* p) const { liq_attr_destroy(p); }
  void operator()(liq_histogram* p) const { liq_histogram_destroy(p); }
  void operator()(liq_result* p) const { liq_result_destroy(p); }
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
  const GifTuning tuning = TuningOf(o.quality);
  const float palette_share = 0.2f;

  // One palette for the whole animation, from the colours of the first frame and of every pixel
  // that changed after it, each counted for the frames left from where it appears: what stands
  // still weighs as much as it is seen, and only what moves is read again.
  ColourCounts counts;
  int sample = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    // A colour counts for the frames it is seen in (until it changes, at the most).
    const unsigned weight = static_cast<unsigned>(frames.size() - i);
    const uint8_t* cur = frames[i].data();
    const uint8_t* prev = i > 0 ? frames[i - 1].data() : nullptr;
    for (size_t p = 0; p < pixels; ++p, cur += 4) {
      const uint32_t rgb = RgbAt(cur);
      if (prev && RgbAt(prev + p * 4) == rgb) continue;
      if (++sample >= tuning.sampleEvery) {
        sample = 0;
        counts.Add(rgb, weight);
      }
    }
    report(palette_share * 0.8f * static_cast<float>(i + 1) / static_cast<float>(frames.size()));
  }
  LiqPtr<liq_attr> attr(liq_attr_create());
  if (!attr) return Fail(error, "cannot start the colour reduction");
  liq_set_max_colors(attr.get(), kColours);
  liq_set_speed(attr.get(), tuning.speed);
  LiqPtr<liq_histogram> hist(liq_histogram_create(attr.get()));
  const std::vector<liq_histogram_entry> entries = counts.Entries();
  if (!hist || entries.empty() ||
      liq_histogram_add_colors(hist.get(), attr.get(), entries.data(), static_cast<int>(entries.size()), 0) != LIQ_OK)
    return Fail(error, "cannot read the colours of the frames");
  liq_result* raw_result = nullptr;
  if (liq_histogram_quantize(hist.get(), attr.get(), &raw_result) != LIQ_OK || !raw_result)
    return Fail(error, "cannot make the palette");
  LiqPtr<liq_result> result(raw_result);
  const liq_palette& palette = *liq_get_palette(result.get());
  if (palette.count == 0) return Fail(error, "no palette");
  NearestColour nearest(palette);
  report(palette_share);

  int gif_error = 0;
  GifFileType* gif = EGifOpen(&out, [](GifFileType* g, const GifByteType* data, int length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(g->UserData);
    bytes->insert(bytes->end(), data, data + length);
    return length;
  }, &gif_error);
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
  // Entries the palette leaves unused repeat its last colour, so no reader finds a nearer one.
  for (int c = 0; c < 256; ++c) {
    const liq_color& from = palette.entries[std::min(c, static_cast<int>(palette.count) - 1)];
    map->Colors[c] = {from.r, from.g, from.b};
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

  // What the viewer shows so far, and per frame the pixels that must change: those whose colour
  // changed to one with another nearest palette entry than the one shown.
  std::vector<uint8_t> shown(pixels, 0), value(pixels), must(pixels), code;
  const int delay = std::max(1, 100 / std::max(1, o.framesPerSecond));  // hundredths of a second
  LzwCoder lzw;
  for (size_t i = 0; i < frames.size(); ++i) {
    const uint8_t* cur = frames[i].data();
    const uint8_t* prev = i > 0 ? frames[i - 1].data() : nullptr;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
      int first = -1, last = -1;
      const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
      for (int x = 0; x < w; ++x) {
        const size_t p = row + static_cast<size_t>(x);
        const uint32_t rgb = RgbAt(cur + p * 4);
        bool write = !prev;
        if (prev && RgbAt(prev + p * 4) != rgb) {
          const uint8_t n = nearest(rgb);
          write = n != shown[p];
          if (write) value[p] = n;
        } else if (!prev) {
          value[p] = nearest(rgb);
        }
        must[p] = write;
        if (write) {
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
    FrameRect r{0, 0, 1, 1};  // nothing moved: one transparent pixel keeps the frame's time
    const bool changed = x1 >= 0;
    if (changed) r = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    // The rectangle's pixels in order: what must change, and where the old pixel may stay.
    const size_t n = static_cast<size_t>(r.width) * static_cast<size_t>(r.height);
    std::vector<uint8_t> rect_value(n), rect_free(n);
    for (int y = 0; y < r.height; ++y) {
      const size_t src = static_cast<size_t>(r.top + y) * static_cast<size_t>(w) + static_cast<size_t>(r.left);
      const size_t dst = static_cast<size_t>(y) * static_cast<size_t>(r.width);
      for (int x = 0; x < r.width; ++x) {
        const size_t p = src + static_cast<size_t>(x);
        if (changed && must[p]) {
          shown[p] = value[p];
          rect_value[dst + static_cast<size_t>(x)] = value[p];
          rect_free[dst + static_cast<size_t>(x)] = LzwCoder::kMust;
        } else {
          rect_value[dst + static_cast<size_t>(x)] = changed ? shown[p] : static_cast<uint8_t>(kTransparent);
          rect_free[dst + static_cast<size_t>(x)] = LzwCoder::kFree;
        }
      }
    }
    // Unchanged pixels in a short gap between changed ones on a row take their colour (measured on
    // the game's recordings: gaps up to 24 pixels gave the smallest files).
    constexpr int kGap = 24;
    for (int y = 0; y < r.height; ++y) {
      uint8_t* row = rect_free.data() + static_cast<size_t>(y) * static_cast<size_t>(r.width);
      for (int x = 0; x < r.width;) {
        if (!row[x]) {
          ++x;
          continue;
        }
        int end = x;
        while (end < r.width && row[end]) ++end;
        if (x > 0 && end < r.width && end - x <= kGap) std::fill(row + x, row + end, LzwCoder::kFreePreferColour);
        x = end;
      }
    }
    code.clear();
    lzw.Code(rect_value.data(), rect_free.data(), n, code);

    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = delay;
    gcb.TransparentColor = i > 0 ? kTransparent : NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_ERROR ||
        EGifPutImageDesc(gif, r.left, r.top, r.width, r.height, false, nullptr) == GIF_ERROR)
      return close_failed("cannot write a frame");
    // The coded pixels in blocks of at most 255 bytes, each led by its length.
    GifByteType block[256];
    for (size_t at = 0; at < code.size(); at += 255) {
      const size_t len = std::min<size_t>(255, code.size() - at);
      block[0] = static_cast<GifByteType>(len);
      std::memcpy(block + 1, code.data() + at, len);
      if ((at == 0 ? EGifPutCode(gif, 8, block) : EGifPutCodeNext(gif, block)) == GIF_ERROR)
        return close_failed("cannot write a frame");
    }
    if (EGifPutCodeNext(gif, nullptr) == GIF_ERROR) return close_failed("cannot write a frame");
    report(palette_share + (1 - palette_share) * static_cast<float>(i + 1) / static_cast<float>(frames.size()));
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
