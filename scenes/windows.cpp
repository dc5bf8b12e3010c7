// The game screen's windows (first version: hidden placeholders with their backdrop).
#include "scenes/windows.h"

#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "messages/info_controller.h"
#include "shell/singleton.h"

namespace ld {
namespace {

// Same order as CreateWindowObjects, backdrop first and window over it, but with a fixed 640 x 820
// size and no art. Only the window is returned; the backdrop can be reached only through the
// scene.
GameObject& Placeholder(WindowContext& ctx, const char* name) {
  GameObject& panel = ctx.scene.CreateObject(std::string(name) + "Panel", &ctx.canvas);
  panel.SetSize({720, 1280});
  panel.SetActive(false);
  GameObject& window = ctx.scene.CreateObject(name, &ctx.canvas);
  window.SetSize({640, 820});
  window.SetActive(false);
  return window;
}

}  // namespace

GameObject& BuildSettingsWindow(WindowContext& ctx) { return Placeholder(ctx, "WindowSetting"); }
GameObject& BuildTutorialWindow(WindowContext& ctx) { return Placeholder(ctx, "WindowTutorial"); }
// The one window of these three that carries a controller. Its fields are copied from the context
// here, so the sounds and game controller must be in `ctx` before the call.
GameObject& BuildInfoWindow(WindowContext& ctx) {
  GameObject& w = Placeholder(ctx, "WindowInfo");
  auto& ic = w.AddComponent<InfoController>();
  ic.S_Singleton = Singleton::instance;
  ic.SC_Sounds = ctx.sounds;
  ic.GO_Window = w.handle();
  ic.GC_Controller = ctx.gameController;
  return w;
}

}  // namespace ld
