// The outfit a picture carries. Every picture and GIF the game makes holds the outfit on screen as
// a save slot's text (capture/picture_outfit.h); dropped onto the window or named on the command
// line, such a picture is read through the same hardened reader as a save slot and put on as one
// outfit step. Nothing is written to a slot.
#include <filesystem>
#include <string>

#include "capture/picture_outfit.h"
#include "game/game_controller.h"
#include "messages/info_controller.h"
#include "saves/save_text.h"
#include "shell/singleton.h"
#include "shell/sounds_controller.h"

namespace ld {

std::string GameController::OutfitText(bool with_bubble_texts) const {
  OutfitRecorder* recorder = Recorder();
  if (!recorder) return {};
  ld::SaveData outfit = recorder->RecordOutfit();
  // What a child typed into a bubble stays on the device unless the child keeps the picture.
  if (!with_bubble_texts)
    for (auto& text : outfit.sSpeechBubbleText)
      if (text) text->clear();
  return EncodeSaveText(outfit);
}

void GameController::WearPendingPicture() {
  if (!S_Singleton || S_Singleton->GetPendingPicture().empty()) return;
  // A window, a capture or the save window on screen: the picture waits until it closes.
  if (bSaveLoad || bPicture || bMovie || bShare || S_Singleton->GetShowInfoPopup() ||
      S_Singleton->GetShowTutorialPopup() || S_Singleton->GetShowSettingPopup() || S_Singleton->GetShowGalleryPopup())
    return;
  if (bFullScreen) {
    if (auto* mode = dynamic_cast<FullScreenExit*>(FS_Mode.get())) mode->LeaveFullScreen();
    return;
  }
  OutfitRecorder* recorder = Recorder();
  if (!recorder) return;
  const std::filesystem::path picture = S_Singleton->TakePendingPicture();
  if (bMenu) OnClickMenu();

  std::string text;
  const PictureOutfit found = ReadPictureOutfit(picture, text);
  if (found != PictureOutfit::kFound) {
    if (IC_Info) IC_Info->PictureOutfit(found == PictureOutfit::kDamaged);
    return;
  }
  const auto outfit = DecodeSaveText(text, GetMaxItemCount());
  if (!outfit) {
    if (IC_Info) IC_Info->PictureOutfit(/*damaged=*/true);
    return;
  }
  if (SC_Sounds) SC_Sounds->PlayClick();
  WearAsOneOutfitStep(*recorder, recorder->RecordOutfit(), *outfit);
}

}  // namespace ld
