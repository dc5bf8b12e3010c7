// The desktop's keyboard habits on the game screen: Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z) press the
// undo and redo buttons while they are shown, Ctrl+S opens the save window, and Delete takes away
// the held item, or else the multi item placed last, as the trash area would. Nothing of it acts
// while a text field has the keyboard or a window is open.
#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "game/game_controller.h"
#include "shell/singleton.h"

namespace ld {
namespace {

// Presses a side button as a tap would, when it is on screen.
void PressIfShown(const Handle<GameObject>& button) {
  if (!button || !button->activeInHierarchy()) return;
  if (auto* b = button->GetComponent<Button>(); b && b->interactable) b->Click();
}

}  // namespace

void GameController::HandleShortcuts() {
  auto& engine = Engine::Get();
  const Input& in = engine.input();
  const bool del = std::find(in.editKeys.begin(), in.editKeys.end(), EditKey::Delete) != in.editKeys.end();
  if (in.shortcuts.empty() && !del) return;
  if (engine.events().selected()) return;  // the keys belong to the text being typed
  const Singleton* s = S_Singleton;
  const bool window = bSaveLoad || bMenu || bFullScreen || bPicture || bMovie ||
                      (s && (s->GetShowSettingPopup() || s->GetShowInfoPopup() || s->GetShowTutorialPopup() ||
                             s->GetShowMoreAppsPopup() || s->GetShowReviewPopup()));
  if (window) return;

  for (Shortcut k : in.shortcuts) {
    switch (k) {
      case Shortcut::Undo: PressIfShown(GO_ButtonUndo); break;
      case Shortcut::Redo: PressIfShown(GO_ButtonRedo); break;
      case Shortcut::Save:
        if (!bSaveLoad && OpenSaveWindow) OpenSaveWindow();
        return;  // the window is open now
    }
  }

  if (!del) return;
  auto* dd = dynamic_cast<DragDropInput*>(DD.get());
  if (!dd) return;
  GameObject* item = dd->held();
  while (!item && !L_PlacedOrder.empty()) {
    item = L_PlacedOrder.back().get();
    if (!item || item->destroyed()) {
      item = nullptr;
      L_PlacedOrder.pop_back();
    }
  }
  if (!item) return;
  // As if dropped on the trash area: the delete sound, a slot item hidden, a multi item gone.
  dd->ThrowAway(*item);
}

}  // namespace ld
