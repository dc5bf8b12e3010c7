// ScreenOverlay: marks an object (and its children) as drawn over the game rather than part of
// it, like a "saving..." panel or a cancel button. It is drawn in its place like any object;
// pictures and GIFs of the screen leave it out.
#pragma once

#include "engine/scene/object.h"

namespace ld {

class ScreenOverlay : public Component {};

}  // namespace ld
