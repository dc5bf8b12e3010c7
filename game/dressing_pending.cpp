// Dressing operations not written yet: each does nothing, so taps on the grids are safe.
#include "game/game_controller.h"

namespace ld {

void GameController::OnClickItem(int) {}
void GameController::ApplyClothes(GameObject&, int) {}
void GameController::LoadClothes(GameObject&, int, int, int, int) {}
void GameController::OnClickColor() {}
void GameController::OnClickColorItem(int) {}
void GameController::OnClickBackground(int) {}
void GameController::OnClickLayer() {}
void GameController::AdjustLayer() {}

}  // namespace ld
