// The save/load controller's slot store: start-up, the one-time upgrade, decoding a slot and the
// save of the character on screen.
#include "saves/save_load_controller.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "catalogue/category.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/resources.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "game/game_controller.h"
#include "saves/base64.h"
#include "shell/singleton.h"

namespace ld {

namespace {

using ObjectRef = Handle<GameObject>;

// One of the 17 single-item slots, in the record's slot order: where the controller and the game
// screen keep its object, its record fields, and the category whose mirror flag it carries.
struct SlotFields {
  ObjectRef SaveLoadController::*object;
  ObjectRef GameController::*screenObject;
  NullableString SaveData::*code;
  int SaveData::*x;
  int SaveData::*y;
  bool SaveData::*mirror;
  int category;  // for the pants: the first catalogue; the code's first letter picks the second
  bool alwaysWorn;
};

#define LD_SLOT(Name, cat, worn)                                                                        \
  SlotFields {                                                                                          \
    &SaveLoadController::GO_##Name, &GameController::GO_##Name, &SaveData::s##Name, &SaveData::i##Name##X, \
        &SaveData::i##Name##Y, &SaveData::bM##Name, cat, worn                                           \
  }
#define LD_SLOT_BASE(Name, cat, worn)                                                                   \
  SlotFields {                                                                                          \
    &SaveLoadController::GO_##Name##Base, &GameController::GO_##Name##Base, &SaveData::s##Name,          \
        &SaveData::i##Name##X, &SaveData::i##Name##Y, &SaveData::bM##Name, cat, worn                    \
  }

const SlotFields kSlots[] = {
    LD_SLOT_BASE(HairBack, category::HairBack, false),
    LD_SLOT(FaceAdorment, category::FaceAdornment, false),
    LD_SLOT(Eyebrow, category::Eyebrows, true),
    LD_SLOT(Eye, category::Eyes, true),
    LD_SLOT(Mouth, category::Mouth, true),
    LD_SLOT(Shirt, category::Tops, false),
    LD_SLOT(Pants, category::LowerA, false),
    LD_SLOT_BASE(Pose, category::Coats, false),
    LD_SLOT_BASE(HairFront, category::HairFront, true),
    LD_SLOT_BASE(HairAdd, category::HairAdd, false),
    LD_SLOT(Socks, category::Socks, false),
    LD_SLOT(Shoes, category::Shoes, false),
    LD_SLOT(AccGlass, category::Glasses, false),
    LD_SLOT(AccHairband, category::Hairbands, false),
    LD_SLOT(AccNecklace, category::Necklaces, false),
    LD_SLOT(AccEarring, category::Earrings, false),
    LD_SLOT(AccBag, category::Bags, false),
};
#undef LD_SLOT
#undef LD_SLOT_BASE

// One multi-item kind, in the record's kind order: its record fields and the game screen's lists.
struct KindFields {
  int SaveData::*count;
  StringArray SaveData::*codes;
  IntArray SaveData::*x;
  IntArray SaveData::*y;
  BoolArray SaveData::*mirror;
  const std::vector<ObjectRef>& (GameController::*list)() const;
  bool (GameController::*mirrorAt)(int) const;
  bool texts;  // speech bubbles also keep the text typed into them
};

#define LD_KIND(Name, texts)                                                                            \
  KindFields {                                                                                          \
    &SaveData::iCount##Name, &SaveData::s##Name, &SaveData::i##Name##X, &SaveData::i##Name##Y,            \
        &SaveData::bM##Name, &GameController::GetList##Name, &GameController::GetListM##Name, texts     \
  }
const KindFields kKinds[] = {LD_KIND(EtcFront, false), LD_KIND(EtcBack, false), LD_KIND(Pet, false),
                             LD_KIND(SpeechBubble, true), LD_KIND(Font, false)};
#undef LD_KIND

constexpr int kDefaultItemLimit = 300;

PreferenceStore& Prefs() { return Engine::Get().prefs(); }

// The item code an object shows: the name of its sprite, or for animated art (whose sprite is a
// frame, with its frame digit at position 4) the name of its animation controller. Without a
// controller the frame name with '1' at position 4 stands for it. An atlas sprite's "(Clone)"
// suffix is no part of the code.
std::string ShownCode(const GameObject& o) {
  constexpr std::string_view kClone = "(Clone)";
  const auto* img = o.GetComponent<Image>();
  std::string name = img && img->sprite ? img->sprite->name : std::string();
  if (name.ends_with(kClone)) name.resize(name.size() - kClone.size());
  if (name.size() > 4 && name[4] == '0') return name;
  if (const auto* anim = o.GetComponent<Animator>(); anim && !anim->controllerName().empty())
    return anim->controllerName();
  if (name.size() > 4) name[4] = '1';
  return name;
}

// A local position in whole units, truncated toward zero; values beyond the int range stop at
// its ends and a position that is not a number counts as 0.
int WholeUnits(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.f) return INT_MAX;
  if (v <= -2147483648.f) return INT_MIN;
  return static_cast<int>(v);
}

template <class Array>
void ClearBelow(Array& a, int count, typename Array::value_type empty) {
  const size_t n = count > 0 ? std::min(static_cast<size_t>(count), a.size()) : 0;
  for (size_t i = 0; i < n; ++i) a[i] = empty;
}

template <class Array>
void GrowTo(Array& a, size_t n) {
  if (a.size() < n) a.resize(n);
}

}  // namespace

std::string SaveLoadController::SlotKey(int iSlot) { return "SaveData" + std::to_string(iSlot); }

int SaveLoadController::ItemLimit() const {
  return GC_Controller ? GC_Controller->GetMaxItemCount() : kDefaultItemLimit;
}

void SaveLoadController::OnFirstRun() {
  S_Singleton = Singleton::instance;
  iSaveDataMax = iSavePageMax * iSlotMax;
  ReadSlotTexts();
  SD_Data = ld::SaveData();
  SD_Data.InitItems(ItemLimit());
  if (S_Singleton) iCurrentData = S_Singleton->GetCurrentData();
  auto& prefs = Prefs();
  if (!prefs.GetBool(kRefreshData, false) && !prefs.GetBool(kDataRefresh, false)) RefreshData();
}

void SaveLoadController::OnDestroy() {
  GC_Controller = {};
  for (const auto& slot : kSlots) this->*slot.object = {};
  DropWindowReferences();
  S_Singleton = nullptr;
  if (auto* e = Engine::Current()) e->resources().UnloadUnused();
}

void SaveLoadController::ReadSlotTexts() {
  auto& prefs = Prefs();
  sSaveData.assign(static_cast<size_t>(std::max(iSaveDataMax, 0)), std::string());
  for (int i = 0; i < iSaveDataMax; ++i) sSaveData[static_cast<size_t>(i)] = prefs.GetString(SlotKey(i), kEmptySlotText);
}

void SaveLoadController::ReloadSlots() {
  ReadSlotTexts();
  if (GO_SaveLoad && GO_SaveLoad->activeSelf()) RefreshSlot();
}

void SaveLoadController::RefreshData() {
  auto& prefs = Prefs();
  const int limit = ItemLimit();
  for (int i = 0; i < iSaveDataMax; ++i) {
    const std::string key = SlotKey(i);
    const std::string text = prefs.GetString(key, kEmptySlotText);
    if (text == kEmptySlotText) continue;
    auto stored = DecodeSaveText(text, limit);
    if (!stored) continue;  // unreadable: left as it is, and read as a free slot
    // Every single-slot field, count, colour and layer as stored; the arrays cut to the item
    // limit, and the bubble texts emptied.
    ld::SaveData upgraded = std::move(*stored);
    ForEachSaveDataField(upgraded, [limit](const char*, auto& f) {
      if constexpr (requires { f.resize(size_t{}); }) f.resize(static_cast<size_t>(limit));
    });
    upgraded.sSpeechBubbleText.assign(static_cast<size_t>(limit), std::string());
    prefs.SetString(key, EncodeSaveText(upgraded));
  }
  ReadSlotTexts();
  prefs.SetBool(kRefreshData, true);
  prefs.Save();
}

bool SaveLoadController::DecodeSlot(int iSlot) {
  if (iSlot < 0 || static_cast<size_t>(iSlot) >= sSaveData.size()) return false;
  auto record = DecodeSaveText(sSaveData[static_cast<size_t>(iSlot)], ItemLimit());
  if (!record) return false;
  SD_Data = std::move(*record);
  return true;
}

ld::SaveData SaveLoadController::RecordOutfit() {
  ld::SaveData d;
  d.InitItems(ItemLimit());
  FillRecord(d);
  return d;
}

void SaveLoadController::WearOutfit(const ld::SaveData& outfit) {
  SD_Data = outfit;
  LoadOutfit();
}

bool SaveLoadController::SlotUnreadable(int iSlot) const {
  return !SlotIsFree(iSlot) && !DecodeSaveText(sSaveData[static_cast<size_t>(iSlot)], ItemLimit());
}

bool SaveLoadController::StoreSlotNow(const std::string& key, bool had, const std::string& before) {
  auto& prefs = Prefs();
  if (prefs.Save(PreferenceStore::Durability::Synced)) return true;
  pendingFailure_ = prefs.lastSaveFailure();
  if (had) prefs.SetString(key, before);
  else prefs.DeleteKey(key);
  return false;
}

void SaveLoadController::SaveData() {
  FillRecord(SD_Data);
  if (iCurrentData >= 0 && static_cast<size_t>(iCurrentData) < sSaveData.size()) {
    // What the child asked to keep goes to disk now, not at the next pause.
    std::string text = base64::Encode(BF_SaveLoad.Serialize(SD_Data));
    const std::string key = SlotKey(iCurrentData);
    std::string& shown = sSaveData[static_cast<size_t>(iCurrentData)];
    const bool had = Prefs().HasKey(key);
    Prefs().SetString(key, text);
    if (StoreSlotNow(key, had, shown)) {
      shown = std::move(text);
      if (GameController* gc = GC_Controller.get()) gc->KeepOutfit();
    }
  }
  RefreshSlot();
}

void SaveLoadController::FillRecord(ld::SaveData& d) {
  GameController* gc = GC_Controller.get();

  for (const auto& slot : kSlots) d.*slot.mirror = false;
  if (gc) {
    d.iColorSkinIndex = gc->GetColorIndex(0);
    d.iColorHairFrontIndex = gc->GetColorIndex(1);
    d.iColorHairBackIndex = gc->GetColorIndex(2);
    d.iColorHairAddIndex = gc->GetColorIndex(3);
  }

  for (const auto& slot : kSlots) {
    const GameObject* obj = (this->*slot.object).get();
    if (!obj || (!slot.alwaysWorn && !obj->activeSelf())) {
      d.*slot.code = "none";
      continue;
    }
    std::string code = ShownCode(*obj);
    const Vec3 p = obj->localPosition();
    d.*slot.x = WholeUnits(p.x);
    d.*slot.y = WholeUnits(p.y);
    int mirror_category = slot.category;
    if (mirror_category == category::LowerA && (code.empty() || code[0] != 'I')) mirror_category = category::LowerB;
    d.*slot.mirror = gc && gc->GetMirror(mirror_category);
    d.*slot.code = std::move(code);
  }

  if (gc) {
    d.iLayerShirt = gc->GetLayerShirt();
    d.iLayerShoes = gc->GetLayerShoes();
    d.iLayerNecklace = gc->GetLayerNecklace();
  }

  // Clear what the record held before, so no entry survives behind a smaller new count.
  for (const auto& kind : kKinds) {
    const int count = d.*kind.count;
    ClearBelow(d.*kind.codes, count, std::nullopt);
    if (kind.texts) ClearBelow(d.sSpeechBubbleText, count, std::nullopt);
    ClearBelow(d.*kind.x, count, 0);
    ClearBelow(d.*kind.y, count, 0);
    ClearBelow(d.*kind.mirror, count, false);
    d.*kind.count = 0;
  }

  const auto limit = static_cast<size_t>(std::max(ItemLimit(), 0));
  for (const auto& kind : kKinds) {
    if (!gc) break;
    const auto& list = (gc->*kind.list)();
    const size_t room = std::max(limit, list.size());
    GrowTo(d.*kind.codes, room);
    GrowTo(d.*kind.x, room);
    GrowTo(d.*kind.y, room);
    GrowTo(d.*kind.mirror, room);
    if (kind.texts) GrowTo(d.sSpeechBubbleText, room);
    // An item already destroyed is left out; the flags stay paired with their items.
    size_t n = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      const GameObject* obj = list[i].get();
      if (!obj) continue;
      (d.*kind.codes)[n] = ShownCode(*obj);
      if (kind.texts) {
        const auto* field = obj->GetComponentInChildren<InputField>(true);
        d.sSpeechBubbleText[n] = field ? field->text() : std::string();
      }
      const Vec3 p = obj->localPosition();
      (d.*kind.x)[n] = WholeUnits(p.x);
      (d.*kind.y)[n] = WholeUnits(p.y);
      (d.*kind.mirror)[n] = (gc->*kind.mirrorAt)(static_cast<int>(i));
      ++n;
    }
    d.*kind.count = static_cast<int>(n);
  }

  if (gc) d.iBackgroundIndex = gc->GetBackgroundIndex();
}

SaveLoadController& AttachSaveLoad(GameObject& host, GameController& gc) {
  auto& sl = host.AddComponent<SaveLoadController>();
  sl.GC_Controller = gc.HandleAs<GameController>();
  for (const auto& slot : kSlots) sl.*slot.object = gc.*slot.screenObject;
  gc.SL_Controller = sl.handle();
  return sl;
}

}  // namespace ld
