// The settings window: volumes, language, captions, save on close.
#include "shell/setting_controller.h"

#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "messages/text_table.h"
#include "shell/singleton.h"

namespace ld {

bool SettingController::PopupFlag() const { return S_Singleton && S_Singleton->GetShowSettingPopup(); }
void SettingController::SetPopupFlag(bool open) {
  if (S_Singleton) S_Singleton->SetShowSettingPopup(open);
}
bool SettingController::BackKeyAllowed() const {
  return !(S_Singleton && (S_Singleton->GetShowInfoPopup() || S_Singleton->GetShowBackupPopup()));
}

void SettingController::OnCreate() {
  PopupWindow::OnCreate();
  // The window is first shown when the player opens it: filling the controls here (rather than
  // in the first frame after) keeps the opening frame from showing empty controls.
  LoadConfig();
}

void SettingController::LoadConfig() {
  if (!S_Singleton) return;
  fMusicVolume = S_Singleton->GetMusicVolume();
  fSoundVolume = S_Singleton->GetSoundVolume();
  // Without notifying: showing the stored values must not write them back (the language key in
  // particular stays absent until the player picks one).
  if (Slider* s = S_MusicVolume.get()) s->SetValueWithoutNotify(fMusicVolume);
  if (Slider* s = S_SoundVolume.get()) s->SetValueWithoutNotify(fSoundVolume);
  int language = S_Singleton->GetLanguage();
  if (Dropdown* d = D_Language.get()) d->SetValueWithoutNotify(language >= 0 && language < kLanguageCount ? language : 0);
  SetLanguage();
}

void SettingController::SetLanguage() {
  int language = S_Singleton ? S_Singleton->GetLanguage() : Engine::Get().uiLanguage;
  WriteTexts({{&Txt_Music, "settings_music"},
              {&Txt_Sound, "settings_sound"},
              {&Txt_Language, "settings_language"},
              {&Txt_Title, "menu_settings"},
              {&Txt_Backup, "settings_backup"},
              {&Txt_Restore, "settings_restore"}},
             language);
}

void SettingController::OnChangeLanguage(int iParam) {
  if (S_Singleton) S_Singleton->SetLanguage(iParam);
  SetLanguage();
}

void SettingController::Slider_MusicVolume() {
  if (Slider* s = S_MusicVolume.get()) fMusicVolume = s->value();
  if (S_Singleton) S_Singleton->SetMusicVolume(fMusicVolume);
}

void SettingController::Slider_SoundVolume() {
  if (Slider* s = S_SoundVolume.get()) fSoundVolume = s->value();
  if (S_Singleton) S_Singleton->SetSoundVolume(fSoundVolume);
}

void SettingController::OnClickBackup() {
  PlayClick();
  if (auto* b = dynamic_cast<OutfitBackups*>(BK_Controller.get())) b->BackUpOutfits();
}

void SettingController::OnClickRestore() {
  PlayClick();
  if (auto* b = dynamic_cast<OutfitBackups*>(BK_Controller.get())) b->OpenRestore();
}

void SettingController::OnClickClose() {
  // An open language list goes with the window rather than staying over the screen.
  if (Dropdown* d = D_Language.get(); d && d->isOpen()) d->Hide();
  PlayClick();
  Engine::Get().prefs().Save();
  PlayCloseAnimationToShowOff();
}

}  // namespace ld
