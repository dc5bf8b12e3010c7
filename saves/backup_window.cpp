// The backups window: backing up, the list of backups, the question and the restore.
#include "saves/backup_window.h"

#include <algorithm>
#include <ctime>

#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "messages/info_controller.h"
#include "messages/text_table.h"
#include "messages/texts.h"
#include "saves/save_load_controller.h"
#include "saves/save_text.h"
#include "shell/singleton.h"

namespace ld {

namespace {

bool IsSlotText(const std::string& text) { return DecodeSaveText(text, 300).has_value(); }

void SetText(const Handle<Text>& label, const std::string& text, int language) {
  if (Text* t = label.get()) {
    t->language = language;
    t->SetText(text);
  }
}

// Text `id` with "{0}" (and "{1}") replaced.
std::string Filled(const char* id, int language, const std::string& a, const std::string& b = {}) {
  std::string s = GameTexts().Get(id, language);
  for (auto [mark, value] : {std::pair<const char*, const std::string*>{"{0}", &a}, {"{1}", &b}})
    if (const size_t at = s.find(mark); at != std::string::npos) s.replace(at, 3, *value);
  return s;
}

}  // namespace

bool BackupController::PopupFlag() const { return S_Singleton && S_Singleton->GetShowBackupPopup(); }
void BackupController::SetPopupFlag(bool open) {
  if (S_Singleton) S_Singleton->SetShowBackupPopup(open);
}
bool BackupController::BackKeyAllowed() const { return !(S_Singleton && S_Singleton->GetShowInfoPopup()); }

void BackupController::OnCreate() { PopupWindow::OnCreate(); }

void BackupController::OnDestroy() {
  IC_Controller = {};
  SL_Controller = {};
  PopupWindow::OnDestroy();
}

int BackupController::Language() const {
  return TextLanguageOf(S_Singleton ? S_Singleton->GetLanguage() : Engine::Get().uiLanguage);
}

InfoController* BackupController::Info() const {
  if (IC_Controller) return IC_Controller.get();
  auto* gc = dynamic_cast<GameController*>(GC_Controller.get());
  return gc ? gc->IC_Info.get() : nullptr;
}

const std::filesystem::path& BackupController::Folder() {
  if (sFolder.empty()) sFolder = backup::Folder();
  return sFolder;
}

std::string BackupController::DateOf(const std::tm& t, int language) {
  char buf[32];
  // Year first where the language writes it so (Japanese, Korean, Chinese), else day first
  // (month first in English); digits only, so no month name needs translating.
  const int y = t.tm_year + 1900, m = t.tm_mon + 1, d = t.tm_mday;
  switch (language) {
    case kJapanese:
    case kKorean:
    case kSimplifiedChinese:
    case kTraditionalChinese: std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", y, m, d); break;
    case kEnglish: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, d, y); break;
    case kGerman:
    case kRussian: std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d, m, y); break;
    default: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y); break;
  }
  return buf;
}

std::string BackupController::TimeOf(const std::tm& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", t.tm_hour, t.tm_min);
  return buf;
}

// --- Backing up ---

void BackupController::BackUpOutfits() {
  TakeGlobalState();
  auto& prefs = Engine::Get().prefs();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const int slots = SL_Controller && SL_Controller->iSaveDataMax > 0 ? SL_Controller->iSaveDataMax : 2997;
  const auto file = backup::Write(Folder(), backup::Collect(prefs, slots), local);
  InfoController* info = Info();
  if (!info) return;
  if (file) info->BackupDone(Folder().string());
  else info->BackupFailed();
  // The settings window stays open under the notice: the game stays paused when it closes.
  info->bTimeScale = false;
}

// --- The list ---

void BackupController::OpenRestore() {
  TakeGlobalState();
  L_Backups = backup::List(Folder());
  if (L_Backups.empty()) {
    if (InfoController* info = Info()) {
      info->NoBackups(Folder().string());
      info->bTimeScale = false;
    }
    return;
  }
  OpenWindow(gameObject(), nullptr, false, [this] { SetPopupFlag(true); });
  WriteTexts({{&Txt_Title, "settings_restore"}}, S_Singleton ? S_Singleton->GetLanguage() : 0);
  ShowListPage(0);
}

int BackupController::PageCount() const {
  return std::max(1, (static_cast<int>(L_Backups.size()) + kRowsPerPage - 1) / kRowsPerPage);
}

void BackupController::ShowListPage(int page) {
  iPage = std::clamp(page, 0, PageCount() - 1);
  iChosen = -1;
  chosen.reset();
  SetShown(GO_List, true);
  SetShown(GO_Question, false);
  const int language = Language();
  for (int r = 0; r < kRowsPerPage; ++r) {
    const size_t i = static_cast<size_t>(iPage * kRowsPerPage + r);
    const bool shown = i < L_Backups.size();
    SetShown(GO_Row[static_cast<size_t>(r)], shown);
    if (!shown) continue;
    const auto& file = L_Backups[i];
    const auto t = backup::TimeOfName(file);
    const auto count = backup::CountOutfits(file);
    SetText(Txt_RowDate[static_cast<size_t>(r)], t ? DateOf(*t, language) : file.stem().string(), language);
    SetText(Txt_RowTime[static_cast<size_t>(r)], t ? TimeOf(*t) : "", language);
    SetText(Txt_RowCount[static_cast<size_t>(r)], count ? std::to_string(*count) : "?", language);
  }
  SetShown(GO_ButtonBefore, iPage > 0);
  SetShown(GO_ButtonNext, iPage + 1 < PageCount());
  SetText(Txt_Page, PageCount() > 1 ? std::to_string(iPage + 1) + " / " + std::to_string(PageCount()) : "", language);
}

void BackupController::OnClickNext() {
  PlayClick();
  if (iPage + 1 < PageCount()) ShowListPage(iPage + 1);
}

void BackupController::OnClickBefore() {
  PlayClick();
  if (iPage > 0) ShowListPage(iPage - 1);
}

bool BackupController::TakesScroll() const { return GO_List && GO_List->activeSelf() && PageCount() > 1; }

void BackupController::OnScroll(float steps, Vec2) {
  if (steps > 0 && iPage > 0) ShowListPage(iPage - 1);
  if (steps < 0 && iPage + 1 < PageCount()) ShowListPage(iPage + 1);
}

void BackupController::OnClickBackToList() {
  PlayClick();
  ShowListPage(iPage);
}

void BackupController::OnClickRow(int iRow) {
  PlayClick();
  const int index = iPage * kRowsPerPage + iRow;
  if (iRow < 0 || iRow >= kRowsPerPage || index >= static_cast<int>(L_Backups.size())) return;
  const int slots = SL_Controller && SL_Controller->iSaveDataMax > 0 ? SL_Controller->iSaveDataMax : 2997;
  auto read = backup::Read(L_Backups[static_cast<size_t>(index)], IsSlotText, slots);
  if (!read.content) {
    if (InfoController* info = Info()) {
      info->BackupUnusable(read.error == backup::ReadError::NewerVersion ? InfoController::kBackupNewer
                           : read.error == backup::ReadError::NotABackup  ? InfoController::kBackupForeign
                                                                          : InfoController::kBackupDamaged);
      info->bTimeScale = false;
    }
    return;
  }
  iChosen = index;
  chosen = std::move(read.content);
  auto& prefs = Engine::Get().prefs();
  planFill = backup::PlanRestore(prefs, *chosen, backup::Mode::FillFreeSlots);
  planReplace = backup::PlanRestore(prefs, *chosen, backup::Mode::ReplaceSlots);

  const int language = Language();
  SetShown(GO_List, false);
  SetShown(GO_Question, true);
  const auto t = backup::TimeOfName(L_Backups[static_cast<size_t>(index)]);
  SetText(Txt_ChosenDate, t ? DateOf(*t, language) + "  " + TimeOf(*t) : "", language);
  SetText(Txt_ChosenCount, std::to_string(chosen->slots.size()), language);
  WriteTexts({{&Txt_Fill, "restore_fill"}, {&Txt_Replace, "restore_replace"}}, language);
  SetText(Txt_FillCount, Filled("restore_count_new", language, std::to_string(planFill.added)), language);
  SetText(Txt_ReplaceCount,
          Filled("restore_count_new_replaced", language, std::to_string(planReplace.added),
                 std::to_string(planReplace.replaced)),
          language);
}

// --- The answers ---

void BackupController::OnClickFill() { Apply(backup::Mode::FillFreeSlots); }
// Replacing overwrites outfits: the info popup asks first, with its red answer, how many.
void BackupController::OnClickReplace() {
  if (planReplace.replaced == 0) return Apply(backup::Mode::ReplaceSlots);
  PlayClick();
  InfoController* info = Info();
  if (!info) return Apply(backup::Mode::ReplaceSlots);
  info->RestoreReplace(planReplace.replaced, [h = HandleAs<BackupController>()] {
    if (h) h->Apply(backup::Mode::ReplaceSlots);
  });
  info->bTimeScale = false;
}

void BackupController::Apply(backup::Mode mode) {
  PlayClick();
  if (!chosen) return;
  auto& prefs = Engine::Get().prefs();
  const backup::Plan plan = mode == backup::Mode::FillFreeSlots ? planFill : planReplace;
  const bool ok = backup::Restore(prefs, *chosen, mode);
  chosen.reset();
  if (ok) {
    // The settings it brought back take effect now, and the saved outfits are read again.
    if (S_Singleton) {
      S_Singleton->SetMusicVolume(prefs.GetFloat("MusicVolume", S_Singleton->GetMusicVolume()));
      S_Singleton->SetSoundVolume(prefs.GetFloat("SoundVolume", S_Singleton->GetSoundVolume()));
      if (prefs.HasKey("Language")) S_Singleton->SetLanguage(prefs.GetInt("Language"));
    }
    if (auto* gc = dynamic_cast<GameController*>(GC_Controller.get())) {
      gc->LoadSurpriseLocks();
      if (gc->GO_WindowSetting)
        if (auto* settings = gc->GO_WindowSetting->GetComponent<SettingController>()) settings->LoadConfig();
    }
    if (SaveLoadController* sl = SL_Controller.get()) sl->ReloadSlots();
  }
  PlayCloseAnimationToShowOff();
  if (InfoController* info = Info()) {
    if (ok) info->RestoreDone(plan.added + plan.replaced);
    else info->RestoreFailed();
    info->bTimeScale = false;
  }
}

}  // namespace ld
