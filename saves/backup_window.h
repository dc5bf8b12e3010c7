// The backups window: the settings window's "Back up my outfits" writes a backup file of every
// saved outfit (saves/backup.h) and tells the child where it went; "Restore" opens this window
// over the settings with the backups found, newest first, five to a page, each with its date and
// time and how many outfits it holds. Choosing one reads it whole; a damaged or foreign file is
// reported and changes nothing. A sound one turns the window to its question: fill the free slots
// only, or replace the slots the backup holds (in red, as it overwrites outfits), each with what
// it will change. The answer is applied all at once or not at all, and the save/load window reads
// the slots again.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/event_system.h"
#include "saves/backup.h"
#include "shell/popup_window.h"
#include "shell/setting_controller.h"

namespace ld {

class InfoController;
class SaveLoadController;
class Text;

class BackupController : public PopupWindow, public OutfitBackups, public PointerHandler {
 public:
  static constexpr int kRowsPerPage = 5;
  template <class T>
  using PerRow = std::array<Handle<T>, kRowsPerPage>;

  // --- Scene objects (wired by the scene); the head comes from PopupWindow ---
  Handle<GameObject> GO_List;      // the list page: rows and page arrows
  Handle<GameObject> GO_Question;  // the question page: the chosen backup and the two answers
  PerRow<GameObject> GO_Row;       // one button per backup shown
  PerRow<Text> Txt_RowDate, Txt_RowTime, Txt_RowCount;
  Handle<GameObject> GO_ButtonBefore, GO_ButtonNext;
  Handle<Text> Txt_Page;           // "2 / 3"
  Handle<Text> Txt_Title;
  // The question: the chosen backup's date and count, each answer's caption and what it changes.
  Handle<Text> Txt_ChosenDate, Txt_ChosenCount;
  Handle<Text> Txt_Fill, Txt_FillCount, Txt_Replace, Txt_ReplaceCount;
  Handle<GameObject> GO_ButtonFill, GO_ButtonReplace;
  Handle<InfoController> IC_Controller;
  Handle<SaveLoadController> SL_Controller;

  // --- State ---
  // Where backups go and are looked for; empty: backup::Folder() when first needed.
  std::filesystem::path sFolder;
  std::vector<std::filesystem::path> L_Backups;  // newest first
  int iPage = 0;
  int iChosen = -1;                      // index into L_Backups of the backup asked about
  std::optional<backup::Content> chosen;  // its content, read whole and sound
  backup::Plan planFill, planReplace;

  // --- OutfitBackups (the settings window's buttons) ---
  void BackUpOutfits() override;
  void OpenRestore() override;

  // --- Buttons ---
  void OnClickNext();
  void OnClickBefore();
  // A tap on row `iRow` of the page: reads that backup; reports it when it cannot be used, or
  // asks how to bring it back.
  void OnClickRow(int iRow);
  // The answers. Each applies the chosen backup, closes the window and tells the child.
  void OnClickFill();
  void OnClickReplace();
  // Back from the question to the list.
  void OnClickBackToList();
  // The mouse wheel over the window turns the list's pages, as it scrolls the game's other lists:
  // towards the top, the newer backups.
  bool TakesPress() const override { return false; }
  bool TakesScroll() const override;
  void OnScroll(float steps, Vec2 position) override;

  // The backups folder in use.
  const std::filesystem::path& Folder();
  // The date and the time of a backup as the list shows them, in the current language's order.
  static std::string DateOf(const std::tm& t, int language);
  static std::string TimeOf(const std::tm& t);

 protected:
  bool PopupFlag() const override;
  void SetPopupFlag(bool open) override;
  bool BackKeyAllowed() const override;
  bool OverAnotherWindow() const override { return true; }
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void ShowListPage(int page);
  void Apply(backup::Mode mode);
  int PageCount() const;
  int Language() const;
  InfoController* Info() const;
};

}  // namespace ld
