// The settings window of the game screen: music volume, sound-effect volume and language, and
// the two buttons that back up every saved outfit and bring a backup back.
//
// The controls are filled from the global state once per visit of the game screen, when the
// window is first shown; afterwards they keep whatever the player set. Moving a slider or picking
// a language writes the preference store at once (without saving it to disk); closing the window
// saves the store. A language change relabels this window at once; every other text takes the new
// language the next time it is drawn.
#pragma once

#include "engine/core/handle.h"
#include "shell/popup_window.h"

namespace ld {

class Dropdown;
class Slider;
class Text;

// What the backup buttons do: implemented by the saved outfits' backups window (saves/), wired
// into BK_Controller.
class OutfitBackups {
 public:
  virtual ~OutfitBackups() = default;
  // Writes every used slot and the settings into a new backup file and tells the child how it went.
  virtual void BackUpOutfits() = 0;
  // Opens the list of backups to bring one back.
  virtual void OpenRestore() = 0;
};

class SettingController : public PopupWindow {
 public:
  // S_Singleton, SC_Sounds, GO_Panel, GO_Window and GC_Controller (the GameController) come from
  // PopupWindow.
  float fMusicVolume = 0;  // the music slider's last value
  float fSoundVolume = 0;  // the sound slider's last value
  // Captions of the three controls.
  Handle<Text> Txt_Music, Txt_Sound, Txt_Language;
  // Sliders of range 0..1.
  Handle<Slider> S_MusicVolume, S_SoundVolume;
  // 14 options, option i being language index i.
  Handle<Dropdown> D_Language;
  // The window's title (written with the captions).
  Handle<Text> Txt_Title;
  // Captions of the "Back up my outfits" and "Restore" buttons.
  Handle<Text> Txt_Backup, Txt_Restore;
  // The backups window (an OutfitBackups); without one the two buttons only click.
  Handle<Component> BK_Controller;

  // Fills the controls from the global state without writing anything back, then the captions.
  // A stored language outside 0..13 shows English, so the dropdown selects English.
  void LoadConfig();
  // Writes the captions in the current language.
  void SetLanguage();
  // Dropdown value change: stores the language (not yet saved) and relabels the window.
  void OnChangeLanguage(int iParam);
  // Slider value changes: take the slider's value into the global state.
  void Slider_MusicVolume();
  void Slider_SoundVolume();
  // The backup buttons: click sound, then the backups window's operation.
  void OnClickBackup();
  void OnClickRestore();
  // Close button and back key: click sound, save the preference store, close animation.
  void OnClickClose() override;

 protected:
  bool PopupFlag() const override;
  void SetPopupFlag(bool open) override;
  // An info popup or the backups window over this window takes the back key alone.
  bool BackKeyAllowed() const override;
  void OnCreate() override;
};

}  // namespace ld
