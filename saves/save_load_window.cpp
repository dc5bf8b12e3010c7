// The save/load window: pages of three slots (999 pages), the selected slot's frame, the page
// field, and the save, load, delete and exit buttons. Save, load and delete act on the selected
// slot, which may lie on another page than the one shown; each ends by showing the selected
// slot's page again.
#include <charconv>
#include <string_view>

#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "messages/texts.h"
#include "saves/save_load_controller.h"
#include "shell/singleton.h"
#include "shell/sounds_controller.h"

namespace ld {
namespace {

// A page number typed by the player: only an optional sign and decimal digits, within int range.
bool ReadPageNumber(std::string_view text, int& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::string SaveLoadController::SlotLabel(int iSlot, const std::string& separator) {
  const std::string digits = std::to_string(iSlot + 1);
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

InfoController* SaveLoadController::Info() const {
  if (IC_Controller) return IC_Controller.get();
  return GC_Controller ? GC_Controller->IC_Info.get() : nullptr;
}

void SaveLoadController::PlayClick() {
  if (SC_Sounds) SC_Sounds->PlayClick();
  else if (GC_Controller && GC_Controller->SC_Sounds) GC_Controller->SC_Sounds->PlayClick();
}

bool SaveLoadController::SlotIsFree(int iSlot) const {
  return iSlot < 0 || static_cast<size_t>(iSlot) >= sSaveData.size() ||
         sSaveData[static_cast<size_t>(iSlot)] == kEmptySlotText;
}

void SaveLoadController::SetSelectedFrame(int iPosition, bool bSelected) {
  if (iPosition < 0 || iPosition >= kSlotsPerPage) return;
  SetShown(GO_DataSelected[static_cast<size_t>(iPosition)], bSelected);
  SetShown(GO_DataUnselected[static_cast<size_t>(iPosition)], !bSelected);
}

void SaveLoadController::InitSaveLoad() {
  SetShown(GO_SaveLoad, true);
  if (S_Singleton) iCurrentData = S_Singleton->GetCurrentData();
  RefreshSlot();
}

void SaveLoadController::RefreshSlot() {
  // A selection kept from elsewhere that is not a slot counts as the first slot.
  if (iCurrentData < 0 || iCurrentData >= iSavePageMax * kSlotsPerPage) iCurrentData = 0;
  iCurrentPage = iCurrentData / kSlotsPerPage;
  const int r = iCurrentData % kSlotsPerPage;
  iSlotSelected = r;
  iSlot1 = iCurrentData - r;
  iSlot2 = iSlot1 + 1;
  iSlot3 = iSlot1 + 2;
  SetSelectedFrame(r, true);
  if (IF_Page) IF_Page->SetTextWithoutNotify(std::to_string(iCurrentPage + 1));
  ShowSlotLabelsAndPreviews();
}

void SaveLoadController::ShowSlotLabelsAndPreviews() {
  const std::string separator = Tr("saveload_thousands_separator");
  const int slots[kSlotsPerPage] = {iSlot1, iSlot2, iSlot3};
  for (int k = 0; k < kSlotsPerPage; ++k)
    if (const auto& label = Txt_Data[static_cast<size_t>(k)]) label->SetText(SlotLabel(slots[k], separator.empty() ? "," : separator));
  for (int k = 0; k < kSlotsPerPage; ++k) LoadSlot(k, slots[k]);
}

void SaveLoadController::ShowPage(int iPage) {
  SetSelectedFrame(iSlotSelected, false);
  iCurrentPage = iPage;
  iSlot1 = iPage * kSlotsPerPage;
  iSlot2 = iSlot1 + 1;
  iSlot3 = iSlot1 + 2;
  if (ShowsSlot(iCurrentData)) SetSelectedFrame(iSlotSelected, true);
  if (IF_Page) IF_Page->SetTextWithoutNotify(std::to_string(iCurrentPage + 1));
  ShowSlotLabelsAndPreviews();
}

void SaveLoadController::OnSelectedSlot(int iParam) {
  if (iParam < 0 || iParam >= kSlotsPerPage) return;
  PlayClick();
  SetSelectedFrame(iSlotSelected, false);
  iSlotSelected = iParam;
  SetSelectedFrame(iParam, true);
  const int slots[kSlotsPerPage] = {iSlot1, iSlot2, iSlot3};
  iCurrentData = slots[iParam];
  if (S_Singleton) S_Singleton->SetCurrentData(iCurrentData);
}

void SaveLoadController::OnClickNext() {
  PlayClick();
  if (iCurrentPage + 1 >= iSavePageMax) return;  // the last page: no wrap-around
  ShowPage(iCurrentPage + 1);
}

void SaveLoadController::OnClickBefore() {
  PlayClick();
  if (iCurrentPage - 1 < 0) return;
  ShowPage(iCurrentPage - 1);
}

void SaveLoadController::CallbackSearchPage() {
  int n = 0;
  const bool number = IF_Page && ReadPageNumber(IF_Page->text(), n);
  if (!number || n < 1 || n > iSavePageMax) {
    if (IF_Page) IF_Page->SetTextWithoutNotify(std::to_string(iCurrentPage + 1));
    if (auto* info = Info()) info->FailedSearch();
    return;
  }
  ShowPage(n - 1);
}

void SaveLoadController::OnClickSave() {
  PlayClick();
  if (!SlotIsFree(iCurrentData)) {
    if (auto* info = Info()) info->SaveOverwrite();
    return;
  }
  SaveData();
}

void SaveLoadController::OnClickDeleteData() {
  PlayClick();
  if (auto* info = Info()) info->DeleteSave();
}

void SaveLoadController::DeleteData() {
  if (iCurrentData >= 0 && static_cast<size_t>(iCurrentData) < sSaveData.size()) {
    // Like a save: the slot shows what the disk holds, so a deletion that cannot be written
    // leaves the outfit in its slot.
    const std::string key = SlotKey(iCurrentData);
    std::string& shown = sSaveData[static_cast<size_t>(iCurrentData)];
    auto& prefs = Engine::Get().prefs();
    const bool had = prefs.HasKey(key);
    prefs.SetString(key, kEmptySlotText);
    if (StoreSlotNow(key, had, shown)) shown = kEmptySlotText;
    pendingFailure_ = PreferenceStore::SaveFailure::None;  // the slot itself shows it
  }
  RefreshSlot();
}

void SaveLoadController::OnClickLoad() {
  PlayClick();
  RefreshSlot();
  if (SlotIsFree(iCurrentData)) {
    if (auto* info = Info()) info->LoadEmpty();
    return;
  }
  if (!DecodeSlot(iCurrentData)) {
    if (auto* info = Info()) info->LoadUnreadable();
    return;
  }
  LoadOutfit();
  if (GameController* gc = GC_Controller.get()) gc->KeepOutfit();
}

void SaveLoadController::OnClickSaveLoadExit() {
  PlayClick();
  for (int k = 0; k < kSlotsPerPage; ++k) SetSelectedFrame(k, false);
  SetShown(GO_SaveLoad, false);
  if (GC_Controller) GC_Controller->SaveLoadExit();
}

void SaveLoadController::OnFrame() {
  // A save that did not reach the disk is told here rather than where it happened, which may be
  // the hidden step of the popup that asked to overwrite.
  if (pendingFailure_ != PreferenceStore::SaveFailure::None) {
    InfoController* info = Info();
    if (info && pendingFailure_ == PreferenceStore::SaveFailure::NoSpace) info->FailSaveNoSpace();
    else if (info) info->FailSaveCannotWrite();
    pendingFailure_ = PreferenceStore::SaveFailure::None;
  }
  if (!Engine::Get().input().backDown) return;
  if (!GC_Controller || !GC_Controller->GetSaveLoad()) return;
  if (S_Singleton && S_Singleton->GetShowInfoPopup()) return;  // the popup takes the back key
  OnClickSaveLoadExit();
}

void SaveLoadController::DropWindowReferences() {
  GO_SaveLoad = {};
  IF_Page = {};
  GO_DataSelected.fill({});
  GO_DataUnselected.fill({});
  Txt_Data.fill({});
  SC_Sounds = {};
  IC_Controller = {};
  for (auto* parts : {&GO_DataBodyBase, &GO_DataBodyLine, &GO_DataHairBackBase, &GO_DataHairBackLine,
                      &GO_DataHairBackAcc, &GO_DataFaceAdorment, &GO_DataEye, &GO_DataEyeBrow, &GO_DataMouth,
                      &GO_DataShirt, &GO_DataPants, &GO_DataPoseBase, &GO_DataPoseLine, &GO_DataHairFrontBase,
                      &GO_DataHairFrontLine, &GO_DataHairFrontAcc, &GO_DataHairAddBase, &GO_DataHairAddLine,
                      &GO_DataHairAddAcc, &GO_DataSocks, &GO_DataShoes, &GO_DataAccGlass, &GO_DataAccHairband,
                      &GO_DataAccNecklace, &GO_DataAccEarring, &GO_DataAccBag, &GO_DataUnreadable,
                      &GO_DataFree})
    parts->fill({});
}

}  // namespace ld
