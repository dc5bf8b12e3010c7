// Graphic: the base of everything drawn (images, text). It carries the tint colour and whether a
// pointer press stops at it (the event system hits the topmost raycast target under the pointer).
#pragma once

#include "engine/core/color.h"
#include "engine/scene/object.h"

namespace ld {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
};

}  // namespace ld
