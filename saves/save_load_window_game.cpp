// The game screen around the save/load window: opening it from the side menu (sliding the
// clothes menu back first when it is hidden, so the character stands where the window leaves room
// for it) and giving the screen its buttons back when the window closes.
#include "engine/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/game_controller.h"
#include "saves/save_load_controller.h"
#include "shell/sounds_controller.h"

namespace ld {
namespace {

constexpr float kSlideSeconds = 0.3f;
constexpr float kSlideDistance = 305;
constexpr float kSettleSeconds = 0.2f;

// The screen's editing buttons and the clothes menu, hidden while the window is open.
void HideEditing(GameController& gc) {
  for (auto* o : {&gc.GO_ButtonDelete, &gc.GO_ButtonUndo, &gc.GO_ButtonRedo, &gc.GO_ButtonMenu, &gc.GO_WindowColor,
                  &gc.GO_ButtonColor, &gc.GO_ButtonLayer, &gc.GO_ButtonToggle, &gc.GO_ButtonMirror, &gc.GO_ButtonSurprise,
                  &gc.GO_MenuCategory, &gc.GO_MenuClothes})
    SetShown(*o, false);
}

void InitWindow(GameController& gc) {
  if (auto* sl = dynamic_cast<SaveLoadController*>(gc.SL_Controller.get())) sl->InitSaveLoad();
}

// The end of the slide back: the menu counts as shown, its toggle shows the "hide" look.
Routine SaveLoadOkay(Handle<GameController> h) {
  co_await WaitSeconds(kSettleSeconds);
  GameController* gc = h.get();
  if (!gc) co_return;
  gc->iMenuClothes = 1;
  if (gc->GO_ButtonToggle && gc->SA_UI)
    if (auto* img = gc->GO_ButtonToggle->GetComponent<Image>()) img->sprite = gc->SA_UI->GetSprite("84");
  HideEditing(*gc);
  InitWindow(*gc);
}

}  // namespace

void GameController::OnClickSaveLoad() {
  ShowBanner();
  SetShown(GO_MenuPanel, false);
  SetShown(GO_SubMenu, false);
  bMenu = false;
  if (SC_Sounds) SC_Sounds->PlayClick();
  bSaveLoad = true;

  if (iMenuClothes != 0) {
    HideEditing(*this);
    InitWindow(*this);
    return;
  }
  // The same slide as the menu toggle's showing one, ending in CallbackSaveLoad.
  iMenuClothes = 3;
  if (GO_GameObjects) tween::MoveLocalY(*GO_GameObjects, 155.f, kSlideSeconds).SetEase(Ease::OutCirc);
  if (GO_WindowColor) tween::MoveLocalY(*GO_WindowColor, kColorWindowShownY, kSlideSeconds).SetEase(Ease::OutCirc);
  const Vec3 by{0, kSlideDistance, 0};
  for (auto* o : {&GO_ButtonColor, &GO_ButtonMenu, &GO_ButtonLayer, &GO_ButtonMirror, &GO_ButtonSurprise, &GO_ButtonToggle,
                  &GO_ButtonDelete, &GO_ButtonUndo, &GO_ButtonRedo, &GO_TrashArea, &GO_MenuCategory})
    if (*o) tween::MoveLocalBy(**o, by, kSlideSeconds).SetEase(Ease::OutCirc);
  if (GO_MenuClothes) {
    GO_MenuClothes->SetActive(true);
    tween::MoveLocalBy(*GO_MenuClothes, by, kSlideSeconds).SetEase(Ease::OutCirc).OnComplete([h = HandleAs<GameController>()] {
      if (h) h->CallbackSaveLoad();
    });
  } else {
    CallbackSaveLoad();
  }
}

void GameController::CallbackSaveLoad() { StartRoutine("SaveLoadOkay", SaveLoadOkay(HandleAs<GameController>())); }

void GameController::SaveLoadExit() {
  bSaveLoad = false;
  SetShown(GO_ButtonDelete, true);
  const int c = iCurrentCategory;
  if (c <= 17) {
    SetShown(GO_ButtonUndo, true);
    SetShown(GO_ButtonRedo, true);
  }
  SetShown(GO_ButtonMenu, true);
  if (c < 7 || c == category::Coats) {
    if (bColorToggle) SetShown(GO_WindowColor, true);
    SetShown(GO_ButtonColor, true);
  }
  if (c == category::Tops || c == category::Shoes || c == category::Necklaces) SetShown(GO_ButtonLayer, true);
  for (auto* o : {&GO_ButtonToggle, &GO_ButtonMirror, &GO_ButtonSurprise, &GO_MenuCategory, &GO_MenuClothes}) SetShown(*o, true);
  ResetUndoRedo();
}

}  // namespace ld
