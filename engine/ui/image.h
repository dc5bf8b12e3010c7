// Image: draws a sprite (or a plain colour) in its object's rectangle, tinted by its colour.
#pragma once

#include <memory>

#include "engine/resources/resources.h"
#include "engine/ui/graphic.h"

namespace ld {

enum class DrawMode {
  Simple,  // the sprite stretched over the rectangle
  Tiled,   // the sprite repeated at its own size (2 px = 1 canvas unit) from the rectangle's centre
  Filled,  // like Simple; without a sprite the rectangle shows the plain colour
};

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  DrawMode drawMode = DrawMode::Simple;
  // Keep the sprite's aspect inside the rectangle (letterboxed) instead of stretching it.
  bool preserveAspect = false;

  // Name of the sprite shown, or "" without one.
  const std::string& spriteName() const;
};

}  // namespace ld
