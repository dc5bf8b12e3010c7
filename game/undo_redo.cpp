// Undo and redo state of the game screen.
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "game/game_controller.h"

namespace ld {

void GameController::ResetUndoRedo() {
  bUndo = false;
  iUndo = 0;
  bRedo = false;
  iRedo = 0;
  auto sprite = [this](const ObjectRef& button, const char* name) {
    if (!button || !SA_UI) return;
    if (auto* img = button->GetComponent<Image>()) img->sprite = SA_UI->GetSprite(name);
  };
  sprite(GO_ButtonUndo, "94");
  sprite(GO_ButtonRedo, "96");
}

}  // namespace ld
