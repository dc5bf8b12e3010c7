// The parts every window of the game screen is built from.
#pragma once

#include <string>

#include "scenes/windows.h"

namespace ld {

// Creates under the canvas a full-screen dim backdrop named name + "Panel" (hidden), then the
// window object `name` of `size` (hidden), and returns the window object.
GameObject& CreateWindowObjects(WindowContext& ctx, const std::string& name, Vec2 size, GameObject** panel_out = nullptr);

}  // namespace ld
