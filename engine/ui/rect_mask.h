// RectMask: marks an object whose rectangle clips its descendants, both when drawn and when hit by
// the pointer (scroll views use it on their viewport). Switch it off with SetEnabled(false).
#pragma once

#include "engine/scene/object.h"

namespace ld {

class RectMask : public Component {};

}  // namespace ld
