// The capture components of the game screen.
#include "capture/capture_scene.h"

#include "capture/gif_recorder.h"
#include "capture/permission_check.h"
#include "capture/share_kit.h"
#include "game/game_controller.h"

namespace ld {

void AttachCapture(GameObject& host, GameController& gc) {
  host.AddComponent<GifRecorder>();
  host.AddComponent<ShareKit>();
  auto& bridge = host.AddComponent<PermissionCheck>();
  bridge.GC_Controller = gc.HandleAs<GameController>();
  gc.PC_Android = bridge.handle();
}

}  // namespace ld
