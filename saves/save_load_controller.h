// The save/load controller: the 2,997 save slots, the working save record, the one-time upgrade
// of stored records and the save of the character on screen. It lives in the game screen beside
// the GameController and holds its own references to the character's 17 slot objects.
//
// The save/load window (pages, slot frames, buttons) is driven from saves/save_load_window.cpp,
// the slot previews from saves/slot_preview.cpp and the rebuild of a loaded outfit from
// saves/load_outfit.cpp; saves/save_load_controller.cpp holds the slot store.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/object.h"
#include "game/surprise.h"
#include "messages/info_controller.h"
#include "saves/save_data.h"
#include "saves/save_text.h"

namespace ld {

class GameController;
class InputField;
class Singleton;
class SoundsController;
class Text;

class SaveLoadController : public Component, public SaveSlotConfirmations, public OutfitRecorder {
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
  // into sSaveData and into the preference store, which is written to disk at once (one
  // transaction, flushed to the device), then redraws the window's slots. When the disk cannot
  // take it, the slot keeps what the disk holds and the info popup tells why on the next frame.
  // A selected slot outside the slot range stores nothing.
  void SaveData() override;
  // The outfit on screen as a fresh record (arrays at the item limit), without storing it; and a
  // record worn as a loaded slot would be (it becomes the working record).
  ld::SaveData RecordOutfit() override;
  void WearOutfit(const ld::SaveData& outfit) override;

  // Decodes the text of slot `iSlot` into the working record. False, with the record unchanged,
  // when the slot is free or its text cannot be read; an unreadable text stays as it is, in
  // sSaveData and in the store, until the player saves over it or deletes it.
  bool DecodeSlot(int iSlot);
  // Reads every slot's text from the store again (after a backup was brought back) and redraws
  // the window's page when it is open.
  void ReloadSlots();
  // Whether slot `iSlot` holds a text (not "empty") that cannot be read as a record.
  bool SlotUnreadable(int iSlot) const;

  // The multi-item limit the records are written with: the game screen's, 300 without one.
  int ItemLimit() const;

  // --- Window (saves/save_load_window.cpp; wired by BuildSaveLoadWindow) ---
  static constexpr int kSlotsPerPage = 3;
  template <class T>
  using PerSlot = std::array<Handle<T>, kSlotsPerPage>;
  ObjectRef GO_SaveLoad;               // the window; shown while it is open
  Handle<InputField> IF_Page;          // the page shown (1-based); a typed number jumps there
  PerSlot<GameObject> GO_DataSelected;    // per position: the frame of the selected slot
  PerSlot<GameObject> GO_DataUnselected;  // per position: the frame otherwise
  PerSlot<Text> Txt_Data;              // per position: the slot's number as the player sees it
  Handle<SoundsController> SC_Sounds;
  Handle<InfoController> IC_Controller;  // empty: the game screen's info popup is used
  int iCurrentPage = 0;                // 0 .. iSavePageMax - 1
  int iSlot1 = 0, iSlot2 = 1, iSlot3 = 2;  // the slot indices the three positions show
  int iSlotSelected = 0;               // position of the selected slot on its page (iCurrentData % 3)

  // Shows the window at the selected slot's page (the selection kept by the global state).
  void InitSaveLoad();
  // Redraws the selected slot's page: frames, labels, page number and previews.
  void RefreshSlot();
  // A tap on position 0, 1 or 2 selects the slot it shows and keeps the choice in the global state.
  void OnSelectedSlot(int iParam);
  // The next and previous page; nothing but the click on the last and first page.
  void OnClickNext();
  void OnClickBefore();
  // The end of editing the page field: jumps to the typed page 1..999; anything else puts the
  // current page back and shows the search notice.
  void CallbackSearchPage();
  // Save, load and delete act on the selected slot, wherever its page is. A used slot is only
  // overwritten after the player confirms; deleting always asks first.
  void OnClickSave();
  void OnClickLoad();
  void OnClickDeleteData();
  // The confirmed deletion: the slot is free from now on, in memory and in the store (flushed).
  void DeleteData() override;
  // Closes the window and gives the game screen its buttons back (exit button and back key).
  void OnClickSaveLoadExit();
  // Whether `iSlot` is one of the three slots of the page shown.
  bool ShowsSlot(int iSlot) const { return iSlot == iSlot1 || iSlot == iSlot2 || iSlot == iSlot3; }
  // The slot's number as the player sees it: iSlot + 1 with its digits grouped by thousands.
  static std::string SlotLabel(int iSlot, const std::string& separator);

  // --- Slot previews (saves/slot_preview.cpp; wired by BuildSaveLoadWindow) ---
  // One miniature per position; all its parts are siblings, drawn in sibling order. Hair lines
  // and accessories are children of their base, the coat's colour layer a child of the coat.
  PerSlot<GameObject> GO_DataBodyBase, GO_DataBodyLine, GO_DataHairBackBase, GO_DataHairBackLine, GO_DataHairBackAcc,
      GO_DataFaceAdorment, GO_DataEye, GO_DataEyeBrow, GO_DataMouth, GO_DataShirt, GO_DataPants, GO_DataPoseBase,
      GO_DataPoseLine, GO_DataHairFrontBase, GO_DataHairFrontLine, GO_DataHairFrontAcc, GO_DataHairAddBase,
      GO_DataHairAddLine, GO_DataHairAddAcc, GO_DataSocks, GO_DataShoes, GO_DataAccGlass, GO_DataAccHairband,
      GO_DataAccNecklace, GO_DataAccEarring, GO_DataAccBag;
  // Per position: the picture of a slot whose data cannot be read, shown instead of the doll.
  PerSlot<GameObject> GO_DataUnreadable;
  // Per position: shown over the frame and miniature of a free slot, so it never looks used.
  PerSlot<GameObject> GO_DataFree;
  Vec2 V_ClothesSize;
  Vec3 V_ClothesPosition;
  Vec2 V_ClothesMirror{1, 1};
  Color C_Skin, C_Hair;
  // The layer values of the last previewed record.
  int iLayerShirt = 1, iLayerShoes = 0, iLayerNecklace = 1;
  // How many records the previews have decoded (a page turn costs at most three).
  int iPreviewDecodes = 0;

  // Draws the miniature at position iParam1 (0..2) from the stored text of slot iParam2.
  void LoadSlot(int iParam1, int iParam2);
  // Shows item sCode of category iCategory at its catalogue place in preview object GO_Clothes of
  // position iSlot.
  void LoadSlotClothes(int iSlot, GameObject& GO_Clothes, int iCategory, std::string sCode);
  static void ApplyMirror(bool bMirrorToggle, GameObject& GO_Object);
  // Tints position iParam1's body (and a skin-toned coat) with skin colour iParam2.
  void LoadColorSkin(int iParam1, int iParam2);
  // Recoloured hair from the working record's colour index: iFlag 0 front, 1 back, 2 added hair.
  void ApplyColorHair(int iFlag, GameObject& GO_HairBase, GameObject& GO_HairLine, GameObject& GO_HairAcc);

  // --- Loading an outfit (saves/load_outfit.cpp) ---
  // Rebuilds the character from the working record through the game screen's own operations:
  // mirror flags, colours, single items at their saved places, layers, multi items with their
  // texts and mirror states, background.
  void LoadOutfit();
  // Wears one saved single item on character slot object GO_Clothes at its saved position.
  void LoadData(GameObject& GO_Clothes, int iCategory, std::string sCode, int iPositionX, int iPositionY);
  // Places one saved multi item of kind iCategory (18..22) with its bubble text.
  void LoadDataMultiItems(int iCategory, const std::string& sCode, int iPositionX, int iPositionY,
                          const std::string& sText);

 protected:
  void OnFirstRun() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  // The one-time upgrade of every stored record: full-length arrays and empty bubble texts.
  void RefreshData();
  // Reads the character on screen into `d` (the save's first part).
  void FillRecord(ld::SaveData& d);
  // Reads every slot's stored text into sSaveData.
  void ReadSlotTexts();
  // Shows page iPage (0-based) without touching the selection: frames, labels, field, previews.
  void ShowPage(int iPage);
  void ShowSlotLabelsAndPreviews();
  void SetSelectedFrame(int iPosition, bool bSelected);
  bool SlotIsFree(int iSlot) const;
  // Writes the store's changes to disk now, the slot text `key` among them; on failure puts the
  // key back to `before` (absent when !had) and keeps the reason for the notice.
  bool StoreSlotNow(const std::string& key, bool had, const std::string& before);
  // The reason of a save that did not reach the disk, told on the next frame.
  PreferenceStore::SaveFailure pendingFailure_ = PreferenceStore::SaveFailure::None;
  InfoController* Info() const;
  void PlayClick();
  // Drops the window's and the previews' references (the scene is going away).
  void DropWindowReferences();
};

// Adds a SaveLoadController to `host`, wires it to the game screen's controller and slot objects,
// and hands it to the game screen as its SL_Controller. Call it while building the game scene.
SaveLoadController& AttachSaveLoad(GameObject& host, GameController& gc);

}  // namespace ld
