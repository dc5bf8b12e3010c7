// Operations of the game screen whose behaviour is still being built. Each does nothing for now,
// so the buttons that call them are safe to tap; they move to their own files as they land.
#include "game/game_controller.h"

namespace ld {

void GameController::OnClickFullScreen() {}
void GameController::OnClickFullScreenCancel() {}
void GameController::OnClickShare() {}
void GameController::OnClickSaveLoad() {}
void GameController::OnClickInit() {}
void GameController::OnClickDelete() {}
void GameController::OnClickMirror() {}
void GameController::OnClickUndo() {}
void GameController::OnClickRedo() {}
void GameController::OnClickMultiItems(int) {}
void GameController::Init() {}
void GameController::DeleteAllItems() {}

}  // namespace ld
