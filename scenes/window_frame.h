// The parts every window of the game screen is built from.
#pragma once

#include <string>

#include "scenes/windows.h"
#include "shell/popup_window.h"

namespace ld {

// Creates under the canvas a full-screen dim backdrop named name + "Panel" (hidden), then the
// window object `name` of `size` (hidden), and returns the window object.
GameObject& CreateWindowObjects(WindowContext& ctx, const std::string& name, Vec2 size, GameObject** panel_out = nullptr);

// Wires the head every window controller shares: the global state, the screen's sounds, the
// window and its backdrop, and the game screen (for the banner).
void WireWindowController(PopupWindow& controller, const WindowContext& ctx, GameObject& window, GameObject& panel);

}  // namespace ld
