// The info popup: the game screen's one window for notices (one Okay button) and yes/no
// confirmations (a confirming button and Cancel). Every message is an operation here; callers
// never pass text. A message sets the popup flag, plays its sound, may pause the game, shows the
// window with its buttons and writes its text in the current language.
//
// A confirmation never acts when its button is pressed: the popup closes first (0.4 s on unscaled
// time), and the confirmed action runs from the hidden step, once the window is hidden, the popup
// flag cleared and the time scale restored. The back key always cancels.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "shell/popup_window.h"

namespace ld {

class Image;
class Text;

// How a question looks to a child who cannot read yet. `picture` names the picture of what will
// happen, shown beside the question's text: the art "UI/Info/Picture" + picture. When the answer
// `destroys` something (the outfit, an item, a saved outfit), the answer is a warning: the red
// art "UI/Info/Button" + picture, with the same picture on it, and Cancel the green "keep" art
// (UI/Info/ButtonKeep). An answer that destroys nothing is the green tick (UI/Info/ButtonYes)
// beside the plain cross (UI/Info/ButtonCancel). The content build makes both pictures of each
// name (tools/contentgen/safety_art.cpp).
struct Confirmation {
  std::string_view picture;
  bool destroys = true;
};

// What the save/load window does when the player confirms one of its questions in the info
// popup. The save/load window's controller implements it and is wired into SL_Controller.
class SaveSlotConfirmations {
 public:
  virtual ~SaveSlotConfirmations() = default;
  // Frees the selected slot (after "delete the data?").
  virtual void DeleteData() = 0;
  // Writes the outfit into the selected slot (after "overwrite it?").
  virtual void SaveData() = 0;
};

// What the game screen does when the player confirms one of its questions in the info popup. The
// game screen's controller implements it and is wired into GC_Controller.
class GameConfirmations {
 public:
  virtual ~GameConfirmations() = default;
  // Leaves the game screen (after "exit?").
  virtual void ConfirmExit() = 0;
  // Starts the outfit again (after "reset?").
  virtual void ConfirmReset() = 0;
  // Removes every item of the kind the popup asked about (after "delete them all?").
  virtual void ConfirmDeleteAllItems() = 0;
  // The save/load window of the screen (a SaveSlotConfirmations), or nothing.
  virtual Component* SaveLoadWindow() = 0;
};

class InfoController : public PopupWindow {
 public:
  // Pending warnings kept in iWarning.
  static constexpr int kNoWarning = -1;
  static constexpr int kWarningReset = 0;
  static constexpr int kWarningExit = 1;

  // --- Scene objects (wired by the scene); S_Singleton, SC_Sounds, GO_Panel, GO_Window and
  // GC_Controller (the GameController, a GameConfirmations) come from PopupWindow ---
  Handle<GameObject> GO_ButtonOkay;            // closes (notices)
  Handle<GameObject> GO_ButtonAccept;          // confirms a reset or leaving the game
  Handle<GameObject> GO_ButtonCancel;          // closes without action (confirmations)
  Handle<GameObject> GO_ButtonDeleteAllItems;  // confirms deleting all items of a kind
  Handle<GameObject> GO_ButtonDeleteSave;      // confirms deleting a save slot
  Handle<GameObject> GO_ButtonOverwrite;       // confirms overwriting a save slot
  Handle<Text> Txt_Info;                       // the message text
  // The mark in the window's header band, which has no title: "?" on a question, "!" on a
  // warning, "i" on any other notice. Symbols, the same in every language.
  Handle<Text> Txt_Mark;
  // The buttons' captions, written in the current language with each message.
  Handle<Text> Txt_ButtonOkay, Txt_ButtonAccept, Txt_ButtonCancel, Txt_ButtonDeleteAllItems, Txt_ButtonDeleteSave,
      Txt_ButtonOverwrite;
  // The answer of a question asked by another window (Ask), and its caption.
  Handle<GameObject> GO_ButtonYes;
  Handle<Text> Txt_ButtonYes;
  // The picture beside a question's text (hidden on notices).
  Handle<Image> Img_Picture;
  // Where the text goes: alone (notices), and beside the picture (questions). Local rectangles
  // of Txt_Info's object in the window, set by the scene; a zero size leaves the text in place.
  Rect R_Text;
  Rect R_TextBesidePicture;
  // The save/load window's controller (a SaveSlotConfirmations). When empty, the game screen's
  // SL_Controller is used.
  Handle<Component> SL_Controller;

  // --- State ---
  int iWarning = kNoWarning;  // pending warning: -1 none, 0 reset, 1 exit
  // Restore the time scale to 1 when the popup closes. Set true again whenever the window is
  // hidden; a caller that must keep the game paused under the popup clears it after showing.
  bool bTimeScale = true;
  bool bDeleteAllItem = false;  // delete-all-items confirmed, runs when hidden
  bool bDeleteSave = false;     // slot deletion confirmed, runs when hidden
  bool bOverWrite = false;      // slot overwrite confirmed, runs when hidden
  bool bYes = false;            // a question of Ask answered yes, runs when hidden

  // --- Messages ---
  // "Front Hair, Facial Expressions, Colors, and Backgrounds can not be removed." (warning, pause)
  void FailDelete();
  // 0: reset the character?  1: leave the game?  (click, pause, Accept + Cancel). Any other
  // value shows nothing.
  void Warning(int iParam);
  // The item limit sentence, an empty line and iMaxCount. (warning, pause)
  void LimitItemMaxcount(int iMaxCount);
  // Delete every item of kind 0 Misc., 1 Wings, 2 Animals, 3 Speech Bubbles, 4 Letters?
  // (no sound, pause, DeleteAllItems + Cancel). Any other value shows nothing.
  void DeleteAllItems(int iParam);
  // The page number is not 1..999. (warning, pause)
  void FailedSearch();
  // Delete the selected save slot? (no sound, pause, DeleteSave + Cancel)
  void DeleteSave();
  // Overwrite the used slot? (no sound, pause, Overwrite + Cancel)
  void SaveOverwrite();
  // The slot to load is free. (no sound, pause)
  void LoadEmpty();
  // The slot to load holds data that cannot be read. (warning, pause)
  void LoadUnreadable();
  // A save could not reach the disk: it is full, or the game's data cannot be written there.
  // (warning, pause)
  void FailSaveNoSpace();
  void FailSaveCannotWrite();
  // A picture opened to wear its outfit holds none (not a picture of the game), or one that
  // cannot be read (`damaged`).
  void PictureOutfit(bool damaged);
  // The picture / GIF went to the gallery; names the album (App Store build) or the folder
  // (by Android API level). (click, no pause)
  // On the desktop `folder` is the real folder the file went to, shown under the text (with ~
  // for the home folder); empty elsewhere.
  void CompletePicture(const std::filesystem::path& folder = {});
  void CompleteMovie(const std::filesystem::path& folder = {});
  // The desktop's share: the picture and its text went to `folder` (named under the text), and
  // the text is on the clipboard. (click, no pause)
  void ShareSaved(const std::filesystem::path& folder);
  // The GIF could not be made; a permission was refused. (warning, no pause)
  void FailMovie();
  void FailedPermission();
  // Some saved outfits could not be read from the damaged preference store, whose file was kept
  // at `damaged_copy` (shown as its folder and, on the next line, its name). (warning, pause)
  void DamagedStore(const std::string& damaged_copy);

  // A question of another window, shown and answered like the game's own: `text_id` (the
  // question) and `answer_id` (the answer's caption) name texts of the text table; `look` gives
  // its picture and whether the answer destroys something; `sound` plays as it opens (click
  // or none). The game pauses under it. `on_yes` runs once the player answered yes and the window
  // is hidden; Cancel and the back key drop it, and so does a message shown over the question.
  // `argument`, when given, takes the place of "{0}" in the question.
  void Ask(std::string_view text_id, std::string_view answer_id, Confirmation look, std::function<void()> on_yes,
           bool click = false, std::string_view argument = {});
  // The picture a question shows beside its text ("" on a notice), and whether its answer
  // destroys something.
  const std::string& shownPicture() const { return picture_; }
  bool answerDestroys() const { return destroys_; }
  // The backups of the saved outfits (the settings window's buttons). A backup was written into
  // `folder` / could not be written; there is no backup in `folder` yet; a backup that cannot be
  // used (damaged, another program's or not a backup at all, made by a newer game) and nothing
  // was changed; `outfits` outfits were brought back; the restore could not be written and
  // nothing was changed.
  static constexpr int kBackupDamaged = 0;
  static constexpr int kBackupForeign = 1;
  static constexpr int kBackupNewer = 2;
  void BackupDone(const std::string& folder);      // (click, pause)
  void BackupFailed();                             // (warning, pause)
  void NoBackups(const std::string& folder);       // (click, pause)
  void BackupUnusable(int iWhy);                   // (warning, pause)
  void RestoreDone(int outfits);                   // (click, pause)
  void RestoreFailed();                            // (warning, pause)
  // Replace `outfits` saved outfits with the backup's? (no sound, pause, the red Overwrite
  // answer + Keep); `on_yes` runs once the popup is hidden.
  void RestoreReplace(int outfits, std::function<void()> on_yes);

  // --- Buttons ---
  // Okay, Cancel and the back key: closes; any pending warning is dropped.
  void OnClickClose() override;
  // Accept: closes and keeps the pending warning, which runs when the window is hidden.
  void OnClickWarning();
  void OnClickDeleteAllItems();
  void OnClickDeleteSaveData();
  void OnClickOverwrite();
  void OnClickYes();
  // End of the close animation.
  void CallbackShowOff() override;

 protected:
  bool PopupFlag() const override;
  void SetPopupFlag(bool open) override;

  void OnCreate() override;
  void OnShow() override;
  void OnHide() override;
  // The game screen is going away: drop the references and let go of art no longer used.
  void OnDestroy() override;

 private:
  enum class Sound { None, Click, Warning };
  // Buttons a message shows.
  enum ButtonSet : unsigned {
    kOkay = 1u << 0,
    kAccept = 1u << 1,
    kCancel = 1u << 2,
    kDeleteAll = 1u << 3,
    kDeleteSave = 1u << 4,
    kOverwrite = 1u << 5,
    kYes = 1u << 6,
  };
  struct Message {
    Sound sound;
    bool pause;
    unsigned buttons;
    Confirmation look = {};  // questions: their picture and answer
  };
  // The steps every message runs, in order: popup flag, sound, pause, window, buttons, text.
  // `text_id` names the text in the text table; `number` (when >= 0) replaces its "{0}".
  // `argument`, when given, takes the place of "{0}" in the text.
  // `below`, when given, goes on a line of its own under the text.
  void ShowMessage(const Message& m, std::string_view text_id, std::string_view argument = {},
                   std::string_view below = {});
  // A path as a person reads it, a line break allowed after each "/", "." or "-".
  static std::string BreakablePath(const std::string& path);
  void ShowButtons(unsigned buttons);
  // The picture beside the text, the text's place, and the answer and Cancel art of a question.
  void ShowLook(const Message& m);
  // The header mark that fits the message.
  static const char* MarkOf(const Message& m);
  // The hidden step's confirmed actions.
  void RunConfirmedActions();
  // Where a saved picture or GIF went, by store kind and Android API level: the album (App Store),
  // the shared Pictures folder (Android 10 and newer) or the game's own folder.
  const char* SavedNoticeId(const char* album, const char* game_folder, const char* pictures_folder);

  std::function<void()> on_yes_;  // the pending Ask
  std::string picture_;
  bool destroys_ = false;
};

}  // namespace ld
