// Drawing: textures, the canvas layout, quad batching and the submission of the engine's draw
// list as quads.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/backend/sdl/sdl_internal.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace ld {

// ---------------------------------------------------------------------------------------------
// Textures

int RenderContext::PictureHalvings() const {
  int n = 0;
  for (float s = pictureScale; s < 0.99f && n < 3; s *= 2) ++n;
  return n;
}

namespace {

// A copy of `s` at half its size (rounded up), each pixel the mean of the four it covers; with
// `premultiplied` colours, the colours weighted by their coverage come out right.
SDL_Surface* Halve(SDL_Surface* s) {
  const int w = (s->w + 1) / 2, h = (s->h + 1) / 2;
  SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, s->format->format);
  if (!d) return nullptr;
  SDL_LockSurface(s);
  const auto* src = static_cast<const uint8_t*>(s->pixels);
  auto* dst = static_cast<uint8_t*>(d->pixels);
  // Two channels at a time in the 16-bit halves of a word: the sum of four bytes fits in one.
  constexpr uint32_t kLanes = 0x00FF00FF, kRound = 0x00020002;
  auto mean = [](uint32_t a, uint32_t b, uint32_t c, uint32_t e) {
    const uint32_t even = (a & kLanes) + (b & kLanes) + (c & kLanes) + (e & kLanes) + kRound;
    const uint32_t odd = ((a >> 8) & kLanes) + ((b >> 8) & kLanes) + ((c >> 8) & kLanes) + ((e >> 8) & kLanes) + kRound;
    return ((even >> 2) & kLanes) | (((odd >> 2) & kLanes) << 8);
  };
  const int pairs = s->w / 2;  // output pixels with both source columns inside
  for (int y = 0; y < h; ++y) {
    const uint8_t* r0 = src + static_cast<size_t>(2 * y) * s->pitch;
    const uint8_t* r1 = src + static_cast<size_t>(std::min(2 * y + 1, s->h - 1)) * s->pitch;
    uint8_t* out = dst + static_cast<size_t>(y) * d->pitch;
    auto pixel = [](const uint8_t* row, int x) {
      uint32_t v;
      std::memcpy(&v, row + static_cast<size_t>(x) * 4, 4);
      return v;
    };
    for (int x = 0; x < w; ++x) {
      const int x0 = 2 * x, x1 = x < pairs ? x0 + 1 : s->w - 1;
      const uint32_t v = mean(pixel(r0, x0), pixel(r0, x1), pixel(r1, x0), pixel(r1, x1));
      std::memcpy(out + static_cast<size_t>(x) * 4, &v, 4);
    }
  }
  SDL_UnlockSurface(s);
  return d;
}

}  // namespace

namespace {

// `s` converted to premultiplied ARGB8888 (SDL premultiplies only that; in place is fine: each
// pixel is read before it is written). Frees `s` when `owned`; nullptr (logged) on failure.
SDL_Surface* Premultiplied(SDL_Surface* s, bool owned) {
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (owned) SDL_FreeSurface(s);
  if (!converted || SDL_PremultiplyAlpha(converted->w, converted->h, SDL_PIXELFORMAT_ARGB8888, converted->pixels,
                                         converted->pitch, SDL_PIXELFORMAT_ARGB8888, converted->pixels,
                                         converted->pitch) != 0) {
    log::Warn("sdl", std::string("cannot premultiply a texture: ") + SDL_GetError());
    if (converted) SDL_FreeSurface(converted);
    return nullptr;
  }
  return converted;
}

// `s` halved `halvings` times (after premultiplying, so transparent pixels lend no colour to
// their neighbours). Frees `s` when a new surface is returned and `owned`.
SDL_Surface* Halved(SDL_Surface* s, int halvings, bool owned) {
  for (int i = 0; i < halvings && s->w > 1 && s->h > 1; ++i) {
    SDL_Surface* half = Halve(s);
    if (!half) break;
    if (owned) SDL_FreeSurface(s);
    s = half;
    owned = true;
  }
  return s;
}

}  // namespace

SDL_Surface* RenderContext::Shrink(SDL_Surface* decoded, int halvings, bool& premultipliedOut) const {
  premultipliedOut = false;
  if (halvings <= 0 || !decoded) return decoded;  // premultiplied at upload, as ever
  SDL_Surface* s = decoded;
  if (premultiplied) {
    s = Premultiplied(decoded, /*owned=*/true);
    if (!s) return nullptr;
    premultipliedOut = true;
  }
  return Halved(s, halvings, /*owned=*/true);
}

SDL_Texture* RenderContext::Upload(SDL_Surface* surface, int halvings, bool premultipliedAlready) {
  if (!renderer || !surface) return nullptr;
  SDL_Surface* src = surface;
  bool owned = false;
  if (premultiplied && !premultipliedAlready) {
    src = Premultiplied(surface, /*owned=*/false);
    if (!src) return nullptr;
    owned = true;
  }
  SDL_Surface* ready = Halved(src, halvings, owned);
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, ready);
  if (ready != surface) SDL_FreeSurface(ready);
  if (!t) {
    log::Warn("sdl", std::string("cannot create a texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, textureBlend);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  if (stats) ++stats->textureUploads;
  return t;
}

SDL_Color RenderContext::VertexColor(float r, float g, float b, float a, bool textured) const {
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  a = std::clamp(a, 0.f, 1.f);
  if (premultiplied && textured) return {byte(r * a), byte(g * a), byte(b * a), byte(a)};
  return {byte(r), byte(g), byte(b), byte(a)};
}

SDL_Surface* DecodeImage(const std::filesystem::path& file, std::string& error) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    error = IMG_GetError();
    return nullptr;
  }
  if (loaded->format->format == SDL_PIXELFORMAT_RGBA32) return loaded;  // QOI pictures come this way
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) error = SDL_GetError();
  return s;
}

SdlTexture::SdlTexture(std::shared_ptr<RenderContext> ctx, SDL_Surface* pixels, int w, int h, int halvings,
                       bool premultiplied, bool keep_pixels)
    : ctx_(std::move(ctx)),
      surface_(pixels),
      surfaceHalvings_(halvings),
      surfacePremultiplied_(premultiplied),
      keep_pixels_(keep_pixels) {
  width = w;
  height = h;
}

SdlTexture::~SdlTexture() {
  if (texture_ && ctx_->renderer && generation_ == ctx_->generation) SDL_DestroyTexture(texture_);
  if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* SdlTexture::Get() {
  const int halvings = ctx_->PictureHalvings();
  if (texture_ && generation_ == ctx_->generation) {
    if (halvings_ == halvings) return texture_;
    // The window's scale changed: upload again at the new one.
    SDL_DestroyTexture(texture_);
  }
  texture_ = nullptr;
  if (!ctx_->renderer || failed_) return nullptr;
  if (surface_ && surfaceHalvings_ > halvings) {
    // The window grew since the picture was decoded: the pixels kept are too few now.
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
  }
  if (!surface_) {
    // The renderer lost the texture after its pixels were freed, or needs more of them: read the
    // file again.
    std::string error;
    surface_ = DecodeImage(file, error);
    surfaceHalvings_ = 0;
    surfacePremultiplied_ = false;
    if (!surface_) {
      failed_ = true;
      log::Warn("sdl", "cannot decode '" + file.string() + "' again: " + error);
      return nullptr;
    }
  }
  texture_ = ctx_->Upload(surface_, halvings - surfaceHalvings_, surfacePremultiplied_);
  generation_ = ctx_->generation;
  halvings_ = halvings;
  if (!texture_) {
    failed_ = true;
    return nullptr;
  }
  if (keep_pixels_) return texture_;
  SDL_FreeSurface(surface_);
  surface_ = nullptr;
  return texture_;
}

// ---------------------------------------------------------------------------------------------
// Canvas layout

void CanvasLayout::Update(int out_w, int out_h, int win_w, int win_h) {
  outW = std::max(0, out_w), outH = std::max(0, out_h);
  winW = std::max(0, win_w), winH = std::max(0, win_h);
  scale = std::min(outW / kCanvasWidth, outH / kCanvasHeight);
  // The canvas starts on a whole pixel, so its edges are crisp and its capture has no half row.
  ox = std::floor((outW - kCanvasWidth * scale) * 0.5f);
  oy = std::floor((outH - kCanvasHeight * scale) * 0.5f);
  int x0 = static_cast<int>(std::floor(ox + 0.5f)), y0 = static_cast<int>(std::floor(oy + 0.5f));
  int x1 = static_cast<int>(std::floor(ox + kCanvasWidth * scale + 0.5f));
  int y1 = static_cast<int>(std::floor(oy + kCanvasHeight * scale + 0.5f));
  canvas = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Vec2 CanvasLayout::PixelToCanvas(float px, float py) const {
  if (scale <= 0) return {};
  return {(px - ox) / scale - kCanvasWidth / 2, kCanvasHeight / 2 - (py - oy) / scale};
}

// ---------------------------------------------------------------------------------------------
// Batching

void Batcher::Begin(SDL_Renderer* renderer) {
  renderer_ = renderer;
  used_ = 0;
  drawCalls = 0;
  quads = 0;
}

void Batcher::Quad(SDL_Texture* texture, const SDL_Vertex v[4]) {
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
  }
  auto overlaps = [&](const Batch& b) { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; };
  // Look back a few batches for one of this texture that the quad may join without being drawn
  // under anything it should cover.
  Batch* target = nullptr;
  constexpr size_t kLookBack = 16;
  for (size_t k = used_; k > 0 && used_ - k < kLookBack; --k) {
    Batch& b = batches_[k - 1];
    if (b.texture == texture) {
      target = &b;
      break;
    }
    if (overlaps(b)) break;
  }
  if (!target) {
    if (used_ == batches_.size()) batches_.emplace_back();
    target = &batches_[used_++];
    target->texture = texture;
    target->vertices.clear();
    target->x0 = x0, target->y0 = y0, target->x1 = x1, target->y1 = y1;
  } else {
    target->x0 = std::min(target->x0, x0), target->y0 = std::min(target->y0, y0);
    target->x1 = std::max(target->x1, x1), target->y1 = std::max(target->y1, y1);
  }
  target->vertices.insert(target->vertices.end(), v, v + 4);
  ++quads;
}

void Batcher::SetClip(const SDL_Rect* clip) {
  Flush();
  if (renderer_) SDL_RenderSetClipRect(renderer_, clip);
}

void Batcher::Flush() {
  for (size_t k = 0; k < used_; ++k) {
    Batch& b = batches_[k];
    const size_t nq = b.vertices.size() / 4;
    if (nq == 0) continue;
    while (indices_.size() < nq * 6) {
      int q = static_cast<int>(indices_.size() / 6) * 4;
      for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(q + i);
    }
    if (renderer_)
      SDL_RenderGeometry(renderer_, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                         indices_.data(), static_cast<int>(nq * 6));
    ++drawCalls;
    if (record) record->batches.push_back({b.texture, b.vertices});
  }
  used_ = 0;
}

// ---------------------------------------------------------------------------------------------
// Submitting the draw list

SceneRenderer::SceneRenderer(std::shared_ptr<RenderContext> ctx, TextRenderer& text, SdlStats& stats)
    : ctx_(std::move(ctx)), text_(text), stats_(stats) {}

SceneRenderer::~SceneRenderer() {
  // The renderer outlives this (the backend closes it after), unless it is gone already.
  if (!ctx_->renderer) return;
  for (Kept& k : kept_)
    if (k.texture && k.generation == ctx_->generation) SDL_DestroyTexture(k.texture);
  if (scratch_ && scratchGeneration_ == ctx_->generation) SDL_DestroyTexture(scratch_);
}

void SceneRenderer::ComputeClips(const DrawList& list, const CanvasLayout& layout) {
  // Rounding is monotonic, so a clip rounded after the masks were intersected is the
  // intersection of the masks rounded one by one.
  clips_.clear();
  for (const ClipRect& r : list.clips) {
    const int x0 = static_cast<int>(std::lround(layout.PxX(r.left)));
    const int x1 = static_cast<int>(std::lround(layout.PxX(r.right)));
    const int y0 = static_cast<int>(std::lround(layout.PxY(r.top)));
    const int y1 = static_cast<int>(std::lround(layout.PxY(r.bottom)));
    const SDL_Rect mask{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_Rect clip{0, 0, 0, 0};
    if (!SDL_IntersectRect(&layout.canvas, &mask, &clip)) clip = {0, 0, 0, 0};
    clips_.push_back(clip);
  }
}

void SceneRenderer::PlanLayers(const DrawList& list) {
  ++plan_;
  planned_ = &list;
  planner_.Plan(list);
  // Pictures not shown in the last frame are of runs that are gone or changed shape.
  std::erase_if(kept_, [this](Kept& k) {
    if (k.used >= plan_ - 1) return false;
    if (k.texture && k.generation == ctx_->generation && ctx_->renderer) SDL_DestroyTexture(k.texture);
    return true;
  });
}

void SceneRenderer::Draw(const DrawList& list, const CanvasLayout& layout, int64_t frame, bool overlays,
                         bool only_overlays, bool layers) {
  layout_ = &layout;
  frame_ = frame;
  ComputeClips(list, layout);
  batcher_.record = record;
  batcher_.Begin(ctx_->renderer);
  SDL_SetRenderDrawBlendMode(ctx_->renderer, SDL_BLENDMODE_BLEND);
  batcher_.SetClip(&layout.canvas);
  const std::vector<LayerGroup>* groups = layers && planned_ == &list ? &planner_.groups() : nullptr;
  if (groups && !SDL_RenderTargetSupported(ctx_->renderer)) groups = nullptr;
  size_t next = 0, start = 0;
  int shown = 0;
  int clip = -1;
  if (groups && !groups->empty() && DrawBase(list, groups->front(), overlays, only_overlays)) {
    start = groups->front().end;
    next = 1;
    ++shown;
  }
  for (size_t i = start; i < list.commands.size(); ++i) {
    if (groups && next < groups->size() && (*groups)[next].first == i) {
      const LayerGroup& g = (*groups)[next++];
      if (clip != -1) {
        clip = -1;
        batcher_.SetClip(&layout.canvas);
      }
      if (DrawKept(list, g, overlays, only_overlays)) {
        ++shown;
        i = g.end - 1;
        continue;
      }
    }
    Submit(list.commands[i], clip, overlays, only_overlays);
  }
  batcher_.SetClip(nullptr);
  stats_.drawCalls = batcher_.drawCalls;
  stats_.quads = batcher_.quads;
  if (!only_overlays) stats_.keptPicturesShown = shown;
}

void SceneRenderer::Submit(const DrawCommand& c, int& clip, bool overlays, bool only_overlays) {
  if (c.overlay ? !overlays : only_overlays) return;
  if (c.clip >= 0 && clips_[static_cast<size_t>(c.clip)].w <= 0) return;  // masked out at this size
  if (c.clip != clip) {
    clip = c.clip;
    batcher_.SetClip(clip >= 0 ? &clips_[static_cast<size_t>(clip)] : &layout_->canvas);
  }
  switch (c.kind) {
    case DrawCommand::Kind::Colour:
      DrawPicture(c, nullptr, ctx_->VertexColor(c.tint.r, c.tint.g, c.tint.b, c.tint.a, false));
      break;
    case DrawCommand::Kind::Picture: {
      // Engine textures of this backend are SdlTextures; anything else has no pixels here.
      auto* st = dynamic_cast<SdlTexture*>(const_cast<Texture*>(c.texture));
      if (SDL_Texture* tex = st ? st->Get() : nullptr)
        DrawPicture(c, tex, ctx_->VertexColor(c.tint.r, c.tint.g, c.tint.b, c.tint.a, true));
      break;
    }
    case DrawCommand::Kind::Label: DrawLabel(c); break;
  }
}

namespace {

uint64_t SerialOf(const DrawCommand& c) {
  const auto* st = c.kind == DrawCommand::Kind::Picture ? dynamic_cast<const SdlTexture*>(c.texture) : nullptr;
  return st ? st->serial : 0;
}

}  // namespace

bool SceneRenderer::Matches(const Kept& k, const DrawList& list, const LayerGroup& group, bool base) const {
  const size_t n = group.end - group.first;
  if (k.base != base || k.commands.size() != n || k.generation != ctx_->generation || k.scale != layout_->scale ||
      k.ox != layout_->ox || k.oy != layout_->oy || !SDL_RectEquals(&k.canvas, &layout_->canvas))
    return false;
  for (size_t i = 0; i < n; ++i) {
    const DrawCommand& c = list.commands[group.first + i];
    const DrawCommand& kc = k.commands[i];
    if (c.object != kc.object || c.texture != kc.texture || c.x0 != kc.x0 || c.y0 != kc.y0) return false;
    const ClipRect clip = c.clip >= 0 ? list.clips[static_cast<size_t>(c.clip)] : ClipRect{};
    DrawCommand u = c;
    u.clip = c.clip >= 0 ? 0 : -1;
    u.layer = kc.layer;
    if (!(u == kc) || !(clip == k.clips[i]) || SerialOf(c) != k.serials[i]) return false;
  }
  return true;
}

SDL_FRect SceneRenderer::Extent(const DrawCommand& c) {
  float xl = 0, xr = 0, yt = 0, yb = 0;
  if (c.kind == DrawCommand::Kind::Label) {
    if (layout_->scale <= 0) return {};
    const TextRenderer::Raster* r = text_.Get(*c.label, c.language, layout_->scale, frame_);
    if (!r || !r->texture) return {};
    LabelQuad(c, *r, xl, xr, yt, yb);
  } else {
    xl = layout_->PxX(c.x0), xr = layout_->PxX(c.x1), yt = layout_->PxY(c.y0), yb = layout_->PxY(c.y1);
  }
  SDL_FRect e{std::min(xl, xr), std::min(yt, yb), std::abs(xr - xl), std::abs(yb - yt)};
  const SDL_Rect& clip = c.clip >= 0 ? clips_[static_cast<size_t>(c.clip)] : layout_->canvas;
  const float x0 = std::max(e.x, static_cast<float>(clip.x)), y0 = std::max(e.y, static_cast<float>(clip.y));
  const float x1 = std::min(e.x + e.w, static_cast<float>(clip.x + clip.w));
  const float y1 = std::min(e.y + e.h, static_cast<float>(clip.y + clip.h));
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool SceneRenderer::DrawKept(const DrawList& list, const LayerGroup& group, bool overlays, bool only_overlays) {
  // A pass that leaves some of the group's commands out draws the others one by one.
  size_t passing = 0;
  for (size_t i = group.first; i < group.end; ++i) {
    const DrawCommand& c = list.commands[i];
    if (!(c.overlay ? !overlays : only_overlays)) ++passing;
  }
  if (passing == 0) return true;
  if (passing != group.end - group.first) return false;

  for (Kept& k : kept_)
    if (k.used != plan_ && Matches(k, list, group, false)) return Show(k, list, group);
  {
    // What the run covers, and whether a picture of it is worth it: drawing the picture blends
    // every pixel it covers, so the commands must blend more than that one by one.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, area = 0;
    for (size_t i = group.first; i < group.end; ++i) {
      const DrawCommand& c = list.commands[i];
      if (c.clip >= 0 && clips_[static_cast<size_t>(c.clip)].w <= 0) continue;
      const SDL_FRect e = Extent(c);
      if (e.w <= 0 || e.h <= 0) continue;
      x0 = std::min(x0, e.x), y0 = std::min(y0, e.y), x1 = std::max(x1, e.x + e.w), y1 = std::max(y1, e.y + e.h);
      area += e.w * e.h;
    }
    if (x1 <= x0 || y1 <= y0) return true;  // nothing of it shows
    SDL_Rect rect{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    rect.w = static_cast<int>(std::ceil(x1)) - rect.x, rect.h = static_cast<int>(std::ceil(y1)) - rect.y;
    if (area < static_cast<float>(rect.w) * static_cast<float>(rect.h)) return false;
    // A run not seen before is remembered; it is drawn one by one until it has lasted.
    Kept& k = kept_.emplace_back();
    Remember(k, list, group, rect);
    return Show(k, list, group);
  }
}

bool SceneRenderer::Show(Kept& k, const DrawList& list, const LayerGroup& group) {
  k.used = plan_;
  if (!k.filled && ++k.seen >= kFillAfter && !Fill(k, list, group, k.rect)) k.seen = 0;
  if (!k.filled) return false;
  const SDL_Rect& r = k.rect;
  EmitQuad(k.texture, static_cast<float>(r.x), static_cast<float>(r.x + r.w), static_cast<float>(r.y),
           static_cast<float>(r.y + r.h), 0, 0, static_cast<float>(r.w) / k.texW, static_cast<float>(r.h) / k.texH,
           SDL_Color{255, 255, 255, 255});
  return true;
}

bool SceneRenderer::DrawBase(const DrawList& list, const LayerGroup& group, bool overlays, bool only_overlays) {
  if (only_overlays) return false;
  // Only what is in no layer may lie under the run (a layer's command there changed lately).
  for (size_t i = 0; i < group.first; ++i)
    if (list.commands[i].layer >= 0) return false;
  const LayerGroup all{0, group.end};
  for (size_t i = 0; i < all.end; ++i)
    if (list.commands[i].overlay && !overlays) return false;
  for (Kept& k : kept_)
    if (k.used != plan_ && Matches(k, list, all, true)) return Show(k, list, all);
  Kept& k = kept_.emplace_back();
  Remember(k, list, all, layout_->canvas);
  k.base = true;
  return Show(k, list, all);
}

namespace {

// A texture of at least `w` x `h` pixels in `tex` (made again when smaller or lost).
bool EnsureTexture(RenderContext& ctx, SDL_Texture*& tex, int& tw, int& th, uint64_t& generation, int w, int h,
                   int access, Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
  if (tex && generation == ctx.generation && tw >= w && th >= h) return true;
  if (tex && generation == ctx.generation) SDL_DestroyTexture(tex);
  tex = SDL_CreateTexture(ctx.renderer, format, access, w, h);
  generation = ctx.generation;
  tw = w, th = h;
  if (!tex) {
    log::Warn("sdl", std::string("cannot make a picture for a cached layer: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(tex, ctx.textureBlend);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
  return true;
}

}  // namespace

void SceneRenderer::Remember(Kept& k, const DrawList& list, const LayerGroup& group, SDL_Rect rect) const {
  const size_t n = group.end - group.first;
  k.commands.assign(list.commands.begin() + static_cast<std::ptrdiff_t>(group.first),
                    list.commands.begin() + static_cast<std::ptrdiff_t>(group.end));
  k.clips.resize(n);
  k.serials.resize(n);
  for (size_t i = 0; i < n; ++i) {
    DrawCommand& c = k.commands[i];
    k.clips[i] = c.clip >= 0 ? list.clips[static_cast<size_t>(c.clip)] : ClipRect{};
    k.serials[i] = SerialOf(c);
    c.clip = c.clip >= 0 ? 0 : -1;
  }
  k.rect = rect;
  k.scale = layout_->scale, k.ox = layout_->ox, k.oy = layout_->oy, k.canvas = layout_->canvas;
  k.generation = ctx_->generation;
  k.filled = false;
}

bool SceneRenderer::Fill(Kept& k, const DrawList& list, const LayerGroup& group, SDL_Rect rect) {
  SDL_Renderer* r = ctx_->renderer;
  // Where colours are premultiplied the target is the picture; elsewhere it is drawn into a
  // scratch target and its colours are divided into the picture.
  const bool divide = !ctx_->premultiplied && !k.base;
  // The opaque picture of the canvas is in the window's own format, so that drawing into it
  // blends exactly as drawing onto the window does.
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  if (k.base)
    if (SDL_Window* w = SDL_RenderGetWindow(r); w && SDL_GetWindowPixelFormat(w) != SDL_PIXELFORMAT_UNKNOWN)
      format = SDL_GetWindowPixelFormat(w);
  if (!EnsureTexture(*ctx_, k.texture, k.texW, k.texH, k.generation, rect.w, rect.h,
                     divide ? SDL_TEXTUREACCESS_STATIC : SDL_TEXTUREACCESS_TARGET, format))
    return false;
  SDL_SetTextureBlendMode(k.texture, k.base ? SDL_BLENDMODE_NONE : ctx_->textureBlend);
  SDL_Texture* target = k.texture;
  if (divide) {
    if (!EnsureTexture(*ctx_, scratch_, scratchW_, scratchH_, scratchGeneration_, std::max(rect.w, scratchW_),
                       std::max(rect.h, scratchH_), SDL_TEXTUREACCESS_TARGET))
      return false;
    target = scratch_;
  }
  batcher_.Flush();
  DrawRecord* record = batcher_.record;
  batcher_.record = nullptr;
  if (SDL_SetRenderTarget(r, target) != 0) {
    log::Warn("sdl", std::string("cannot draw a cached layer: ") + SDL_GetError());
    batcher_.record = record;
    return false;
  }
  if (k.base)
    SDL_SetRenderDrawColor(r, background.r, background.g, background.b, 255);
  else
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderClear(r);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  // The same drawing, moved so that the rectangle's corner is the target's.
  CanvasLayout moved = *layout_;
  moved.ox -= static_cast<float>(rect.x), moved.oy -= static_cast<float>(rect.y);
  moved.canvas.x -= rect.x, moved.canvas.y -= rect.y;
  const CanvasLayout* screen = layout_;
  std::vector<SDL_Rect> screen_clips;
  screen_clips.swap(clips_);
  layout_ = &moved;
  ComputeClips(list, moved);
  int clip = -2;
  for (size_t i = group.first; i < group.end; ++i) Submit(list.commands[i], clip, true, false);
  batcher_.Flush();
  layout_ = screen;
  clips_.swap(screen_clips);
  bool ok = true;
  if (divide) {
    // Drawn over transparent black, the target holds premultiplied colours: divided by alpha,
    // the plain blend shows them as they were drawn.
    pixels_.resize(static_cast<size_t>(rect.w) * rect.h);
    const SDL_Rect all{0, 0, rect.w, rect.h};
    ok = SDL_RenderReadPixels(r, &all, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), rect.w * 4) == 0;
    if (ok) {
      for (uint32_t& p : pixels_) {
        const uint32_t a = p >> 24;
        if (a == 0 || a == 255) continue;
        auto div = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        p = (a << 24) | (div((p >> 16) & 255) << 16) | (div((p >> 8) & 255) << 8) | div(p & 255);
      }
      const SDL_Rect part{0, 0, rect.w, rect.h};
      ok = SDL_UpdateTexture(k.texture, &part, pixels_.data(), rect.w * 4) == 0;
    }
  }
  SDL_SetRenderTarget(r, nullptr);
  batcher_.record = record;
  batcher_.SetClip(&layout_->canvas);
  if (!ok) {
    log::Warn("sdl", std::string("cannot read a cached layer back: ") + SDL_GetError());
    return false;
  }
  ++stats_.keptPicturesDrawn;
  k.filled = true;
  return true;
}

void SceneRenderer::EmitQuad(SDL_Texture* tex, float xl, float xr, float yt, float yb, float u0, float v0, float u1,
                             float v1, SDL_Color color) {
  // Corners in screen order, with the texture coordinates swapped for a mirrored quad: SDL's
  // software renderer turns axis-aligned quads into blits and would lose the mirroring otherwise.
  if (xl > xr) std::swap(xl, xr), std::swap(u0, u1);
  if (yt > yb) std::swap(yt, yb), std::swap(v0, v1);
  SDL_Vertex v[4] = {{{xl, yt}, color, {u0, v0}},
                     {{xr, yt}, color, {u1, v0}},
                     {{xr, yb}, color, {u1, v1}},
                     {{xl, yb}, color, {u0, v1}}};
  batcher_.Quad(tex, v);
}

void SceneRenderer::DrawPicture(const DrawCommand& c, SDL_Texture* tex, SDL_Color color) {
  EmitQuad(tex, layout_->PxX(c.x0), layout_->PxX(c.x1), layout_->PxY(c.y0), layout_->PxY(c.y1), c.u0, c.v0, c.u1,
           c.v1, color);
}

void SceneRenderer::LabelQuad(const DrawCommand& c, const TextRenderer::Raster& r, float& xl, float& xr, float& yt,
                              float& yb) const {
  const float w = r.width / layout_->scale, h = r.height / layout_->scale;
  const Vec2 pos = c.origin, scale = c.scale;
  xl = layout_->PxX(pos.x + r.left * scale.x), xr = layout_->PxX(pos.x + (r.left + w) * scale.x);
  yt = layout_->PxY(pos.y + r.top * scale.y), yb = layout_->PxY(pos.y + (r.top - h) * scale.y);
  if (std::abs(std::abs(scale.x) - 1) < 1e-4f && std::abs(std::abs(scale.y) - 1) < 1e-4f) {
    // Keep label pixels on drawable pixels, so linear filtering does not blur them.
    const float dx = std::round(xl) - xl, dy = std::round(yt) - yt;
    xl += dx, xr += dx, yt += dy, yb += dy;
  }
}

void SceneRenderer::DrawLabel(const DrawCommand& c) {
  if (layout_->scale <= 0) return;
  const TextRenderer::Raster* r = text_.Get(*c.label, c.language, layout_->scale, frame_);
  if (!r || !r->texture) return;
  float xl = 0, xr = 0, yt = 0, yb = 0;
  LabelQuad(c, *r, xl, xr, yt, yb);
  EmitQuad(r->texture, xl, xr, yt, yb, 0, 0, 1, 1, ctx_->VertexColor(c.tint.r, c.tint.g, c.tint.b, c.tint.a, true));
  // Colour glyphs (emoji) keep their own colours: only the label's alpha applies.
  if (r->colorTexture) EmitQuad(r->colorTexture, xl, xr, yt, yb, 0, 0, 1, 1, ctx_->VertexColor(1, 1, 1, c.tint.a, true));
}

}  // namespace ld
