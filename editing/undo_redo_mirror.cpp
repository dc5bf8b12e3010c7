// One-step undo and redo of the item worn in the current slot category, and the mirror toggle
// that decides whether the next item placed is flipped.
//
// After a change the undo step holds the item the slot showed before. Undo moves what the slot
// shows now into the redo step and puts the previous item back; redo does the reverse. Pressing
// them alternately swaps between the two items. Both steps belong to the current category: a
// category switch, a reset or closing the save/load window forgets them.
#include <string>

#include "catalogue/category.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "game/game_controller.h"
#include "shell/sounds_controller.h"

namespace ld {
namespace {

// Eyebrows, eyes, mouth and front hair always show an item.
bool AlwaysWorn(int c) {
  return c == category::Eyebrows || c == category::Eyes || c == category::Mouth || c == category::HairFront;
}

// Slots whose stored position a step puts back: every draggable slot.
bool RestoresPosition(int c) { return c >= 0 && c < kSingleSlotCount && Category(c).draggable; }

}  // namespace

void GameController::RecordRedoStep(GameObject& slot) {
  bRedo = true;
  SetAtlasSprite(SA_UI, GO_ButtonRedo, "97");
  iRedo = ShownItemIndex(slot);
  bRedoMirror = static_cast<int>(slot.localScale().x) != 1;
  if (RestoresPosition(iCurrentCategory)) V_Redo = slot.localPosition();
}

void GameController::TakeStep(bool undo) {
  if (SC_Sounds) SC_Sounds->PlayClick();
  // A roll of the dice is undone (and redone) as one step of the whole outfit.
  if (TakeOutfitStep(undo)) return;
  bool& stored = undo ? bUndo : bRedo;
  int& index = undo ? iUndo : iRedo;
  if (!stored) return;
  const int c = iCurrentCategory;
  if (GameObject* slot = SlotObject(c)) {
    bMirrorToggle = undo ? bUndoMirror : bRedoMirror;
    ShowMirrorToggle();
    SetMirror(c, bMirrorToggle);
    // Recording the other step leaves this step's index and position as they are.
    if ((AlwaysWorn(c) || slot->activeSelf()) && ShowsItemOfCurrentCategory(*slot)) {
      if (undo)
        RecordRedoStep(*slot);
      else
        RecordUndoStep(*slot);
    }
    ApplyClothes(*slot, index);
    // The depth stays as the layer order has just set it; a layer change since the step was
    // recorded may have renumbered it.
    const Vec3& position = undo ? V_Undo : V_Redo;
    if (RestoresPosition(c)) slot->SetLocalPosition(position.x, position.y);
  }
  stored = false;
  index = 0;
  SetAtlasSprite(SA_UI, undo ? GO_ButtonUndo : GO_ButtonRedo, undo ? "94" : "96");
}

void GameController::OnClickUndo() { TakeStep(/*undo=*/true); }
void GameController::OnClickRedo() { TakeStep(/*undo=*/false); }

void GameController::OnClickMirror() {
  if (SC_Sounds) SC_Sounds->PlayClick();
  bMirrorToggle = !bMirrorToggle;
  ShowMirrorToggle();
}

void GameController::ShowMirrorToggle() { SetAtlasSprite(SA_UI, GO_ButtonMirror, bMirrorToggle ? "90" : "91"); }

}  // namespace ld
