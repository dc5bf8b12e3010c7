// The parts every window of the game screen is built from.
#include "scenes/window_frame.h"

#include "engine/scene/scene.h"
#include "shell/singleton.h"

namespace ld {

// Creates the backdrop before the window under the same canvas, so the window is drawn over it.
// Pass null for panel_out when the backdrop is not needed.
GameObject& CreateWindowObjects(WindowContext& ctx, const std::string& name, Vec2 size, GameObject** panel_out) {
  GameObject& panel = ctx.scene.CreateObject(name + "Panel", &ctx.canvas);
  panel.SetSize({720, 1280});
  panel.SetActive(false);
  GameObject& window = ctx.scene.CreateObject(name, &ctx.canvas);
  window.SetSize(size);
  window.SetActive(false);
  if (panel_out) *panel_out = &panel;
  return window;
}

// Singleton::instance is read once, here, so it must be set before wiring; ctx.gameController may
// be empty, as in the main menu.
void WireWindowController(PopupWindow& controller, const WindowContext& ctx, GameObject& window, GameObject& panel) {
  controller.S_Singleton = Singleton::instance;
  controller.SC_Sounds = ctx.sounds;
  controller.GO_Window = window.handle();
  controller.GO_Panel = panel.handle();
  controller.GC_Controller = ctx.gameController;
}

}  // namespace ld
