// The frame as a list of draw commands: the scene walk that decides what is drawn, in which order,
// clipped by which masks, and what a picture of the screen leaves out. The engine builds it every
// frame; a backend only submits it (the SDL backend) or keeps it (the headless backend, so tests
// can read the draw order).
//
// Drawing rules (what a scene object looks like on screen):
//   - persistent scene first, then the active scene; objects depth first in sibling order, so a
//     later sibling is drawn over an earlier one and children over their parent; depth (z) does
//     not change the order
//   - hidden objects and their children, and disabled Image/Text components, are not drawn
//   - an Image with a sprite fills the object's rectangle (size times world scale) with it,
//     tinted by its colour; preserveAspect keeps the sprite's shape, centred in the rectangle
//   - Tiled repeats the sprite at its own size (2 px = 1 canvas unit) from the rectangle's
//     centre, cut at the rectangle's edges
//   - Filled without a sprite shows the plain colour (panels and backdrops); Simple and Tiled
//     without a sprite draw nothing, as does an Image whose sprite is missing
//   - a negative x (or y) scale mirrors the drawing; a parent's colour does not tint its children
//   - a RectMask clips its object's descendants to its rectangle
//   - a ScreenOverlay object and its descendants are marked as overlays: shown, but left out of
//     pictures and GIFs of the screen
//   - a Text label becomes one command that the backend lays out and rasterises; where its quad
//     lies depends on the raster, so it carries the object's place instead of corners
//   - the commands of a CachedLayer object and its descendants are one span of the list (see
//     DrawList::layers); the backend may draw runs of them from pictures it keeps
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace ld {

class Engine;
class GameObject;
class Text;
class Texture;

// A rectangle in canvas units (y up) that clips commands.
struct ClipRect {
  float left = 0, bottom = 0, right = 0, top = 0;
  friend bool operator==(const ClipRect&, const ClipRect&) = default;
};

struct DrawCommand {
  enum class Kind : unsigned char {
    Picture,  // `texture` over the quad
    Colour,   // the quad in the plain tint colour
    Label,    // `label` rasterised by the backend, placed at `origin` with `scale`
  };
  Kind kind = Kind::Picture;
  const GameObject* object = nullptr;  // the object that drew it
  const Texture* texture = nullptr;    // Picture only
  const Text* label = nullptr;         // Label only
  int language = 0;                    // Label: the language index it is drawn in
  // Label: what its raster depends on besides the text (its version), so that two frames can be
  // told apart without reading the label.
  int labelVersion = 0;
  float fontSize = 0;
  Vec2 size;
  unsigned char labelStyle = 0;  // alignment, wrap, bold, best fit
  float outlineWidth = 0;        // Label: the line round its glyphs (Text::outlineWidth)
  Color outline;                 // Label: that line's colour
  // Picture and Colour: corner (x0, y0) shows texture point (u0, v0) and (x1, y1) shows (u1, v1),
  // in canvas units; x0 > x1 or y0 < y1 where the quad is mirrored.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  Vec2 origin, scale{1, 1};  // Label: the object's position and scale on the canvas
  Color tint;
  int clip = -1;         // index into DrawList::clips; -1: only the canvas clips
  int layer = -1;        // index into DrawList::layers; -1: in no cached layer
  bool overlay = false;  // left out of pictures of the screen
  friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

// The commands [first, end) of a list, drawn by a CachedLayer object and its descendants.
struct LayerSpan {
  size_t first = 0, end = 0;
  const GameObject* object = nullptr;
  friend bool operator==(const LayerSpan&, const LayerSpan&) = default;
};

struct DrawList {
  std::vector<DrawCommand> commands;
  // Each the intersection of the masks around a command, never empty.
  std::vector<ClipRect> clips;
  // In the order of the list; layers that drew nothing are left out.
  std::vector<LayerSpan> layers;
  // An overlay object was met (it may have drawn nothing).
  bool hasOverlays = false;
  // Set by the engine: the frame looks exactly like the last one drawn (see Backend::Present).
  bool unchanged = false;

  void Clear() {
    commands.clear();
    clips.clear();
    layers.clear();
    hasOverlays = false;
    unchanged = false;
  }
};

// The two lists draw the same picture (same commands, clips and overlays).
bool SameDrawing(const DrawList& a, const DrawList& b);

// Walks the engine's scenes into `out` (cleared first; its storage is reused).
void BuildDrawList(Engine& engine, DrawList& out);

}  // namespace ld
