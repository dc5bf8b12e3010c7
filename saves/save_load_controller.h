// The save/load controller: the 2,997 save slots, the working save record, the one-time upgrade
// of stored records and the save of the character on screen. It lives in the game screen beside
// the GameController and holds its own references to the character's 17 slot objects.
//
// The save/load window (pages, slot frames, buttons) and the slot previews are drawn by the
// window code in saves/save_load_window.cpp; this file's part is the slot store.
#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/object.h"
#include "saves/save_data.h"
#include "saves/save_text.h"

namespace ld {

class GameController;
class Singleton;

class SaveLoadController : public Component {
 public:
  using ObjectRef = Handle<GameObject>;

  static constexpr const char* kRefreshData = "RefreshData";
  static constexpr const char* kDataRefresh = "DataRefresh";
  // The stored key of a slot: "SaveData" + the slot index in decimal (SaveData0 ... SaveData2996).
  static std::string SlotKey(int iSlot);

  // --- References (wired by AttachSaveLoad) ---
  Handle<GameController> GC_Controller;
  // The character's slot objects in the record's slot order (the base object for hair and coat).
  ObjectRef GO_HairBackBase, GO_FaceAdorment, GO_Eyebrow, GO_Eye, GO_Mouth, GO_Shirt, GO_Pants, GO_PoseBase,
      GO_HairFrontBase, GO_HairAddBase, GO_Socks, GO_Shoes, GO_AccGlass, GO_AccHairband, GO_AccNecklace,
      GO_AccEarring, GO_AccBag;
  Singleton* S_Singleton = nullptr;

  // --- Slot store ---
  SaveDataSerializer BF_SaveLoad;
  // The working record: filled by a save, replaced by every record decoded for a preview or load.
  ld::SaveData SD_Data;
  int iSavePageMax = 999;
  int iSlotMax = 3;
  int iSaveDataMax = 0;  // iSavePageMax * iSlotMax once started
  // Every slot's stored text, by slot index, read once at start-up: "empty" for a free slot.
  std::vector<std::string> sSaveData;
  // The selected slot (0 .. iSaveDataMax - 1); the window keeps it in step with the global state.
  int iCurrentData = 0;

  // Writes the character on screen into the selected slot: into the working record, its text
  // into sSaveData and into the preference store (not flushed), then redraws the window's slots.
  // A selected slot outside the slot range stores nothing.
  void SaveData();

  // Decodes the text of slot `iSlot` into the working record. False, with the record unchanged,
  // when the slot is free or its text cannot be read; an unreadable text then reads "empty" in
  // sSaveData from here on (its stored key is left as it is, until a save or a deletion).
  bool DecodeSlot(int iSlot);

  // The multi-item limit the records are written with: the game screen's, 300 without one.
  int ItemLimit() const;

  // --- Window (saves/save_load_window.cpp) ---
  // Redraws the selected slot's page: frames, labels, page number and previews.
  void RefreshSlot();

 protected:
  void OnFirstRun() override;
  void OnDestroy() override;

 private:
  // The one-time upgrade of every stored record: full-length arrays and empty bubble texts.
  void RefreshData();
  // Reads every slot's stored text into sSaveData.
  void ReadSlotTexts();
};

// Adds a SaveLoadController to `host`, wires it to the game screen's controller and slot objects,
// and hands it to the game screen as its SL_Controller. Call it while building the game scene.
SaveLoadController& AttachSaveLoad(GameObject& host, GameController& gc);

}  // namespace ld
