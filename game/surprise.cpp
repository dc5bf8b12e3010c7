// Surprise me on the game screen: the dice button, the locks on the tabs and on the colour button,
// and the outfit-wide undo step of a roll.
//
// A roll keeps the whole outfit before it. Undo puts that outfit back (and keeps the rolled one
// for redo); the next item tap, a category switch, a reset or closing the save/load window
// forgets it, as it forgets the one-step undo of a single slot.
#include "catalogue/lumeo_data.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/game_controller.h"
#include "shell/sounds_controller.h"

namespace ld {
namespace {

constexpr float kSettleSeconds = 0.25f;

// A quick grow and settle: the dice jumps, the doll puffs up as its clothes change.
void Pop(GameObject& o, float grow) {
  o.SetLocalScale({grow, grow, 1});
  tween::ScaleTo(o, {1, 1, 1}, kSettleSeconds).SetEase(Ease::OutBack);
}

}  // namespace

OutfitRecorder* GameController::Recorder() const { return dynamic_cast<OutfitRecorder*>(SL_Controller.get()); }

void GameController::OnClickSurprise() {
  OutfitRecorder* recorder = Recorder();
  if (!recorder || bSaveLoad || bFullScreen) return;
  if (SC_Sounds) SC_Sounds->PlayDice();

  SurpriseChoices choices;
  choices.data = LD_Data;
  if (auto counts = LoadCategoryItemCount(Engine::Get().resources())) choices.buttons = counts->iItemCount;
  ld::SaveData before = recorder->RecordOutfit();
  const ld::SaveData rolled = RollSurprise(before, bSurpriseLocks, choices, rngSurprise);
  WearAsOneOutfitStep(*recorder, std::move(before), rolled);

  if (GO_ButtonSurprise) Pop(*GO_ButtonSurprise, 1.25f);
  if (GO_GameObjects) Pop(*GO_GameObjects, 0.94f);
}

void GameController::WearAsOneOutfitStep(OutfitRecorder& recorder, ld::SaveData before, const ld::SaveData& outfit) {
  // The new outfit replaces whatever single step was kept: one outfit step instead.
  ResetUndoRedo();
  SD_BeforeSurprise = std::move(before);
  recorder.WearOutfit(outfit);
  SetAtlasSprite(SA_UI, GO_ButtonUndo, "95");
  if (GO_ButtonUndo) GO_ButtonUndo->SetActive(true);
  if (GO_ButtonRedo) GO_ButtonRedo->SetActive(true);
}

bool GameController::TakeOutfitStep(bool undo) {
  std::optional<ld::SaveData>& step = undo ? SD_BeforeSurprise : SD_AfterSurprise;
  std::optional<ld::SaveData>& other = undo ? SD_AfterSurprise : SD_BeforeSurprise;
  OutfitRecorder* recorder = Recorder();
  if (!step || !recorder) return false;
  other = recorder->RecordOutfit();
  const ld::SaveData outfit = std::move(*step);
  step.reset();
  recorder->WearOutfit(outfit);
  SetAtlasSprite(SA_UI, GO_ButtonUndo, SD_BeforeSurprise ? "95" : "94");
  SetAtlasSprite(SA_UI, GO_ButtonRedo, SD_AfterSurprise ? "97" : "96");
  return true;
}

void GameController::ForgetSurpriseStep() {
  if (!HasSurpriseStep()) return;
  SD_BeforeSurprise.reset();
  SD_AfterSurprise.reset();
  SetAtlasSprite(SA_UI, GO_ButtonUndo, bUndo ? "95" : "94");
  SetAtlasSprite(SA_UI, GO_ButtonRedo, bRedo ? "97" : "96");
  // Outside the slot categories the buttons were shown for the roll only.
  if (iCurrentCategory >= kSingleSlotCount) {
    if (GO_ButtonUndo) GO_ButtonUndo->SetActive(false);
    if (GO_ButtonRedo) GO_ButtonRedo->SetActive(false);
  }
}

void GameController::OnLongPressCategory(int c) {
  if (c < 0 || c >= kTabCategoryCount) return;
  if (SC_Sounds) SC_Sounds->PlayClick();
  bSurpriseLocks.flip(static_cast<size_t>(c));
  SaveSurpriseLocks();
  ShowSurpriseLocks();
}

void GameController::OnLongPressColor() {
  if (SC_Sounds) SC_Sounds->PlayClick();
  bSurpriseLocks.flip(kSkinLock);
  SaveSurpriseLocks();
  ShowSurpriseLocks();
}

void GameController::LoadSurpriseLocks() {
  auto& prefs = Engine::Get().prefs();
  bSurpriseLocks = prefs.HasKey(kSurpriseLocksKey) ? LocksFromText(prefs.GetString(kSurpriseLocksKey))
                                                   : DefaultSurpriseLocks();
  ShowSurpriseLocks();
}

void GameController::SaveSurpriseLocks() {
  auto& prefs = Engine::Get().prefs();
  prefs.SetString(kSurpriseLocksKey, LocksText(bSurpriseLocks));
  prefs.Save();
}

void GameController::ShowSurpriseLocks() {
  for (int c = 0; c < kTabCategoryCount; ++c)
    if (const ObjectRef& badge = GO_TabLock[static_cast<size_t>(c)]) badge->SetActive(IsLocked(c));
  if (GO_SkinLock) GO_SkinLock->SetActive(IsLocked(kSkinLock));
}

}  // namespace ld
