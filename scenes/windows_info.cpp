// The info popup of the game screen.
#include "messages/info_controller.h"
#include "scenes/window_frame.h"
#include "shell/singleton.h"

namespace ld {

GameObject& BuildInfoWindow(WindowContext& ctx) {
  GameObject* panel = nullptr;
  GameObject& w = CreateWindowObjects(ctx, "WindowInfo", {640, 560}, &panel);
  auto& ic = w.AddComponent<InfoController>();
  ic.S_Singleton = Singleton::instance;
  ic.SC_Sounds = ctx.sounds;
  ic.GO_Window = w.handle();
  ic.GO_Panel = panel->handle();
  ic.GC_Controller = ctx.gameController;
  return w;
}

}  // namespace ld
