// Drawing: textures, the canvas layout, quad batching and the submission of the engine's draw
// list as quads.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/backend/sdl/pixel_blend.h"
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
  // One renderer for the context's life: while it is there the texture is its to destroy, even
  // after it lost the texture's pixels.
  if (texture_ && ctx_->renderer) SDL_DestroyTexture(texture_);
  if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* SdlTexture::Get() {
  const int halvings = ctx_->PictureHalvings();
  if (texture_ && generation_ == ctx_->generation && halvings_ == halvings) return texture_;
  // The window's scale changed (upload again at the new one), or the renderer lost the texture's
  // pixels: the texture is still the renderer's to destroy.
  if (texture_ && ctx_->renderer) SDL_DestroyTexture(texture_);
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

void Batcher::Quad(SDL_Texture* texture, const SDL_Vertex quad[4]) {
  if (nothing_) return;
  const SDL_Vertex* v = quad;
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
  }
  if (limited_ && (x1 <= static_cast<float>(limit_.x) || x0 >= static_cast<float>(limit_.x + limit_.w) ||
                   y1 <= static_cast<float>(limit_.y) || y0 >= static_cast<float>(limit_.y + limit_.h)))
    return;
  SDL_Vertex cut[4];
  if (cut_) {
    const float cx0 = static_cast<float>(cutTo_.x), cx1 = static_cast<float>(cutTo_.x + cutTo_.w);
    const float cy0 = static_cast<float>(cutTo_.y), cy1 = static_cast<float>(cutTo_.y + cutTo_.h);
    if (x1 <= cx0 || cx1 <= x0 || y1 <= cy0 || cy1 <= y0 || x1 <= x0 || y1 <= y0) return;  // nothing shows
    if (x0 < cx0 || x1 > cx1 || y0 < cy0 || y1 > cy1) {
      // The corners in order: v[0] top-left, v[2] bottom-right; the texture coordinates follow
      // the cut edges along the quad.
      const float nx0 = std::max(x0, cx0), nx1 = std::min(x1, cx1), ny0 = std::max(y0, cy0), ny1 = std::min(y1, cy1);
      const SDL_FPoint t0 = v[0].tex_coord, t1 = v[2].tex_coord;
      auto u = [&](float x) { return t0.x + (t1.x - t0.x) * ((x - x0) / (x1 - x0)); };
      auto w = [&](float y) { return t0.y + (t1.y - t0.y) * ((y - y0) / (y1 - y0)); };
      const float u0 = u(nx0), u1 = u(nx1), w0 = w(ny0), w1 = w(ny1);
      cut[0] = {{nx0, ny0}, v[0].color, {u0, w0}};
      cut[1] = {{nx1, ny0}, v[1].color, {u1, w0}};
      cut[2] = {{nx1, ny1}, v[2].color, {u1, w1}};
      cut[3] = {{nx0, ny1}, v[3].color, {u0, w1}};
      v = cut;
      x0 = nx0, x1 = nx1, y0 = ny0, y1 = ny1;
    }
  }
  auto overlaps = [&](const Batch& b) { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; };
  // Look back a few batches for one of this texture that the quad may join without being drawn
  // under anything it should cover.
  Batch* target = nullptr;
  // Cut to their tiles, two quads of one texture have the rest of a tile's pictures and items
  // between them: looked for further back.
  const size_t look_back = cutting_ ? 64 : 16;
  for (size_t k = used_; k > 0 && used_ - k < look_back; --k) {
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
  if (!cutting_) Flush();
  nothing_ = false;
  SDL_Rect r = limit_;
  if (limited_ && clip && !SDL_IntersectRect(clip, &limit_, &r)) {
    nothing_ = true;  // SDL takes an empty clip for none
    return;
  }
  const SDL_Rect* to = limited_ ? &r : clip;
  if (cutting_) {
    cut_ = to != nullptr;
    if (to) cutTo_ = *to;
  } else if (renderer_) {
    SDL_RenderSetClipRect(renderer_, to);
  }
}

void Batcher::Limit(const SDL_Rect* limit) {
  limited_ = limit != nullptr;
  if (limit) limit_ = *limit;
}

void Batcher::SetCutting(bool on) {
  Flush();
  cutting_ = on;
  cut_ = nothing_ = false;
  // Whatever clip was set before (a partial frame's) is left to the cutting.
  if (on && renderer_) SDL_RenderSetClipRect(renderer_, nullptr);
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

namespace {

// A texture of `w` x `h` pixels; nullptr (logged) when none can be made.
SDL_Texture* MakeTexture(RenderContext& ctx, int w, int h, int access, Uint32 format, SDL_BlendMode blend) {
  SDL_Texture* tex = SDL_CreateTexture(ctx.renderer, format, access, w, h);
  if (!tex) {
    log::Warn("sdl", std::string("cannot make a picture for a cached layer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, blend);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
  return tex;
}

}  // namespace

SceneRenderer::~SceneRenderer() { DestroyAtlases(); }

size_t SceneRenderer::keptPictures() const {
  size_t n = 0;
  for (const std::vector<Kept>& tile : kept_) n += tile.size();
  return n;
}

void SceneRenderer::DestroyAtlases() {
  // The renderer outlives this (the backend closes it after), unless it is gone already. After
  // a reset of its targets or its device the textures are still the renderer's to destroy.
  if (ctx_->renderer) {
    for (Atlas& a : atlases_)
      if (a.texture) SDL_DestroyTexture(a.texture);
    for (const Scratched& s : scratch_) SDL_DestroyTexture(s.texture);
    if (frame_texture_) SDL_DestroyTexture(frame_texture_);
    for (const Stretched& x : stretched_) SDL_DestroyTexture(x.texture);
  }
  stretched_.clear();
  atlases_.clear();
  scratch_.clear();
  frame_texture_ = nullptr;
  frameValid_ = false;
}

void SceneRenderer::ResetTiles() {
  kept_.clear();
  DestroyAtlases();
  const SDL_Rect& canvas = layout_->canvas;
  columns_ = (canvas.w + kTile - 1) / kTile, rows_ = (canvas.h + kTile - 1) / kTile;
  const size_t n = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
  kept_.resize(n);
  runs_.resize(n);
  opened_.resize(n);
  sequence_.assign(n, {});
  shownSequence_.assign(n, {});
  noFrame_ = false;
  gridScale_ = layout_->scale, gridOx_ = layout_->ox, gridOy_ = layout_->oy, gridCanvas_ = canvas;
  gridGeneration_ = ctx_->generation;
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
  ForgetStretched();
  // Pictures not shown in the last frame are of runs that are gone or changed.
  for (std::vector<Kept>& tile : kept_)
    std::erase_if(tile, [this](Kept& k) {
      if (k.used >= plan_ - 1) return false;
      Release(k);
      return true;
    });
}

void SceneRenderer::Draw(const DrawList& list, const CanvasLayout& layout, int64_t frame, bool overlays,
                         bool only_overlays, bool layers) {
  layout_ = &layout;
  frame_ = frame;
  SDL_RendererInfo info{};
  snap_ = ctx_->renderer && SDL_GetRendererInfo(ctx_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  ComputeClips(list, layout);
  batcher_.record = record;
  batcher_.Begin(ctx_->renderer);
  batcher_.SetCutting(!snap_);
  SDL_SetRenderDrawBlendMode(ctx_->renderer, SDL_BLENDMODE_BLEND);
  batcher_.SetClip(&layout.canvas);
  size_t start = 0;
  shown_ = between_ = 0;
  stats_.tilesDrawn = stats_.tilesComposed = 0;
  fillPending_ = fillLimit_ && batcher_.limited() && !only_overlays;
  if (layers && !only_overlays && planned_ == &list && !list.layers.empty() && ctx_->renderer &&
      SDL_RenderTargetSupported(ctx_->renderer))
    start = DrawTiles(list, overlays);
  FillLimit();
  int clip = -1;
  for (size_t i = start; i < list.commands.size(); ++i) Submit(list.commands[i], clip, overlays, only_overlays);
  batcher_.SetClip(nullptr);
  batcher_.Flush();
  stats_.drawCalls = batcher_.drawCalls;
  stats_.quads = batcher_.quads;
  if (!only_overlays) stats_.keptPicturesShown = shown_, stats_.keptBetween = between_;
}

void SceneRenderer::FillLimit() {
  if (!fillPending_) return;
  fillPending_ = false;
  batcher_.Flush();
  SDL_Renderer* r = ctx_->renderer;
  const SDL_Rect& limit = batcher_.limit();
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, background.r, background.g, background.b, 255);
  SDL_RenderSetClipRect(r, &limit);
  SDL_RenderFillRect(r, &limit);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  batcher_.SetClip(&layout_->canvas);
}

void SceneRenderer::Submit(const DrawCommand& c, int& clip, bool overlays, bool only_overlays) {
  if (c.overlay ? !overlays : only_overlays) return;
  if (c.clip >= 0 && clips_[static_cast<size_t>(c.clip)].w <= 0) return;  // masked out at this size
  if (c.clip != clip) {
    clip = c.clip;
    batcher_.SetClip(&ClipPx(clip));
  }
  Emit(c);
}

void SceneRenderer::SubmitWithin(const DrawCommand& c, const SDL_Rect& bound, SDL_Rect& clip) {
  SDL_Rect r{0, 0, 0, 0};
  if (!SDL_IntersectRect(&ClipPx(c.clip), &bound, &r)) return;
  r.x -= shiftX_, r.y -= shiftY_;
  if (!SDL_RectEquals(&r, &clip)) {
    clip = r;
    batcher_.SetClip(&clip);
  }
  Emit(c);
}

void SceneRenderer::Emit(const DrawCommand& c) {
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

// `from` of `list` as two frames compare it: into `c` Unindexed, with its clip's rectangle and
// its texture's serial beside it.
void CopyForComparing(const DrawList& list, const DrawCommand& from, DrawCommand& c, ClipRect& clip, uint64_t& serial) {
  c = Unindexed(from);
  clip = ClipOf(list, from);
  serial = SerialOf(from);
}

}  // namespace

SDL_FRect SceneRenderer::Extent(const DrawCommand& c, bool* cut) {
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
  const SDL_Rect& clip = ClipPx(c.clip);
  const float x0 = std::max(e.x, static_cast<float>(clip.x)), y0 = std::max(e.y, static_cast<float>(clip.y));
  const float x1 = std::min(e.x + e.w, static_cast<float>(clip.x + clip.w));
  const float y1 = std::min(e.y + e.h, static_cast<float>(clip.y + clip.h));
  if (x1 <= x0 || y1 <= y0) return {};
  if (cut) {
    // Cut on a side where the clip is not the edge of the output.
    const float w = static_cast<float>(layout_->outW), h = static_cast<float>(layout_->outH);
    *cut = (e.x < x0 && x0 > 0) || (e.y < y0 && y0 > 0) || (e.x + e.w > x1 && x1 < w) || (e.y + e.h > y1 && y1 < h);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect SceneRenderer::PixelExtent(const DrawCommand& c, bool* cut) {
  if (c.clip >= 0 && clips_[static_cast<size_t>(c.clip)].w <= 0) return {0, 0, 0, 0};  // masked out at this size
  const SDL_FRect f = Extent(c, cut);
  if (f.w <= 0 || f.h <= 0) return {0, 0, 0, 0};
  const int x = static_cast<int>(std::floor(f.x)), y = static_cast<int>(std::floor(f.y));
  return {x, y, static_cast<int>(std::ceil(f.x + f.w)) - x, static_cast<int>(std::ceil(f.y + f.h)) - y};
}

void SceneRenderer::Describe(const DrawList& list, Screen& out) {
  const size_t n = list.commands.size();
  out.commands.resize(n);
  out.clips.resize(n);
  out.serials.resize(n);
  out.extents.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const DrawCommand& c = list.commands[i];
    CopyForComparing(list, c, out.commands[i], out.clips[i], out.serials[i]);
    out.commands[i].layer = -1;
    out.extents[i] = PixelExtent(c);
  }
  out.scale = layout_->scale, out.ox = layout_->ox, out.oy = layout_->oy, out.canvas = layout_->canvas;
  out.generation = ctx_->generation;
}

bool SceneRenderer::Damage(const DrawList& list, const CanvasLayout& layout, int64_t frame, SDL_Rect& out) {
  layout_ = &layout;
  frame_ = frame;
  ComputeClips(list, layout);
  Describe(list, next_);
  nextList_ = &list;
  const Screen& a = onScreen_;
  const Screen& b = next_;
  if (!onScreenValid_ || a.generation != b.generation || a.scale != b.scale || a.ox != b.ox || a.oy != b.oy ||
      !SDL_RectEquals(&a.canvas, &b.canvas))
    return false;
  // What lies between the commands the two frames begin and end with alike: a command there
  // may be new, gone, changed or drawn in another order, so all of them count.
  auto same = [&](size_t i, size_t j) {
    return a.commands[i] == b.commands[j] && a.clips[i] == b.clips[j] && a.serials[i] == b.serials[j];
  };
  const size_t na = a.commands.size(), nb = b.commands.size();
  size_t first = 0;
  while (first < na && first < nb && same(first, first)) ++first;
  size_t last = 0;
  while (last < na - first && last < nb - first && same(na - 1 - last, nb - 1 - last)) ++last;
  out = {0, 0, 0, 0};
  auto add = [&out](const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    if (out.w <= 0 || out.h <= 0)
      out = r;
    else
      SDL_UnionRect(&out, &r, &out);
  };
  for (size_t i = first; i < na - last; ++i) add(a.extents[i]);
  for (size_t j = first; j < nb - last; ++j) add(b.extents[j]);
  if (out.w > 0 && out.h > 0 && !SDL_IntersectRect(&out, &layout.canvas, &out)) out = {0, 0, 0, 0};
  return true;
}

void SceneRenderer::Shown(const DrawList* list) {
  onScreenValid_ = list && list == nextList_;
  if (onScreenValid_) std::swap(onScreen_, next_);
  nextList_ = nullptr;
}

size_t SceneRenderer::DrawTiles(const DrawList& list, bool overlays) {
  const SDL_Rect& canvas = layout_->canvas;
  if (canvas.w <= 0 || canvas.h <= 0) return 0;
  if (gridGeneration_ != ctx_->generation || gridScale_ != layout_->scale || gridOx_ != layout_->ox ||
      gridOy_ != layout_->oy || !SDL_RectEquals(&gridCanvas_, &canvas) || kept_.empty())
    ResetTiles();
  const std::vector<bool>& settled = planner_.settled();
  const size_t end = list.layers.back().end;
  extents_.resize(end);
  cutByClip_.assign(end, false);
  for (size_t i = 0; i < end; ++i) {
    const DrawCommand& c = list.commands[i];
    bool cut = false;
    extents_[i] = PixelExtent(c, &cut);
    cutByClip_[i] = extents_[i].w > 0 && cut;
  }
  // Where a picture of the whole canvas can be kept, each tile's pictures and commands are
  // gathered first, and only the tiles that look different from the last frame are drawn again
  // into it. Elsewhere they are drawn onto the screen as they come.
  const bool frame = Gather(list, end);
  for (size_t t = 0; t < runs_.size(); ++t) runs_[t].clear(), opened_[t] = false, sequence_[t].clear();
  gathering_ = frame;
  gatherFailed_ = false;
  if (!frame) FillLimit();  // drawn onto the screen as they come
  int clip = -1;
  for (size_t i = 0; i < end; ++i) {
    const DrawCommand& c = list.commands[i];
    const SDL_Rect& e = extents_[i];
    if (e.w <= 0) continue;  // nothing of it shows
    const int tx0 = (e.x - canvas.x) / kTile, tx1 = std::min(columns_ - 1, (e.x + e.w - 1 - canvas.x) / kTile);
    const int ty0 = (e.y - canvas.y) / kTile, ty1 = std::min(rows_ - 1, (e.y + e.h - 1 - canvas.y) / kTile);
    // Settled commands join the runs of the tiles they cover; the others are drawn now, after
    // those runs.
    // The software renderer scales a picture cut by a clip a pixel off from one cut by the edge
    // of its target: such a picture (masked, or over the edge of a letterboxed canvas) is drawn
    // on its own, as it is on the screen.
    const bool keep = settled[i] && !c.overlay && !(snap_ && cutByClip_[i]);
    for (int ty = ty0; ty <= ty1; ++ty)
      for (int tx = tx0; tx <= tx1; ++tx) {
        const size_t t = static_cast<size_t>(ty) * static_cast<size_t>(columns_) + static_cast<size_t>(tx);
        if (keep) {
          runs_[t].push_back(static_cast<uint32_t>(i));
        } else {
          FlushTile(list, t, clip);
          if (frame) {
            Entry& en = sequence_[t].emplace_back();
            en.command = static_cast<uint32_t>(i);
            CopyForComparing(list, c, en.drawn, en.clip, en.serial);
          }
        }
      }
    if (!keep) {
      if (!frame) Submit(c, clip, overlays, false);
      ++between_;
    }
  }
  for (size_t t = 0; t < runs_.size(); ++t) FlushTile(list, t, clip);
  gathering_ = false;
  EndTarget();  // the pictures drawn while gathering
  if (frame && (gatherFailed_ || !DrawFrame(list))) {
    // No picture for some run (nor for the frame): everything drawn again as it comes.
    frameValid_ = false;
    shown_ = between_ = 0;
    return DrawTiles(list, overlays);
  }
  if (!frame) frameValid_ = false;  // the kept frame no longer is the last one
  batcher_.SetClip(&canvas);
  return end;
}

bool SceneRenderer::Gather(const DrawList& list, size_t end) {
  if (noFrame_) return false;
  // Overlays under the layers would be in the kept frame (or missing from it) in a picture of
  // the screen.
  for (size_t i = 0; i < end; ++i)
    if (list.commands[i].overlay) return false;
  return true;
}

bool SceneRenderer::DrawFrame(const DrawList& list) {
  SDL_Renderer* r = ctx_->renderer;
  const SDL_Rect& canvas = layout_->canvas;
  if (!frame_texture_) {
    frame_texture_ = MakeTexture(*ctx_, canvas.w, canvas.h, SDL_TEXTUREACCESS_TARGET, PictureFormat(true), SDL_BLENDMODE_NONE);
    frameValid_ = false;
    if (!frame_texture_) {
      noFrame_ = true;
      return false;
    }
  }
  // Where the screen keeps its pixels and showed this picture in the frame before, the picture
  // changes only inside the screen's limit as well: outside it, both still show the same.
  const bool inPart = batcher_.limited() && frameValid_ && frameShownAt_ == plan_ - 1;
  SDL_Rect changed = batcher_.limit();
  changed.x -= canvas.x, changed.y -= canvas.y;
  damaged_.clear();
  for (size_t t = 0; t < sequence_.size(); ++t) {
    if (frameValid_ && SameSequence(sequence_[t], shownSequence_[t])) continue;
    const SDL_Rect cell = Cell(t);
    const SDL_Rect area{cell.x - canvas.x, cell.y - canvas.y, cell.w, cell.h};
    if (inPart && !SDL_HasIntersection(&area, &changed))
      shownSequence_[t] = sequence_[t];  // nothing of it looks different
    else
      damaged_.push_back(t);
  }
  stats_.tilesDrawn = static_cast<int>(damaged_.size());
  if (!damaged_.empty()) {
    Stretch(list);
    if (!BeginTarget(frame_texture_)) {
      noFrame_ = true;
      return false;
    }
    if (inPart) batcher_.Limit(&changed);
    shiftX_ = canvas.x, shiftY_ = canvas.y;
    // The blending rules of pixel_blend.h are those of that renderer onto a picture without alpha.
    const bool compose = snap_ && PictureFormat(true) == SDL_PIXELFORMAT_RGB888;
    for (size_t t : damaged_) {
      const SDL_Rect cell = Cell(t);
      SDL_Rect area{cell.x - shiftX_, cell.y - shiftY_, cell.w, cell.h};
      if (compose && Compose(list, t, area)) {
        ++stats_.tilesComposed;
        shownSequence_[t] = sequence_[t];
        continue;
      }
      SDL_Rect within = area;
      batcher_.SetClip(&within);
      // Within the limit only: a batcher that cuts quads leaves the renderer's clip unset.
      SDL_Rect under = area;
      if (batcher_.limited() && !SDL_IntersectRect(&area, &batcher_.limit(), &under)) under.w = under.h = 0;
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, background.r, background.g, background.b, 255);
      if (!SDL_RectEmpty(&under)) SDL_RenderFillRect(r, &under);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
      for (const Entry& e : sequence_[t]) {
        if (e.kept < 0) {
          const DrawCommand& c = list.commands[e.command];
          if (const Stretched* st = stretchedOf_[e.command] >= 0 ? &stretched_[static_cast<size_t>(stretchedOf_[e.command])] : nullptr) {
            SDL_Rect part{0, 0, 0, 0};
            if (!SDL_IntersectRect(&ClipPx(c.clip), &cell, &part)) continue;
            part.x -= shiftX_, part.y -= shiftY_;
            if (!SDL_RectEquals(&part, &within)) {
              within = part;
              batcher_.SetClip(&within);
            }
            const SDL_Point at = stretchedAt_[e.command];
            EmitQuad(st->texture, static_cast<float>(at.x), static_cast<float>(at.x + st->w), static_cast<float>(at.y),
                     static_cast<float>(at.y + st->h), 0, 0, 1, 1,
                     ctx_->VertexColor(c.tint.r, c.tint.g, c.tint.b, c.tint.a, true));
            continue;
          }
          SubmitWithin(c, cell, within);
          continue;
        }
        if (!SDL_RectEquals(&within, &area)) {
          within = area;
          batcher_.SetClip(&within);
        }
        ShowKept(kept_[t][static_cast<size_t>(e.kept)]);
      }
      // Cut quads of the tiles after this one may share its calls: the tiles do not overlap.
      if (!batcher_.cutting()) batcher_.Flush();
      shownSequence_[t] = sequence_[t];
    }
    shiftX_ = shiftY_ = 0;
    EndTarget();
  }
  frameValid_ = true;
  frameShownAt_ = plan_;
  fillPending_ = false;  // the picture is opaque over the whole canvas
  batcher_.SetClip(&canvas);
  EmitQuad(frame_texture_, static_cast<float>(canvas.x), static_cast<float>(canvas.x + canvas.w),
           static_cast<float>(canvas.y), static_cast<float>(canvas.y + canvas.h), 0, 0, 1, 1, SDL_Color{255, 255, 255, 255});
  return true;
}

namespace {

// The pixels of a streaming texture of the software renderer, where it keeps them; unlocked when
// this goes.
class ReadLock {
 public:
  explicit ReadLock(SDL_Texture* tex) : tex_(tex) {
    if (SDL_LockTexture(tex_, nullptr, &pixels_, &pitch_) != 0) pixels_ = nullptr;
  }
  ~ReadLock() {
    if (pixels_) SDL_UnlockTexture(tex_);
  }
  ReadLock(const ReadLock&) = delete;
  ReadLock& operator=(const ReadLock&) = delete;
  const uint32_t* Row(int x, int y) const {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels_) + static_cast<size_t>(y) * static_cast<size_t>(pitch_)) + x;
  }
  explicit operator bool() const { return pixels_ != nullptr; }

 private:
  SDL_Texture* tex_;
  void* pixels_ = nullptr;
  int pitch_ = 0;
};

}  // namespace

bool SceneRenderer::Compose(const DrawList& list, size_t t, const SDL_Rect& area) {
  const std::vector<Entry>& entries = sequence_[t];
  for (const Entry& e : entries)
    if (e.kept < 0 && (stretchedOf_[e.command] < 0 || !stretched_[static_cast<size_t>(stretchedOf_[e.command])].readable))
      return false;  // no pixels at hand for it: drawn by the renderer
  const SDL_Rect cell = Cell(t);
  const int w = cell.w;
  tile_.assign(static_cast<size_t>(w) * static_cast<size_t>(cell.h),
               0xFF000000u | (uint32_t{background.r} << 16) | (uint32_t{background.g} << 8) | background.b);
  // Each picture's part inside `part` (screen pixels) with its top left corner at `at`, from
  // (sx, sy) of its texture, only where its rows are `shown` (when known).
  auto rows = [&](const ReadLock& px, SDL_Point at, int sx, int sy, const SDL_Rect& part,
                  const std::vector<pixels::RowSpan>& shown, auto&& row) {
    for (int y = part.y; y < part.y + part.h; ++y) {
      int x0 = part.x, x1 = part.x + part.w;
      if (!shown.empty()) {
        const pixels::RowSpan& span = shown[static_cast<size_t>(y - at.y)];
        x0 = std::max(x0, at.x + span.first), x1 = std::min(x1, at.x + span.end);
      }
      if (x0 < x1)
        row(&tile_[static_cast<size_t>(y - cell.y) * static_cast<size_t>(w) + static_cast<size_t>(x0 - cell.x)],
            px.Row(sx + x0 - at.x, sy + y - at.y), x1 - x0);
    }
  };
  for (const Entry& e : entries) {
    if (e.kept >= 0) {
      const Kept& k = kept_[t][static_cast<size_t>(e.kept)];
      const Atlas& a = atlases_[static_cast<size_t>(k.atlas)];
      const ReadLock px(a.texture);
      if (!px) return false;
      const int sx = (k.slot % a.columns) * kTile, sy = (k.slot / a.columns) * kTile;
      if (k.base)
        rows(px, {k.rect.x, k.rect.y}, sx, sy, k.rect, k.shown, [](uint32_t* d, const uint32_t* s, int n) {
          std::memcpy(d, s, static_cast<size_t>(n) * 4);
        });
      else
        rows(px, {k.rect.x, k.rect.y}, sx, sy, k.rect, k.shown,
             [](uint32_t* d, const uint32_t* s, int n) { pixels::Blend(d, s, n); });
      continue;
    }
    const DrawCommand& c = list.commands[e.command];
    const Stretched& st = stretched_[static_cast<size_t>(stretchedOf_[e.command])];
    const SDL_Point at = stretchedAt_[e.command];
    const SDL_Rect whole{at.x, at.y, st.w, st.h};
    SDL_Rect shown{0, 0, 0, 0}, part{0, 0, 0, 0};
    if (!SDL_IntersectRect(&ClipPx(c.clip), &cell, &shown) ||
        !SDL_IntersectRect(&shown, &whole, &part))
      continue;
    const ReadLock px(st.texture);
    if (!px) return false;
    const SDL_Color m = ctx_->VertexColor(c.tint.r, c.tint.g, c.tint.b, c.tint.a, true);
    const uint32_t tint = (uint32_t{m.a} << 24) | (uint32_t{m.r} << 16) | (uint32_t{m.g} << 8) | m.b;
    const bool swapped = st.format == SDL_PIXELFORMAT_ABGR8888;
    rows(px, at, 0, 0, part, st.shown,
         [tint, swapped](uint32_t* d, const uint32_t* s, int n) { pixels::BlendTinted(d, s, n, tint, swapped); });
  }
  if (SDL_UpdateTexture(frame_texture_, &area, tile_.data(), w * 4) != 0) {
    log::Warn("sdl", std::string("cannot write a tile of the kept frame: ") + SDL_GetError());
    return false;
  }
  return true;
}

void SceneRenderer::Stretch(const DrawList& list) {
  // The software renderer scales a picture cut by a clip from the part of it that shows, a
  // pixel off from the whole picture scaled (as it does at its target's edges and where the
  // picture is drawn whole). A picture drawn into the tiles is scaled whole once (mirrored as it
  // is drawn), as that renderer would, and the tiles are drawn from that at its own size; one not
  // scaled is copied too, so that the tiles can be blended from pixels at hand (see Compose).
  stretchedOf_.assign(list.commands.size(), -1);
  stretchedAt_.resize(list.commands.size());
  if (!snap_) return;
  for (size_t t : damaged_)
    for (const Entry& e : sequence_[t]) {
      const DrawCommand& c = list.commands[e.command];
      if (e.kept >= 0 || stretchedOf_[e.command] != -1 || c.kind != DrawCommand::Kind::Picture) continue;
      stretchedOf_[e.command] = -2;  // looked at
      auto* st = dynamic_cast<SdlTexture*>(const_cast<Texture*>(c.texture));
      SDL_Texture* source = st ? st->Get() : nullptr;
      if (!source) continue;
      float xl = layout_->PxX(c.x0), xr = layout_->PxX(c.x1), yt = layout_->PxY(c.y0), yb = layout_->PxY(c.y1);
      SnapQuad(xl, xr, yt, yb);
      const bool mx = xl > xr, my = yt > yb;
      const int w = static_cast<int>(std::abs(xr - xl)), h = static_cast<int>(std::abs(yb - yt));
      Uint32 format = 0;
      if (w <= 0 || h <= 0 || SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr) != 0) continue;
      const uint64_t serial = SerialOf(c);
      int found = -1;
      for (size_t k = 0; k < stretched_.size(); ++k) {
        const Stretched& x = stretched_[k];
        if (x.serial == serial && x.w == w && x.h == h && x.u0 == c.u0 && x.v0 == c.v0 && x.u1 == c.u1 &&
            x.v1 == c.v1 && x.mirroredX == mx && x.mirroredY == my) {
          found = static_cast<int>(k);
          break;
        }
      }
      if (found < 0) {
        SDL_Texture* tex = MakeTexture(*ctx_, w, h, SDL_TEXTUREACCESS_TARGET, format, ctx_->textureBlend);
        if (!tex) continue;
        if (!BeginTarget(tex)) {
          SDL_DestroyTexture(tex);
          continue;
        }
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_GetTextureBlendMode(source, &blend);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        batcher_.SetClip(nullptr);
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        EmitQuad(source, mx ? fw : 0, mx ? 0 : fw, my ? fh : 0, my ? 0 : fh, c.u0, c.v0, c.u1, c.v1,
                 SDL_Color{255, 255, 255, 255});
        batcher_.Flush();
        // Its pixels moved into a texture they can be read from.
        SDL_Texture* readable = nullptr;
        std::vector<pixels::RowSpan> shown;
        pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        if ((format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888) &&
            SDL_RenderReadPixels(ctx_->renderer, nullptr, format, pixels_.data(), w * 4) == 0) {
          readable = MakeTexture(*ctx_, w, h, SDL_TEXTUREACCESS_STREAMING, format, ctx_->textureBlend);
          if (readable && SDL_UpdateTexture(readable, nullptr, pixels_.data(), w * 4) != 0) {
            SDL_DestroyTexture(readable);
            readable = nullptr;
          }
          if (readable) pixels::ShownSpans(pixels_.data(), w, h, w, shown);
        }
        EndTarget();
        SDL_SetTextureBlendMode(source, blend);
        if (readable) {
          SDL_DestroyTexture(tex);
          tex = readable;
        }
        found = static_cast<int>(stretched_.size());
        stretched_.push_back({tex, serial, w, h, c.u0, c.v0, c.u1, c.v1, mx, my, format, readable != nullptr, std::move(shown), 0});
      }
      stretched_[static_cast<size_t>(found)].used = plan_;
      stretchedAt_[e.command] = {static_cast<int>(std::min(xl, xr)), static_cast<int>(std::min(yt, yb))};
      stretchedOf_[e.command] = found;
    }
}

bool SceneRenderer::BeginTarget(SDL_Texture* target) {
  batcher_.Flush();
  if (target == target_) return true;
  if (!target_) {
    targetRecord_ = batcher_.record;
    batcher_.record = nullptr;  // a record holds what the screen gets
    // A target is drawn whole: the limit holds for the screen only.
    targetLimited_ = batcher_.limited();
    targetLimit_ = batcher_.limit();
    batcher_.Limit(nullptr);
  }
  if (SDL_SetRenderTarget(ctx_->renderer, target) == 0) {
    target_ = target;
    return true;
  }
  log::Warn("sdl", std::string("cannot draw a cached layer: ") + SDL_GetError());
  if (!target_) {
    batcher_.record = targetRecord_;
    if (targetLimited_) batcher_.Limit(&targetLimit_);
  }
  return false;
}

void SceneRenderer::EndTarget() {
  batcher_.Flush();
  if (!target_) return;
  SDL_SetRenderTarget(ctx_->renderer, nullptr);
  target_ = nullptr;
  batcher_.record = targetRecord_;
  if (targetLimited_) batcher_.Limit(&targetLimit_);
}

void SceneRenderer::ForgetStretched() {
  // Kept while they are drawn now and then (an animation comes back to its pictures).
  std::erase_if(stretched_, [this](const Stretched& x) {
    if (x.used >= plan_ - kKeepStretched) return false;
    if (ctx_->renderer) SDL_DestroyTexture(x.texture);
    return true;
  });
}

bool SceneRenderer::SameSequence(const std::vector<Entry>& a, const std::vector<Entry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const Entry& x = a[i];
    const Entry& y = b[i];
    if (x.id != y.id) return false;
    if (x.id == 0 && (!(x.drawn == y.drawn) || !(x.clip == y.clip) || x.serial != y.serial)) return false;
  }
  return true;
}

SDL_Rect SceneRenderer::Cell(size_t t) const {
  const int tx = static_cast<int>(t % static_cast<size_t>(columns_)), ty = static_cast<int>(t / static_cast<size_t>(columns_));
  const SDL_Rect& canvas = layout_->canvas;
  return {canvas.x + tx * kTile, canvas.y + ty * kTile, std::min(kTile, canvas.w - tx * kTile),
          std::min(kTile, canvas.h - ty * kTile)};
}

void SceneRenderer::ShowKept(const Kept& k) {
  const Atlas& a = atlases_[static_cast<size_t>(k.atlas)];
  const SDL_Rect& r = k.rect;
  const float aw = static_cast<float>(a.columns * kTile), ah = static_cast<float>(a.rows * kTile);
  const float u = static_cast<float>((k.slot % a.columns) * kTile) / aw, v = static_cast<float>((k.slot / a.columns) * kTile) / ah;
  EmitQuad(a.texture, static_cast<float>(r.x), static_cast<float>(r.x + r.w), static_cast<float>(r.y),
           static_cast<float>(r.y + r.h), u, v, u + static_cast<float>(r.w) / aw, v + static_cast<float>(r.h) / ah,
           SDL_Color{255, 255, 255, 255});
}

void SceneRenderer::FlushTile(const DrawList& list, size_t t, int& clip) {
  std::vector<uint32_t>& run = runs_[t];
  const bool base = !opened_[t];
  opened_[t] = true;
  if (run.empty()) return;
  std::vector<Kept>& tile = kept_[t];
  Kept* k = nullptr;
  for (Kept& candidate : tile)
    if (candidate.base == base && Matches(candidate, list, run)) {
      k = &candidate;
      break;
    }
  const SDL_Rect cell = Cell(t);
  if (!k) {
    k = &tile.emplace_back();
    k->base = base;
    Remember(*k, list, run);
    SDL_Rect bounds{0, 0, 0, 0};
    for (uint32_t i : run) {
      const SDL_Rect& e = extents_[i];
      if (SDL_RectEmpty(&bounds))
        bounds = e;
      else
        SDL_UnionRect(&bounds, &e, &bounds);
    }
    SDL_IntersectRect(&bounds, &cell, &k->rect);
  }
  k->used = plan_;
  if (gathering_) {
    if (!k->filled && !Fill(*k, list, run, cell)) gatherFailed_ = true;
    Entry& e = sequence_[t].emplace_back();
    e.kept = static_cast<int>(k - tile.data());
    e.id = k->id;
    run.clear();
    ++shown_;
    return;
  }
  if (!k->filled && !Fill(*k, list, run, cell)) {
    // No picture: the run is drawn one by one within the tile.
    SDL_Rect within{0, 0, 0, 0};
    for (uint32_t i : run) SubmitWithin(list.commands[i], k->rect, within);
    clip = -2;
    run.clear();
    return;
  }
  run.clear();
  if (clip != -1) {
    clip = -1;
    batcher_.SetClip(&layout_->canvas);
  }
  ShowKept(*k);
  ++shown_;
}

bool SceneRenderer::Matches(const Kept& k, const DrawList& list, const std::vector<uint32_t>& run) const {
  const size_t n = run.size();
  if (k.commands.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    const DrawCommand& c = list.commands[run[i]];
    const DrawCommand& kc = k.commands[i];
    if (c.object != kc.object || c.texture != kc.texture || c.x0 != kc.x0 || c.y0 != kc.y0) return false;
  }
  for (size_t i = 0; i < n; ++i) {
    const DrawCommand& c = list.commands[run[i]];
    if (!(Unindexed(c) == k.commands[i]) || !(ClipOf(list, c) == k.clips[i]) || SerialOf(c) != k.serials[i]) return false;
  }
  return true;
}

void SceneRenderer::Remember(Kept& k, const DrawList& list, const std::vector<uint32_t>& run) const {
  const size_t n = run.size();
  k.commands.resize(n);
  k.clips.resize(n);
  k.serials.resize(n);
  for (size_t i = 0; i < n; ++i) CopyForComparing(list, list.commands[run[i]], k.commands[i], k.clips[i], k.serials[i]);
  k.filled = false;
  k.shown.clear();
}


Uint32 SceneRenderer::PictureFormat(bool base) const {
  // The opaque pictures are in the window's own format, so that drawing into them blends exactly
  // as drawing onto the window does.
  if (base)
    if (SDL_Window* w = SDL_RenderGetWindow(ctx_->renderer))
      if (const Uint32 f = SDL_GetWindowPixelFormat(w); SDL_BYTESPERPIXEL(f) == 4) return f;
  return SDL_PIXELFORMAT_ARGB8888;
}

bool SceneRenderer::Place(Kept& k) {
  if (k.atlas >= 0) return true;
  for (size_t a = 0; a < atlases_.size(); ++a)
    if (atlases_[a].base == k.base && !atlases_[a].free.empty()) {
      k.atlas = static_cast<int>(a);
      k.slot = atlases_[a].free.back();
      atlases_[a].free.pop_back();
      return true;
    }
  SDL_RendererInfo info{};
  int size = 2048;
  if (SDL_GetRendererInfo(ctx_->renderer, &info) == 0 && info.max_texture_width > 0)
    size = std::min({size, info.max_texture_width, info.max_texture_height});
  int columns = std::max(1, size / kTile), rows = columns;
  // Where the pictures are drawn elsewhere first (see Fill) they are written, not drawn into, and
  // read where the software renderer keeps them (see Compose): there the slots are one above the
  // other, so that each picture's pixels lie together in memory.
  const bool read = !ctx_->premultiplied;
  if (read) {
    const int most = info.max_texture_height > 0 ? std::max(1, info.max_texture_height / kTile) : columns * columns;
    rows = std::min(columns * columns, most), columns = 1;
  }
  SDL_Texture* tex = MakeTexture(*ctx_, columns * kTile, rows * kTile,
                                 read ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_TARGET, PictureFormat(k.base),
                                 k.base ? SDL_BLENDMODE_NONE : ctx_->textureBlend);
  if (!tex) return false;
  Atlas& a = atlases_.emplace_back();
  a.texture = tex;
  a.base = k.base;
  a.columns = columns;
  a.rows = rows;
  for (int slot = columns * rows - 1; slot >= 0; --slot) a.free.push_back(slot);
  k.atlas = static_cast<int>(atlases_.size() - 1);
  k.slot = a.free.back();
  a.free.pop_back();
  return true;
}

void SceneRenderer::Release(Kept& k) {
  if (k.atlas < 0) return;
  atlases_[static_cast<size_t>(k.atlas)].free.push_back(k.slot);
  k.atlas = k.slot = -1;
}

SDL_Texture* SceneRenderer::Scratch(int w, int h, bool base) {
  for (const Scratched& s : scratch_)
    if (s.w == w && s.h == h && s.base == base) return s.texture;
  SDL_Texture* tex = MakeTexture(*ctx_, w, h, SDL_TEXTUREACCESS_TARGET, PictureFormat(base), SDL_BLENDMODE_NONE);
  if (tex) scratch_.push_back({tex, w, h, base});
  return tex;
}

bool SceneRenderer::Fill(Kept& k, const DrawList& list, const std::vector<uint32_t>& run, const SDL_Rect& cell) {
  SDL_Renderer* r = ctx_->renderer;
  if (!Place(k)) return false;
  const Atlas& atlas = atlases_[static_cast<size_t>(k.atlas)];
  const SDL_Rect rect = k.rect;
  const SDL_Rect slot{(k.slot % atlas.columns) * kTile, (k.slot / atlas.columns) * kTile, rect.w, rect.h};
  // Where colours are premultiplied the slot is drawn into, clipped to it. Elsewhere (the
  // software renderer) the tile is drawn into a target of its own size and read back into the
  // slot: that renderer scales a picture cut by the edge of its target as if it were whole, but
  // one cut by a clip on its own, a pixel off.
  const bool direct = ctx_->premultiplied;
  SDL_Texture* target = direct ? atlas.texture : Scratch(cell.w, cell.h, k.base);
  if (!target) return false;
  // Drawn in the target where it is on the screen, moved by whole pixels.
  const SDL_Rect bound = direct ? rect : cell;
  shiftX_ = direct ? rect.x - slot.x : cell.x, shiftY_ = direct ? rect.y - slot.y : cell.y;
  const SDL_Rect area{bound.x - shiftX_, bound.y - shiftY_, bound.w, bound.h};
  if (!BeginTarget(target)) {
    shiftX_ = shiftY_ = 0;
    return false;
  }
  batcher_.SetClip(&area);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  if (k.base)
    SDL_SetRenderDrawColor(r, background.r, background.g, background.b, 255);
  else
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderFillRect(r, &area);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_Rect within{0, 0, 0, 0};
  for (uint32_t i : run) SubmitWithin(list.commands[i], bound, within);
  batcher_.Flush();
  shiftX_ = shiftY_ = 0;
  bool ok = true;
  if (!direct) {
    pixels_.resize(static_cast<size_t>(rect.w) * static_cast<size_t>(rect.h));
    const SDL_Rect part{rect.x - cell.x, rect.y - cell.y, rect.w, rect.h};
    const Uint32 format = PictureFormat(k.base);
    ok = SDL_RenderReadPixels(r, &part, format, pixels_.data(), rect.w * 4) == 0;
    if (ok && !k.base) {
      // Drawn over transparent black, the target holds premultiplied colours: divided by
      // alpha, the plain blend shows them as they were drawn.
      for (uint32_t& p : pixels_) {
        const uint32_t a = p >> 24;
        if (a == 0 || a == 255) continue;
        auto div = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        p = (a << 24) | (div((p >> 16) & 255) << 16) | (div((p >> 8) & 255) << 8) | div(p & 255);
      }
    }
    if (ok && !k.base) pixels::ShownSpans(pixels_.data(), rect.w, rect.h, rect.w, k.shown);
    if (ok) ok = SDL_UpdateTexture(atlas.texture, &slot, pixels_.data(), rect.w * 4) == 0;
  }
  // While gathering nothing is drawn on the screen: the atlas stays the target for the pictures
  // after this one (on llvmpipe a change of target draws all that was queued).
  if (!(gathering_ && direct)) EndTarget();
  batcher_.SetClip(&layout_->canvas);
  if (!ok) {
    log::Warn("sdl", std::string("cannot read a cached layer back: ") + SDL_GetError());
    return false;
  }
  ++stats_.keptPicturesDrawn;
  k.filled = true;
  k.id = ++keptIds_;
  return true;
}

void SceneRenderer::SnapQuad(float& xl, float& xr, float& yt, float& yb) {
  // The software renderer draws a quad as the rectangle of whole pixels from its corner's
  // integer part, its size's integer part wide: a corner left of or above the target's edge
  // would round the other way. Rounded down here, the quad lands on the same pixels wherever it
  // is drawn, moved by whole pixels into a tile.
  auto snap = [](float& a, float& b) {
    const float lo = std::min(a, b), size = std::trunc(std::abs(b - a)), floor = std::floor(lo);
    if (a <= b)
      a = floor, b = floor + size;
    else
      b = floor, a = floor + size;
  };
  snap(xl, xr);
  snap(yt, yb);
}

void SceneRenderer::EmitQuad(SDL_Texture* tex, float xl, float xr, float yt, float yb, float u0, float v0, float u1,
                             float v1, SDL_Color color) {
  if (snap_) SnapQuad(xl, xr, yt, yb);
  xl -= static_cast<float>(shiftX_), xr -= static_cast<float>(shiftX_);
  yt -= static_cast<float>(shiftY_), yb -= static_cast<float>(shiftY_);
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
  if (r->outlineTexture && c.outline.a > 0)
    EmitQuad(r->outlineTexture, xl, xr, yt, yb, 0, 0, 1, 1,
             ctx_->VertexColor(c.outline.r, c.outline.g, c.outline.b, c.outline.a * c.tint.a, true));
  EmitQuad(r->texture, xl, xr, yt, yb, 0, 0, 1, 1, ctx_->VertexColor(c.tint.r, c.tint.g, c.tint.b, c.tint.a, true));
  // Colour glyphs (emoji) keep their own colours: only the label's alpha applies.
  if (r->colorTexture) EmitQuad(r->colorTexture, xl, xr, yt, yb, 0, 0, 1, 1, ctx_->VertexColor(1, 1, 1, c.tint.a, true));
}

}  // namespace ld
