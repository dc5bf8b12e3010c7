// The capture components of the game screen.
#include "capture/capture_scene.h"

#include "capture/gif_recorder.h"
#include "capture/permission_check.h"
#include "capture/share_kit.h"
#include "game/game_controller.h"

namespace ld {
namespace {

// Lets the game screen's back key leave full-screen mode through the cancel button's path.
class FullScreenMode final : public Component, public FullScreenExit {
 public:
  Handle<GameController> GC_Controller;
  void LeaveFullScreen() override {
    if (GC_Controller) GC_Controller->OnClickFullScreenCancel();
  }

 protected:
  // The transparent-picture toggle as the preferences keep it.
  void OnFirstRun() override {
    if (GC_Controller) GC_Controller->LoadTransparentPicture();
  }
};

}  // namespace

void AttachCapture(GameObject& host, GameController& gc) {
  host.AddComponent<GifRecorder>();
  host.AddComponent<ShareKit>();
  auto& bridge = host.AddComponent<PermissionCheck>();
  bridge.GC_Controller = gc.HandleAs<GameController>();
  gc.PC_Android = bridge.handle();
  auto& mode = host.AddComponent<FullScreenMode>();
  mode.GC_Controller = gc.HandleAs<GameController>();
  gc.FS_Mode = mode.handle();
}

}  // namespace ld
