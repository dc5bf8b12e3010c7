// The scene walk that turns Image and Text components into draw commands.
#include "engine/draw/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/engine.h"
#include "engine/ui/cached_layer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/screen_overlay.h"
#include "engine/ui/text.h"

namespace ld {

namespace {

// Walks the tree depth first and appends to one list: an object's own components in order, then
// its children in order. Position, scale, clip and overlay travel down as arguments, while the
// open cached layer is kept in layer_, since it spans a whole subtree.
class Walk {
 public:
  Walk(DrawList& out, int language) : out_(out), language_(language) {}

  // `clip` is an index into out_.clips, or -1 for no clipping. An inactive or destroyed object
  // hides its whole subtree.
  void Object(const GameObject& o, Vec2 parent_pos, Vec2 parent_scale, int clip, bool overlay) {
    if (!o.activeSelf() || o.destroyed()) return;
    if (o.GetComponent<ScreenOverlay>()) {
      out_.hasOverlays = true;
      // Changes this call's copy, which is handed on to the children, so the whole subtree counts
      // as overlay but siblings do not.
      overlay = true;
    }
    const Vec3 lp = o.localPosition(), ls = o.localScale();
    // The parent's scale stretches the offset too: a parent at 100 with scale 2 puts a child with
    // local position 10 at 120.
    const Vec2 pos{parent_pos.x + lp.x * parent_scale.x, parent_pos.y + lp.y * parent_scale.y};
    const Vec2 scale{parent_scale.x * ls.x, parent_scale.y * ls.y};
    const Vec2 size = o.size();
    // The outermost cached layer takes everything drawn inside it.
    const bool opens_layer = layer_ < 0 && IsCachedLayer(o);
    if (opens_layer) {
      layer_ = static_cast<int>(out_.layers.size());
      // The span starts empty at the current end of the commands; its real end is filled in when
      // the layer closes.
      out_.layers.push_back({out_.commands.size(), out_.commands.size(), &o});
    }
    // Closes the layer from a destructor, so that it also happens on the early returns below, and
    // only after the children have been walked.
    struct CloseLayer {
      Walk& w;
      bool open;
      ~CloseLayer() {
        if (!open) return;
        // The last span is the one opened here, because no other layer opens while layer_ is set.
        LayerSpan& span = w.out_.layers.back();
        span.end = w.out_.commands.size();
        // A layer that drew nothing is dropped. No command carries its index, so the next layer
        // can take it.
        if (span.end == span.first) w.out_.layers.pop_back();
        w.layer_ = -1;
      }
    } close_layer{*this, opens_layer};
    bool masked = false;
    for (size_t i = 0; i < o.componentCount(); ++i) {
      Component* c = o.component(i);
      if (!c || !c->enabled()) continue;
      if (auto* img = dynamic_cast<Image*>(c)) {
        Picture(o, *img, size, pos, scale, clip, overlay);
      } else if (auto* txt = dynamic_cast<Text*>(c)) {
        Label(o, *txt, pos, scale, clip, overlay);
      } else if (dynamic_cast<RectMask*>(c)) {
        // Only noted here: the mask clips the children, while this object's own pictures and
        // labels keep the clip it was given.
        masked = true;
      }
    }
    if (o.childCount() == 0) return;
    int child_clip = clip;
    if (masked) {
      // Absolute values keep left below right and bottom below top when the object is mirrored by
      // a negative size or scale.
      const float hx = std::abs(size.x * scale.x) * 0.5f, hy = std::abs(size.y * scale.y) * 0.5f;
      ClipRect r{pos.x - hx, pos.y - hy, pos.x + hx, pos.y + hy};
      // Each stored clip is already cut to its parent's, so a command needs just one index. A
      // parent spanning 0 to 100 and a mask spanning 50 to 150 leave 50 to 100.
      if (clip >= 0) {
        const ClipRect& p = out_.clips[static_cast<size_t>(clip)];
        r = {std::max(r.left, p.left), std::max(r.bottom, p.bottom), std::min(r.right, p.right),
             std::min(r.top, p.top)};
      }
      if (!(r.left < r.right && r.bottom < r.top)) return;  // nothing of the children shows
      child_clip = static_cast<int>(out_.clips.size());
      out_.clips.push_back(r);
    }
    for (size_t i = 0; i < o.childCount(); ++i) Object(*o.child(i), pos, scale, child_clip, overlay);
  }

 private:
  static bool IsCachedLayer(const GameObject& o) {
    const auto* l = o.GetComponent<CachedLayer>();
    return l && l->enabled();
  }

  // The reference points into a growing vector, so it must be filled in before the next Add.
  DrawCommand& Add(DrawCommand::Kind kind, const GameObject& o, Color tint, int clip, bool overlay) {
    DrawCommand& c = out_.commands.emplace_back();
    c.layer = layer_;
    c.kind = kind;
    c.object = &o;
    c.tint = tint;
    c.clip = clip;
    c.overlay = overlay;
    return c;
  }

  // A quad from local corners (l, t, r, b: y up) placed at `pos` with `scale`.
  void Quad(DrawCommand& c, float l, float t, float r, float b, float u0, float v0, float u1, float v1, Vec2 pos,
            Vec2 scale) {
    // A negative scale swaps the two ends while the texture coordinates stay put, which is what
    // mirrors the picture.
    c.x0 = pos.x + l * scale.x, c.x1 = pos.x + r * scale.x;
    c.y0 = pos.y + t * scale.y, c.y1 = pos.y + b * scale.y;
    c.u0 = u0, c.v0 = v0, c.u1 = u1, c.v1 = v1;
  }

  void Picture(const GameObject& o, const Image& img, Vec2 size, Vec2 pos, Vec2 scale, int clip, bool overlay) {
    const Color& col = img.color;
    if (col.a <= 0) return;
    const Sprite* sprite = img.sprite.get();
    if (!sprite || !sprite->texture) {
      // Without a sprite, only the Filled mode draws, as a plain rectangle of the image's colour.
      if (img.drawMode != DrawMode::Filled) return;
      DrawCommand& c = Add(DrawCommand::Kind::Colour, o, col, clip, overlay);
      Quad(c, -size.x / 2, size.y / 2, size.x / 2, -size.y / 2, 0, 0, 1, 1, pos, scale);
      return;
    }
    if (sprite->w <= 0 || sprite->h <= 0) return;
    if (img.drawMode == DrawMode::Tiled) {
      Tiled(o, img, size, pos, scale, clip, overlay);
      return;
    }
    const float tw = static_cast<float>(sprite->texture->width), th = static_cast<float>(sprite->texture->height);
    // Pixels of the sprite's part of the texture become fractions: x = 64 and w = 32 in a texture
    // 256 wide give 0.25 to 0.375.
    const float u0 = sprite->x / tw, u1 = (sprite->x + sprite->w) / tw;
    const float v0 = sprite->y / th, v1 = (sprite->y + sprite->h) / th;
    float hx = size.x / 2, hy = size.y / 2;
    // Shrinks one side to fit the sprite's shape inside the rectangle: a square sprite in 200 by
    // 100 is drawn 100 by 100. copysign keeps a mirrored side mirrored; zero sides are skipped
    // because of the division.
    if (img.preserveAspect && hx != 0 && hy != 0) {
      const float aspect = static_cast<float>(sprite->w) / sprite->h;
      const float ax = std::abs(hx), ay = std::abs(hy);
      if (ax / ay > aspect)
        hx = std::copysign(ay * aspect, hx);
      else
        hy = std::copysign(ax / aspect, hy);
    }
    DrawCommand& c = Add(DrawCommand::Kind::Picture, o, col, clip, overlay);
    c.texture = sprite->texture.get();
    Quad(c, -hx, hy, hx, -hy, u0, v0, u1, v1, pos, scale);
  }

  void Tiled(const GameObject& o, const Image& img, Vec2 size, Vec2 pos, Vec2 scale, int clip, bool overlay) {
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
    // Finds the first and last rows that reach into the rectangle. With a height of 100 and tiles
    // of 40, the rows are -1, 0 and 1, and the outer two are cut at the edges.
    const int ky0 = static_cast<int>(std::floor(-hh / th + 0.5f)), ky1 = static_cast<int>(std::ceil(hh / th - 0.5f));
    constexpr int64_t kMaxTiles = 16384;
    // Counted in 64 bits so that the product cannot overflow; above the limit nothing is drawn.
    if (int64_t(kx1 - kx0 + 1) * (ky1 - ky0 + 1) > kMaxTiles) return;
    for (int ky = ky0; ky <= ky1; ++ky) {
      const float top = ky * th + th / 2;
      const float t = std::min(top, hh), b = std::max(top - th, -hh);
      if (t <= b) continue;
      // A cut tile shows only the matching part of the sprite: a tile from 60 down to 20, cut at
      // 50, starts a quarter of the way down.
      const float vt = v0 + (top - t) / th * dv, vb = v0 + (top - b) / th * dv;
      for (int kx = kx0; kx <= kx1; ++kx) {
        const float left = kx * tw - tw / 2;
        const float l = std::max(left, -hw), r = std::min(left + tw, hw);
        if (r <= l) continue;
        DrawCommand& c = Add(DrawCommand::Kind::Picture, o, img.color, clip, overlay);
        c.texture = s.texture.get();
        Quad(c, l, t, r, b, u0 + (l - left) / tw * du, vt, u0 + (r - left) / tw * du, vb, pos, sc);
      }
    }
  }

  void Label(const GameObject& o, const Text& text, Vec2 pos, Vec2 scale, int clip, bool overlay) {
    if (text.color.a <= 0 || text.text().empty()) return;
    DrawCommand& c = Add(DrawCommand::Kind::Label, o, text.color, clip, overlay);
    // The command points at the Text and does not own it, so the component must outlive the use of
    // this list.
    c.label = &text;
    // A negative language on the text means the one given to the walk.
    c.language = text.language >= 0 ? text.language : language_;
    c.origin = pos;
    c.scale = scale;
    c.labelVersion = text.version();
    c.fontSize = text.fontSize;
    c.size = o.size();
    // The alignment takes the low four bits, so its values must stay below 16 to keep clear of the
    // flags.
    c.labelStyle = static_cast<unsigned char>(static_cast<unsigned>(text.align) | (text.wrap ? 16u : 0u) |
                                              (text.bold ? 32u : 0u) | (text.bestFit ? 64u : 0u));
    if (text.outlineWidth > 0 && text.outlineColor.a > 0) {
      c.outlineWidth = text.outlineWidth;
      c.outline = text.outlineColor;
    }
  }

  DrawList& out_;
  int language_;
  int layer_ = -1;  // the cached layer being walked
};

}  // namespace

// Order counts: the same commands in a different sequence are not the same drawing.
bool SameDrawing(const DrawList& a, const DrawList& b) {
  return a.hasOverlays == b.hasOverlays && a.commands == b.commands && a.clips == b.clips && a.layers == b.layers;
}

void BuildDrawList(Engine& engine, DrawList& out) {
  out.Clear();
  Walk walk(out, engine.uiLanguage);
  // The persistent scene is walked first, so its commands come before those of the active scene.
  for (Scene* s : {&engine.scenes().persistent(), &engine.scenes().active()})
    for (size_t i = 0; i < s->rootCount(); ++i) walk.Object(*s->root(i), {0, 0}, {1, 1}, -1, false);
}

}  // namespace ld
