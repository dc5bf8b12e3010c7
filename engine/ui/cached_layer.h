// CachedLayer: marks an object whose pictures and labels, with those of its descendants, may be
// drawn from pictures the backend keeps. Runs of them that have not changed for a while are drawn
// once into a picture of their own and shown from it until one of them changes (moves, is added
// or removed, recoloured, mirrored, shows another animation frame); what changes often (an item
// being dragged, an animation) is drawn on its own in its place between those runs, so the order
// and the picture stay the same as drawing everything one by one. A layer inside another belongs
// to the outer one. Switch it off with SetEnabled(false).
#pragma once

#include "engine/scene/object.h"

namespace ld {

class CachedLayer : public Component {};

}  // namespace ld
