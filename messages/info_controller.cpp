// The info popup: message table, close and confirm handlers, the hidden step.
#include "messages/info_controller.h"

#include <array>
#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/system/system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "messages/texts.h"
#include "shell/singleton.h"
#include "shell/sounds_controller.h"

namespace ld {
namespace {

// Android 10 (API level 29) keeps pictures in the shared Pictures folder.
constexpr int kSharedPicturesApiLevel = 29;
constexpr int kAppStore = 2;

// Shows the art at `path` on the object's image; art the content lacks leaves the image as it is.
void SetArt(GameObject& o, const std::string& path) {
  auto* image = o.GetComponent<Image>();
  if (!image) return;
  if (auto sprite = Engine::Get().resources().LoadSprite(path)) image->sprite = std::move(sprite);
}

constexpr Confirmation kResetLook{"Reset", true};
constexpr Confirmation kExitLook{"Exit", true};
constexpr Confirmation kDeleteLook{"Delete", true};
constexpr Confirmation kOverwriteLook{"Overwrite", true};

}  // namespace

bool InfoController::PopupFlag() const { return S_Singleton && S_Singleton->GetShowInfoPopup(); }
void InfoController::SetPopupFlag(bool open) {
  if (S_Singleton) S_Singleton->SetShowInfoPopup(open);
}

void InfoController::OnCreate() {
  PopupWindow::OnCreate();
  ShowButtons(0);
}

// --- Showing a message ---

void InfoController::ShowMessage(const Message& m, std::string_view text_id, std::string_view argument,
                                 std::string_view below) {
  TakeGlobalState();
  SetPopupFlag(true);
  if (SoundsController* sounds = SC_Sounds.get()) {
    if (m.sound == Sound::Click) sounds->PlayClick();
    if (m.sound == Sound::Warning) sounds->PlayWarning();
  }
  if (m.pause) Engine::Get().time().timeScale = 0;
  GameObject& window = GO_Window ? *GO_Window : gameObject();
  // A message that arrives while the last one is still closing takes the window over: the old
  // close must not end by hiding it (and running a confirmation nobody gave).
  CancelClose();
  window.SetActive(true);
  // A message shown over a question of Ask takes its place: that question was not answered.
  on_yes_ = nullptr;
  bYes = false;
  ShowButtons(m.buttons);
  ShowLook(m);
  if (Text* mark = Txt_Mark.get()) mark->SetText(MarkOf(m));
  int language = S_Singleton ? S_Singleton->GetLanguage() : Engine::Get().uiLanguage;
  std::string text = GameTexts().Get(text_id, language);
  if (!argument.empty()) text = Format(text, argument);
  if (!below.empty()) text += "\n" + std::string(below);
  if (Text* t = Txt_Info.get()) {
    t->language = TextLanguageOf(language);
    t->SetText(std::move(text));
  }
  WriteTexts({{&Txt_ButtonOkay, "button_okay"},
              {&Txt_ButtonAccept, "button_accept"},
              {&Txt_ButtonCancel, "button_cancel"},
              {&Txt_ButtonDeleteAllItems, "button_delete_all"},
              {&Txt_ButtonDeleteSave, "button_delete"},
              {&Txt_ButtonOverwrite, "button_overwrite"}},
             language);
}

void InfoController::ShowLook(const Message& m) {
  picture_ = std::string(m.look.picture);
  destroys_ = !picture_.empty() && m.look.destroys;
  if (Image* image = Img_Picture.get()) {
    image->gameObject().SetActive(!picture_.empty());
    if (!picture_.empty()) SetArt(image->gameObject(), "UI/Info/Picture" + picture_);
  }
  if (Text* t = Txt_Info.get()) {
    const Rect& place = picture_.empty() ? R_Text : R_TextBesidePicture;
    if (place.size.x > 0) {
      t->gameObject().SetLocalPosition(place.center.x, place.center.y);
      t->gameObject().SetSize(place.size);
    }
  }
  if (!(m.buttons & kCancel)) return;
  const std::string answer = destroys_ ? "UI/Info/Button" + picture_ : "UI/Info/ButtonYes";
  for (auto* b : {&GO_ButtonAccept, &GO_ButtonDeleteAllItems, &GO_ButtonDeleteSave, &GO_ButtonOverwrite, &GO_ButtonYes})
    if (*b && (*b)->activeSelf()) SetArt(**b, answer);
  if (GO_ButtonCancel) SetArt(*GO_ButtonCancel, destroys_ ? "UI/Info/ButtonKeep" : "UI/Info/ButtonCancel");
}

void InfoController::ShowButtons(unsigned buttons) {
  // Exactly the message's buttons: a message shown over another replaces its buttons too.
  SetShown(GO_ButtonOkay, buttons & kOkay);
  SetShown(GO_ButtonAccept, buttons & kAccept);
  SetShown(GO_ButtonCancel, buttons & kCancel);
  SetShown(GO_ButtonDeleteAllItems, buttons & kDeleteAll);
  SetShown(GO_ButtonDeleteSave, buttons & kDeleteSave);
  SetShown(GO_ButtonOverwrite, buttons & kOverwrite);
  SetShown(GO_ButtonYes, buttons & kYes);
}

const char* InfoController::MarkOf(const Message& m) {
  if (m.buttons & kCancel) return "?";
  return m.sound == Sound::Warning ? "!" : "i";
}

void InfoController::FailDelete() { ShowMessage({Sound::Warning, true, kOkay}, "info_fail_delete"); }

void InfoController::Warning(int iParam) {
  if (iParam != kWarningReset && iParam != kWarningExit) return;
  const bool exit = iParam == kWarningExit;
  ShowMessage({Sound::Click, true, kAccept | kCancel, exit ? kExitLook : kResetLook},
              exit ? "info_warning_exit" : "info_warning_reset");
  iWarning = iParam;
}

void InfoController::LimitItemMaxcount(int iMaxCount) {
  ShowMessage({Sound::Warning, true, kOkay}, "info_limit_item_max_count", std::to_string(iMaxCount < 0 ? 0 : iMaxCount));
}

void InfoController::DeleteAllItems(int iParam) {
  static constexpr std::array<const char*, 5> kTexts = {"info_delete_all_misc", "info_delete_all_wings",
                                                        "info_delete_all_animals", "info_delete_all_speech_bubbles",
                                                        "info_delete_all_letters"};
  if (iParam < 0 || iParam >= static_cast<int>(kTexts.size())) return;
  ShowMessage({Sound::None, true, kDeleteAll | kCancel, kDeleteLook}, kTexts[static_cast<size_t>(iParam)]);
}

void InfoController::FailedSearch() { ShowMessage({Sound::Warning, true, kOkay}, "info_failed_search"); }
void InfoController::DeleteSave() {
  ShowMessage({Sound::None, true, kDeleteSave | kCancel, kDeleteLook}, "info_delete_save");
}
void InfoController::SaveOverwrite() {
  ShowMessage({Sound::None, true, kOverwrite | kCancel, kOverwriteLook}, "info_save_overwrite");
}
void InfoController::LoadEmpty() { ShowMessage({Sound::None, true, kOkay}, "info_load_empty"); }
void InfoController::LoadUnreadable() { ShowMessage({Sound::Warning, true, kOkay}, "info_load_unreadable"); }
void InfoController::FailSaveNoSpace() { ShowMessage({Sound::Warning, true, kOkay}, "info_save_failed_no_space"); }
void InfoController::FailSaveCannotWrite() {
  ShowMessage({Sound::Warning, true, kOkay}, "info_save_failed_cannot_write");
}

void InfoController::PictureOutfit(bool damaged) {
  ShowMessage({Sound::Warning, true, kOkay}, damaged ? "info_picture_outfit_damaged" : "info_picture_no_outfit");
}

void InfoController::CompletePicture(const std::filesystem::path& folder) {
  ShowMessage({Sound::Click, false, kOkay},
              SavedNoticeId("info_complete_picture_album", "info_complete_picture_game_folder",
                            "info_complete_picture_pictures_folder"),
              {}, folder.empty() ? std::string() : BreakablePath(HomeRelativePath(folder)));
}

void InfoController::CompleteMovie(const std::filesystem::path& folder) {
  ShowMessage({Sound::Click, false, kOkay},
              SavedNoticeId("info_complete_movie_album", "info_complete_movie_game_folder",
                            "info_complete_movie_pictures_folder"),
              {}, folder.empty() ? std::string() : BreakablePath(HomeRelativePath(folder)));
}

void InfoController::ShareSaved(const std::filesystem::path& folder) {
  ShowMessage({Sound::Click, false, kOkay}, "info_share_saved", {}, BreakablePath(HomeRelativePath(folder)));
}

std::string InfoController::BreakablePath(const std::string& path) {
  std::string out;
  for (char c : path) {
    out += c;
    if (c == '/' || c == '.' || c == '-') out += "\u200B";
  }
  return out;
}

const char* InfoController::SavedNoticeId(const char* album, const char* game_folder, const char* pictures_folder) {
  TakeGlobalState();
  if (!S_Singleton) return game_folder;
  if (S_Singleton->GetMarket() == kAppStore) return album;
  return S_Singleton->GetAndroidSDK() >= kSharedPicturesApiLevel ? pictures_folder : game_folder;
}

void InfoController::FailMovie() { ShowMessage({Sound::Warning, false, kOkay}, "info_fail_movie"); }
void InfoController::FailedPermission() { ShowMessage({Sound::Warning, false, kOkay}, "info_failed_permission"); }

void InfoController::DamagedStore(const std::string& damaged_copy) {
  // The folder and the name go on lines of their own, and a line may break after any "/", "."
  // or "-" of them (a zero-width space), never inside a word or the date.
  const std::filesystem::path copy(damaged_copy);
  const std::string shown = copy.has_parent_path() ? copy.parent_path().string() + "/\n" + copy.filename().string()
                                                   : damaged_copy;
  ShowMessage({Sound::Warning, true, kOkay}, "info_damaged_store", BreakablePath(shown));
}

void InfoController::Ask(std::string_view text_id, std::string_view answer_id, Confirmation look,
                         std::function<void()> on_yes, bool click, std::string_view argument) {
  ShowMessage({click ? Sound::Click : Sound::None, true, kYes | kCancel, look}, text_id, argument);
  on_yes_ = std::move(on_yes);
  const int language = S_Singleton ? S_Singleton->GetLanguage() : Engine::Get().uiLanguage;
  if (Text* t = Txt_ButtonYes.get()) {
    t->language = TextLanguageOf(language);
    t->SetText(GameTexts().Get(answer_id, language));
  }
}

void InfoController::BackupDone(const std::string& folder) {
  ShowMessage({Sound::Click, true, kOkay}, "info_backup_done", BreakablePath(HomeRelativePath(folder)));
}
void InfoController::BackupFailed() { ShowMessage({Sound::Warning, true, kOkay}, "info_backup_failed"); }
void InfoController::NoBackups(const std::string& folder) {
  ShowMessage({Sound::Click, true, kOkay}, "info_backup_none", BreakablePath(HomeRelativePath(folder)));
}
void InfoController::BackupUnusable(int iWhy) {
  ShowMessage({Sound::Warning, true, kOkay}, iWhy == kBackupNewer     ? "info_backup_newer"
                                             : iWhy == kBackupForeign ? "info_backup_foreign"
                                                                      : "info_backup_damaged");
}
void InfoController::RestoreDone(int outfits) {
  ShowMessage({Sound::Click, true, kOkay}, "info_restore_done", std::to_string(outfits));
}
void InfoController::RestoreFailed() { ShowMessage({Sound::Warning, true, kOkay}, "info_restore_failed"); }
void InfoController::RestoreReplace(int outfits, std::function<void()> on_yes) {
  Ask("info_restore_replace", "restore_replace_answer", kOverwriteLook, std::move(on_yes), false, std::to_string(outfits));
}

// --- Buttons and closing ---

void InfoController::OnClickClose() {
  iWarning = kNoWarning;
  OnClickWarning();
}

void InfoController::OnClickWarning() {
  PlayClick();
  PlayCloseAnimationToShowOff();
}

void InfoController::OnClickDeleteAllItems() {
  bDeleteAllItem = true;
  OnClickClose();
}

void InfoController::OnClickDeleteSaveData() {
  bDeleteSave = true;
  OnClickClose();
}

void InfoController::OnClickOverwrite() {
  bOverWrite = true;
  OnClickClose();
}

void InfoController::OnClickYes() {
  bYes = true;
  OnClickClose();
}

void InfoController::CallbackShowOff() {
  if (bTimeScale) Engine::Get().time().timeScale = 1;
  SetPopupFlag(false);
  // Hiding the window runs the hidden step, which carries out what was confirmed.
  (GO_Window ? *GO_Window : gameObject()).SetActive(false);
  ShowBannerOfGameScreen();
}

void InfoController::OnShow() {
  if (S_Singleton && S_Singleton->GetInfoPopup())
    if (auto* host = dynamic_cast<BannerHost*>(GC_Controller.get())) host->HideBanner();
  PopupWindow::OnShow();
}

void InfoController::OnHide() {
  PopupWindow::OnHide();
  ShowButtons(0);
  bTimeScale = true;
  // Only a hide of the window itself carries out a confirmation; when the whole screen is torn
  // down (or a parent hidden) with a question still open, nothing was confirmed.
  bool window_hidden = !(GO_Window ? *GO_Window : gameObject()).activeSelf();
  if (window_hidden) {
    RunConfirmedActions();
  } else {
    iWarning = kNoWarning;
    bDeleteAllItem = bDeleteSave = bOverWrite = bYes = false;
    on_yes_ = nullptr;
  }
}

void InfoController::OnDestroy() {
  for (auto* b : {&GO_ButtonOkay, &GO_ButtonAccept, &GO_ButtonCancel, &GO_ButtonDeleteAllItems, &GO_ButtonDeleteSave,
                  &GO_ButtonOverwrite, &GO_ButtonYes, &GO_Panel, &GO_Window})
    b->reset();
  for (auto* t : {&Txt_Info, &Txt_Mark, &Txt_ButtonOkay, &Txt_ButtonAccept, &Txt_ButtonCancel, &Txt_ButtonDeleteAllItems,
                  &Txt_ButtonDeleteSave, &Txt_ButtonOverwrite, &Txt_ButtonYes})
    t->reset();
  Img_Picture.reset();
  on_yes_ = nullptr;
  GC_Controller.reset();
  SL_Controller.reset();
  SC_Sounds.reset();
  S_Singleton = nullptr;
  if (Engine* e = Engine::Current()) e->resources().UnloadUnused();
}

void InfoController::RunConfirmedActions() {
  auto* game = dynamic_cast<GameConfirmations*>(GC_Controller.get());
  int warning = iWarning;
  iWarning = kNoWarning;
  if (game && warning == kWarningExit) game->ConfirmExit();
  if (game && warning == kWarningReset) game->ConfirmReset();
  // The save/load window of this screen: wired here, or the one the game screen knows.
  Component* save_load = SL_Controller ? SL_Controller.get() : (game ? game->SaveLoadWindow() : nullptr);
  auto* slots = dynamic_cast<SaveSlotConfirmations*>(save_load);
  if (bDeleteAllItem) {
    bDeleteAllItem = false;
    if (game) game->ConfirmDeleteAllItems();
  }
  if (bDeleteSave) {
    bDeleteSave = false;
    if (slots) slots->DeleteData();
  }
  if (bOverWrite) {
    bOverWrite = false;
    if (slots) slots->SaveData();
  }
  // A question of another window: its answer runs last, and only once.
  auto on_yes = std::move(on_yes_);
  on_yes_ = nullptr;
  if (bYes) {
    bYes = false;
    if (on_yes) on_yes();
  }
}

}  // namespace ld
