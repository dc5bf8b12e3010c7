// The editing state the dressing code resets: the one-step undo and redo kept per category and
// the mirror flag of each slot. The steps themselves are taken in editing/; forgetting them is part
// of dressing (a category switch, a reset, a loaded outfit), so it lives with the controller here.
#include <string>

#include "catalogue/category.h"
#include "game/game_controller.h"

namespace ld {

void GameController::ResetUndoRedo() {
  bUndo = false;
  iUndo = 0;
  bRedo = false;
  iRedo = 0;
  SetAtlasSprite(SA_UI, GO_ButtonUndo, "94");
  SetAtlasSprite(SA_UI, GO_ButtonRedo, "96");
  SD_BeforeSurprise.reset();
  SD_AfterSurprise.reset();
}

bool GameController::ShowsItemOfCurrentCategory(const GameObject& slot) const {
  const std::string shown = ShownSpriteName(slot);
  return !shown.empty() && shown[0] == CategoryLetter(iCurrentCategory);
}

void GameController::SetMirror(int iCategory, bool bParam) {
  if (iCategory < 0 || iCategory >= kSingleSlotCount) return;
  if (bMirror.size() < kSingleSlotCount) bMirror.resize(kSingleSlotCount, false);
  bMirror[static_cast<size_t>(iCategory)] = bParam;
}

}  // namespace ld
