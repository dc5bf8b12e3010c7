// Drawing: textures, the canvas layout, quad batching and the scene walk that turns Image and
// Text components into quads.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/sdl_internal.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/screen_overlay.h"
#include "engine/ui/text.h"

namespace ld {

// ---------------------------------------------------------------------------------------------
// Textures

SDL_Texture* RenderContext::Upload(SDL_Surface* surface) {
  if (!renderer || !surface) return nullptr;
  SDL_Surface* src = surface;
  SDL_Surface* converted = nullptr;
  if (premultiplied) {
    // SDL premultiplies only ARGB8888 (in place is fine: each pixel is read before it is written).
    converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted || SDL_PremultiplyAlpha(converted->w, converted->h, SDL_PIXELFORMAT_ARGB8888, converted->pixels,
                                           converted->pitch, SDL_PIXELFORMAT_ARGB8888, converted->pixels,
                                           converted->pitch) != 0) {
      log::Warn("sdl", std::string("cannot premultiply a texture: ") + SDL_GetError());
      if (converted) SDL_FreeSurface(converted);
      return nullptr;
    }
    src = converted;
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, src);
  if (converted) SDL_FreeSurface(converted);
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

SdlTexture::SdlTexture(std::shared_ptr<RenderContext> ctx, SDL_Surface* decoded)
    : ctx_(std::move(ctx)), surface_(decoded) {
  if (surface_) {
    width = surface_->w;
    height = surface_->h;
  }
}

SdlTexture::~SdlTexture() {
  if (texture_ && ctx_->renderer && generation_ == ctx_->generation) SDL_DestroyTexture(texture_);
  if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* SdlTexture::Get() {
  if (texture_ && generation_ == ctx_->generation) return texture_;
  texture_ = nullptr;
  if (!ctx_->renderer || failed_) return nullptr;
  if (!surface_) {
    // The renderer lost the texture after its pixels were freed: read the file again.
    std::string error;
    surface_ = DecodeImage(file, error);
    if (!surface_) {
      failed_ = true;
      log::Warn("sdl", "cannot decode '" + file.string() + "' again: " + error);
      return nullptr;
    }
  }
  texture_ = ctx_->Upload(surface_);
  generation_ = ctx_->generation;
  if (!texture_) {
    failed_ = true;
    return nullptr;
  }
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
// The scene walk

SceneRenderer::SceneRenderer(std::shared_ptr<RenderContext> ctx, TextRenderer& text, SdlStats& stats)
    : ctx_(std::move(ctx)), text_(text), stats_(stats) {}

void SceneRenderer::Draw(Engine& engine, const CanvasLayout& layout, int64_t frame) {
  layout_ = &layout;
  frame_ = frame;
  language_ = engine.uiLanguage;
  batcher_.record = record;
  batcher_.Begin(ctx_->renderer);
  SDL_SetRenderDrawBlendMode(ctx_->renderer, SDL_BLENDMODE_BLEND);
  batcher_.SetClip(&layout.canvas);
  const Vec2 origin{0, 0}, unit{1, 1};
  hadOverlays_ = false;
  for (Scene* s : {&engine.scenes().persistent(), &engine.scenes().active()})
    for (size_t i = 0; i < s->rootCount(); ++i) DrawObject(*s->root(i), origin, unit, layout.canvas);
  batcher_.SetClip(nullptr);
  stats_.drawCalls = batcher_.drawCalls;
  stats_.quads = batcher_.quads;
}

void SceneRenderer::DrawObject(GameObject& o, Vec2 parent_pos, Vec2 parent_scale, const SDL_Rect& clip) {
  if (!o.activeSelf() || o.destroyed()) return;
  if (o.GetComponent<ScreenOverlay>()) {
    hadOverlays_ = true;
    if (skipOverlays) return;
  }
  const Vec3 lp = o.localPosition(), ls = o.localScale();
  const Vec2 pos{parent_pos.x + lp.x * parent_scale.x, parent_pos.y + lp.y * parent_scale.y};
  const Vec2 scale{parent_scale.x * ls.x, parent_scale.y * ls.y};
  const Vec2 size = o.size();
  bool masked = false;
  for (size_t i = 0; i < o.componentCount(); ++i) {
    Component* c = o.component(i);
    if (!c || !c->enabled()) continue;
    if (auto* img = dynamic_cast<Image*>(c)) {
      DrawImage(*img, size, pos, scale);
    } else if (auto* txt = dynamic_cast<Text*>(c)) {
      DrawText(*txt, size, pos, scale);
    } else if (dynamic_cast<RectMask*>(c)) {
      masked = true;
    }
  }
  if (o.childCount() == 0) return;
  SDL_Rect child_clip = clip;
  if (masked) {
    const float hx = std::abs(size.x * scale.x) * 0.5f, hy = std::abs(size.y * scale.y) * 0.5f;
    const int x0 = static_cast<int>(std::lround(layout_->PxX(pos.x - hx)));
    const int x1 = static_cast<int>(std::lround(layout_->PxX(pos.x + hx)));
    const int y0 = static_cast<int>(std::lround(layout_->PxY(pos.y + hy)));
    const int y1 = static_cast<int>(std::lround(layout_->PxY(pos.y - hy)));
    SDL_Rect mask{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (!SDL_IntersectRect(&clip, &mask, &child_clip)) return;  // nothing of the children shows
    batcher_.SetClip(&child_clip);
  }
  for (size_t i = 0; i < o.childCount(); ++i) DrawObject(*o.child(i), pos, scale, child_clip);
  if (masked) batcher_.SetClip(&clip);
}

void SceneRenderer::EmitQuad(SDL_Texture* tex, float l, float t, float r, float b, float u0, float v0, float u1,
                             float v1, Vec2 pos, Vec2 scale, SDL_Color color, bool snap) {
  // Local corners (y up) to drawable pixels.
  float xl = layout_->PxX(pos.x + l * scale.x), xr = layout_->PxX(pos.x + r * scale.x);
  float yt = layout_->PxY(pos.y + t * scale.y), yb = layout_->PxY(pos.y + b * scale.y);
  if (snap) {
    // Keep label pixels on drawable pixels, so linear filtering does not blur them.
    float dx = std::round(xl) - xl, dy = std::round(yt) - yt;
    xl += dx, xr += dx, yt += dy, yb += dy;
  }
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

void SceneRenderer::DrawImage(const Image& img, Vec2 size, Vec2 pos, Vec2 scale) {
  const Color& c = img.color;
  if (c.a <= 0) return;
  const Sprite* sprite = img.sprite.get();
  if (!sprite || !sprite->texture) {
    if (img.drawMode != DrawMode::Filled) return;
    SDL_Color col = ctx_->VertexColor(c.r, c.g, c.b, c.a, false);
    EmitQuad(nullptr, -size.x / 2, size.y / 2, size.x / 2, -size.y / 2, 0, 0, 1, 1, pos, scale, col);
    return;
  }
  auto* st = dynamic_cast<SdlTexture*>(sprite->texture.get());
  SDL_Texture* tex = st ? st->Get() : nullptr;
  if (!tex || sprite->w <= 0 || sprite->h <= 0) return;
  SDL_Color col = ctx_->VertexColor(c.r, c.g, c.b, c.a, true);
  if (img.drawMode == DrawMode::Tiled) {
    DrawTiled(img, tex, size, pos, scale, col);
    return;
  }
  const float tw = static_cast<float>(sprite->texture->width), th = static_cast<float>(sprite->texture->height);
  const float u0 = sprite->x / tw, u1 = (sprite->x + sprite->w) / tw;
  const float v0 = sprite->y / th, v1 = (sprite->y + sprite->h) / th;
  float hx = size.x / 2, hy = size.y / 2;
  if (img.preserveAspect && hx != 0 && hy != 0) {
    const float aspect = static_cast<float>(sprite->w) / sprite->h;
    const float ax = std::abs(hx), ay = std::abs(hy);
    if (ax / ay > aspect)
      hx = std::copysign(ay * aspect, hx);
    else
      hy = std::copysign(ax / aspect, hy);
  }
  EmitQuad(tex, -hx, hy, hx, -hy, u0, v0, u1, v1, pos, scale, col);
}

void SceneRenderer::DrawTiled(const Image& img, SDL_Texture* tex, Vec2 size, Vec2 pos, Vec2 scale, SDL_Color col) {
  const Sprite& s = *img.sprite;
  const float tw = s.w * 0.5f, th = s.h * 0.5f;  // one tile in canvas units
  const float hw = std::abs(size.x) / 2, hh = std::abs(size.y) / 2;
  if (hw <= 0 || hh <= 0) return;
  // A mirrored rectangle mirrors its tiles.
  const Vec2 sc{size.x < 0 ? -scale.x : scale.x, size.y < 0 ? -scale.y : scale.y};
  const float texW = static_cast<float>(s.texture->width), texH = static_cast<float>(s.texture->height);
  const float u0 = s.x / texW, du = s.w / texW, v0 = s.y / texH, dv = s.h / texH;
  // Tile k is centred on k * tile size, so the pattern is centred on the rectangle.
  const int kx0 = static_cast<int>(std::floor(-hw / tw + 0.5f)), kx1 = static_cast<int>(std::ceil(hw / tw - 0.5f));
  const int ky0 = static_cast<int>(std::floor(-hh / th + 0.5f)), ky1 = static_cast<int>(std::ceil(hh / th - 0.5f));
  constexpr int64_t kMaxTiles = 16384;
  if (int64_t(kx1 - kx0 + 1) * (ky1 - ky0 + 1) > kMaxTiles) return;
  for (int ky = ky0; ky <= ky1; ++ky) {
    const float top = ky * th + th / 2;
    const float t = std::min(top, hh), b = std::max(top - th, -hh);
    if (t <= b) continue;
    const float vt = v0 + (top - t) / th * dv, vb = v0 + (top - b) / th * dv;
    for (int kx = kx0; kx <= kx1; ++kx) {
      const float left = kx * tw - tw / 2;
      const float l = std::max(left, -hw), r = std::min(left + tw, hw);
      if (r <= l) continue;
      EmitQuad(tex, l, t, r, b, u0 + (l - left) / tw * du, vt, u0 + (r - left) / tw * du, vb, pos, sc, col);
    }
  }
}

void SceneRenderer::DrawText(const Text& text, Vec2 size, Vec2 pos, Vec2 scale) {
  const Color& c = text.color;
  if (c.a <= 0 || text.text().empty() || layout_->scale <= 0) return;
  (void)size;
  int lang = text.language >= 0 ? text.language : language_;
  const TextRenderer::Raster* r = text_.Get(text, lang, layout_->scale, frame_);
  if (!r || !r->texture) return;
  const float w = r->width / layout_->scale, h = r->height / layout_->scale;
  SDL_Color col = ctx_->VertexColor(c.r, c.g, c.b, c.a, true);
  const bool unscaled = std::abs(std::abs(scale.x) - 1) < 1e-4f && std::abs(std::abs(scale.y) - 1) < 1e-4f;
  EmitQuad(r->texture, r->left, r->top, r->left + w, r->top - h, 0, 0, 1, 1, pos, scale, col, unscaled);
}

}  // namespace ld
