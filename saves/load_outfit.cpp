// Loading a saved outfit back onto the character, through the game screen's own operations:
// mirror flags and colour indices first (wearing hair tints it with the current index), then
// every single item at its saved place, the layers, the multi items with their mirror states and
// bubble texts, and the background. Loading leaves undo and redo alone.
#include <algorithm>

#include "catalogue/category.h"
#include "engine/engine.h"
#include "engine/resources/resources.h"
#include "game/game_controller.h"
#include "game/outfit_record.h"
#include "saves/save_load_controller.h"
#include "saves/slot_preview.h"

namespace ld {
namespace {

const auto& kWornItems = kRecordSlots;
const auto& kSavedKinds = kRecordKinds;

// Pants come from the first lower-body catalogue when their code begins with "I".
int WornCategory(const RecordSlot& item, const SaveData& d) {
  if (item.category != category::LowerA) return item.category;
  const NullableString& code = d.*item.code;
  return code && !code->empty() && code->front() == 'I' ? category::LowerA : category::LowerB;
}

template <class Array>
auto ValueAt(const Array& a, size_t i, typename Array::value_type fallback) {
  return i < a.size() ? a[i] : fallback;
}

}  // namespace

void SaveLoadController::LoadData(GameObject& GO_Clothes, int iCategory, std::string sCode, int iPositionX, int iPositionY) {
  GameController* gc = GC_Controller.get();
  if (!gc || iCategory < 0 || iCategory >= kCategoryCount) return;
  if (slot_art::IsHair(iCategory)) sCode = slot_art::NormalisedHairCode(Engine::Get().resources(), sCode, iCategory);
  const auto& data = gc->LD_Data[static_cast<size_t>(iCategory)];
  const int index = data ? data->IndexOfCode(sCode) : 0;
  gc->LoadClothes(GO_Clothes, iCategory, index, iPositionX, iPositionY);
}

void SaveLoadController::LoadDataMultiItems(int iCategory, const std::string& sCode, int iPositionX, int iPositionY,
                                            const std::string& sText) {
  GameController* gc = GC_Controller.get();
  if (!gc || iCategory < category::Decorations || iCategory > category::Letters) return;
  const auto& data = gc->LD_Data[static_cast<size_t>(iCategory)];
  const int index = data ? data->IndexOfCode(sCode) : 0;
  gc->LoadMultiItems(iCategory, index, iPositionX, iPositionY, sText);
}

void SaveLoadController::LoadOutfit() {
  GameController* gc = GC_Controller.get();
  if (!gc) return;
  const ld::SaveData& d = SD_Data;

  // 1. Mirror flags; the pants' flag goes to the catalogue of their code, the other one is cleared.
  for (const RecordSlot& item : kWornItems) {
    const int c = WornCategory(item, d);
    gc->SetMirror(c, d.*item.mirror);
    if (item.category == category::LowerA) gc->SetMirror(c == category::LowerA ? category::LowerB : category::LowerA, false);
  }

  // 2. Colour indices before any hair is worn.
  gc->SetColorCode(0, d.iColorSkinIndex);
  gc->SetColorCode(1, d.iColorHairFrontIndex);
  gc->SetColorCode(2, d.iColorHairBackIndex);
  gc->SetColorCode(3, d.iColorHairAddIndex);
  gc->ApplyColorSkin();

  // 3. Single items at their saved places.
  for (const RecordSlot& item : kWornItems) {
    const int c = WornCategory(item, d);
    GameObject* slot = gc->SlotObject(c);
    if (!slot) continue;
    const NullableString& code = d.*item.code;
    if (IsNone(code)) {
      slot->SetActive(false);
      continue;
    }
    LoadData(*slot, c, *code, d.*item.x, d.*item.y);
  }

  // 4. Layers.
  gc->SetLayerShirt(d.iLayerShirt);
  gc->SetLayerShoes(d.iLayerShoes);
  gc->SetLayerNecklace(d.iLayerNecklace);
  gc->AdjustLayer();

  // 5. Multi items: everything placed before goes; each saved item comes back with its flag.
  gc->InitMultiItems();
  for (const RecordKind& kind : kSavedKinds) {
    const StringArray& codes = d.*kind.codes;
    const size_t count = static_cast<size_t>(std::max(d.*kind.count, 0));
    for (size_t i = 0; i < count && i < codes.size(); ++i) {
      if (!codes[i]) continue;  // no item was stored there
      gc->MultiMirrorList(kind.category)->push_back(ValueAt(d.*kind.mirror, i, false));
      std::string text;
      if (kind.category == category::SpeechBubbles) text = ValueAt(d.sSpeechBubbleText, i, NullableString()).value_or("");
      LoadDataMultiItems(kind.category, *codes[i], ValueAt(d.*kind.x, i, 0), ValueAt(d.*kind.y, i, 0), text);
    }
  }
  for (const RecordKind& kind : kSavedKinds)
    if (d.*kind.count > 0) gc->LoadChangeItemsName(kind.category);

  // 6. Background.
  gc->ApplyBackground(d.iBackgroundIndex);

  // The tab row shows the tab of the grid in sight again, wherever it was scrolled to.
  gc->ShowCurrentTab();
}

}  // namespace ld
