// The miniature in each slot of the save/load window: a small doll of its own image objects,
// dressed from the slot's record (or, for a free slot, with the default face and hair). Items
// stand at their catalogue places, not where the player dragged them; mirroring, colours and the
// layer order are drawn as saved. Multi items are not shown.
#include "saves/slot_preview.h"

#include "catalogue/category.h"
#include "engine/engine.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "game/game_controller.h"
#include "saves/save_load_controller.h"

namespace ld {

namespace slot_art {

std::string Folder(std::string_view code, int category) {
  std::string folder = CharAt(code, 4) == '0' ? "Images/" : "ImagesAni/";
  folder += CategoryLetter(category);
  folder += '/';
  return folder;
}

bool IsHair(int category) { return category >= category::HairFront && category <= category::HairAdd; }

std::string NormalisedHairCode(const Resources& res, std::string_view code, int category) {
  if (!IsHair(category) || code.size() < 5) return std::string(code);
  const std::string c5(code.substr(0, 5));
  const std::string own = Folder(code, category) + c5 + "O";
  return c5 + (res.HasSprite(own) || res.HasAnimator(own) ? "O" : "S");
}

std::shared_ptr<Sprite> PictureAt(Resources& res, const std::string& path) {
  if (res.HasSprite(path)) return res.LoadSprite(path);
  if (res.HasAnimator(path))
    if (auto anim = res.LoadAnimator(path); anim && !anim->frames.empty()) return anim->frames.front();
  return nullptr;
}

}  // namespace slot_art

namespace {

using slot_art::CharAt;
using ObjectRef = Handle<GameObject>;
using PerSlotObjects = SaveLoadController::PerSlot<GameObject>;

Resources& Res() { return Engine::Get().resources(); }

GameObject* At(const PerSlotObjects& parts, int p) {
  return p >= 0 && p < SaveLoadController::kSlotsPerPage ? parts[static_cast<size_t>(p)].get() : nullptr;
}

void Show(GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

Image* ImageOf(GameObject* o) { return o ? o->GetComponent<Image>() : nullptr; }

void SetPicture(GameObject& o, std::shared_ptr<Sprite> sprite, Color tint) {
  Image* img = ImageOf(&o);
  if (!img) img = &o.AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->color = tint;
}

std::string ShownName(GameObject* o) {
  const Image* img = ImageOf(o);
  return img ? img->spriteName() : std::string();
}

// One item of the miniature, in drawing order of the record: the preview object, the category,
// the record's code and mirror flag.
struct PreviewItem {
  PerSlotObjects SaveLoadController::*object;
  int category;
  NullableString SaveData::*code;
  bool SaveData::*mirror;
};

const PreviewItem kPreviewItems[] = {
    {&SaveLoadController::GO_DataEyeBrow, category::Eyebrows, &SaveData::sEyebrow, &SaveData::bMEyebrow},
    {&SaveLoadController::GO_DataEye, category::Eyes, &SaveData::sEye, &SaveData::bMEye},
    {&SaveLoadController::GO_DataMouth, category::Mouth, &SaveData::sMouth, &SaveData::bMMouth},
    {&SaveLoadController::GO_DataFaceAdorment, category::FaceAdornment, &SaveData::sFaceAdorment, &SaveData::bMFaceAdorment},
    {&SaveLoadController::GO_DataHairFrontBase, category::HairFront, &SaveData::sHairFront, &SaveData::bMHairFront},
    {&SaveLoadController::GO_DataHairBackBase, category::HairBack, &SaveData::sHairBack, &SaveData::bMHairBack},
    {&SaveLoadController::GO_DataHairAddBase, category::HairAdd, &SaveData::sHairAdd, &SaveData::bMHairAdd},
    {&SaveLoadController::GO_DataShirt, category::Tops, &SaveData::sShirt, &SaveData::bMShirt},
    {&SaveLoadController::GO_DataPants, category::LowerA, &SaveData::sPants, &SaveData::bMPants},
    {&SaveLoadController::GO_DataPoseBase, category::Coats, &SaveData::sPose, &SaveData::bMPose},
    {&SaveLoadController::GO_DataSocks, category::Socks, &SaveData::sSocks, &SaveData::bMSocks},
    {&SaveLoadController::GO_DataShoes, category::Shoes, &SaveData::sShoes, &SaveData::bMShoes},
    {&SaveLoadController::GO_DataAccNecklace, category::Necklaces, &SaveData::sAccNecklace, &SaveData::bMAccNecklace},
    {&SaveLoadController::GO_DataAccEarring, category::Earrings, &SaveData::sAccEarring, &SaveData::bMAccEarring},
    {&SaveLoadController::GO_DataAccBag, category::Bags, &SaveData::sAccBag, &SaveData::bMAccBag},
    {&SaveLoadController::GO_DataAccHairband, category::Hairbands, &SaveData::sAccHairband, &SaveData::bMAccHairband},
    {&SaveLoadController::GO_DataAccGlass, category::Glasses, &SaveData::sAccGlass, &SaveData::bMAccGlass},
};

// Places `order` one after the other directly above `anchor`, bottom to top.
void StackAbove(GameObject* anchor, std::initializer_list<GameObject*> order) {
  for (GameObject* o : order) {
    if (!anchor || !o) return;
    o->SetSiblingIndex(anchor->GetSiblingIndex() + 1);
    anchor = o;
  }
}

}  // namespace

void SaveLoadController::ApplyMirror(bool bMirrorToggle, GameObject& GO_Object) {
  const Vec3 s = GO_Object.localScale();
  if (bMirrorToggle) {
    GO_Object.SetLocalScale({-1, 1, s.z});
    Vec3 p = GO_Object.localPosition();
    p.x = -p.x;
    GO_Object.SetLocalPosition(p);
  } else {
    GO_Object.SetLocalScale({1, 1, s.z});
  }
}

void SaveLoadController::LoadSlotClothes(int iSlot, GameObject& GO_Clothes, int iCategory, std::string sCode) {
  Resources& res = Res();
  const std::string folder = slot_art::Folder(sCode, iCategory);
  if (slot_art::IsHair(iCategory)) sCode = slot_art::NormalisedHairCode(res, sCode, iCategory);

  const GameController* gc = GC_Controller.get();
  const auto* data = gc && iCategory >= 0 && iCategory < kCategoryCount ? gc->LD_Data[static_cast<size_t>(iCategory)].get() : nullptr;
  if (data && !data->Llist.empty()) {
    const Contents& e = data->At(data->IndexOfCode(sCode));
    V_ClothesSize = {static_cast<float>(e.iWidth), static_cast<float>(e.iHeight)};
    GO_Clothes.SetSize(V_ClothesSize);
    V_ClothesPosition = {static_cast<float>(e.iXPosition), static_cast<float>(e.iYPosition), GO_Clothes.localPosition().z};
    GO_Clothes.SetLocalPosition(V_ClothesPosition);
  }

  Image* img = ImageOf(&GO_Clothes);
  SetPicture(GO_Clothes, slot_art::PictureAt(res, folder + sCode), img ? img->color : Color::White());
  GO_Clothes.SetActive(true);

  if (iCategory == category::Coats) {
    GameObject* line = At(GO_DataPoseLine, iSlot);
    if (CharAt(sCode, 5) == 'H') {
      if (line) {
        line->SetSize(GO_Clothes.size());
        SetPicture(*line, slot_art::PictureAt(res, folder + sCode.substr(0, 5) + "C"), Color::White());
        line->SetActive(true);
      }
    } else {
      if (Image* coat = ImageOf(&GO_Clothes)) coat->color = Color::White();
      Show(line, false);
    }
  }

  if (iCategory == category::FaceAdornment) {
    GameObject* body = At(GO_DataBodyBase, iSlot);
    GameObject* socks = At(GO_DataSocks, iSlot);
    if (CharAt(sCode, 5) == 'D') {
      if (body) GO_Clothes.SetSiblingIndex(body->GetSiblingIndex() + 1);
    } else if (socks) {
      GO_Clothes.SetSiblingIndex(socks->GetSiblingIndex() - 1);
    }
  }
}

void SaveLoadController::LoadColorSkin(int iParam1, int iParam2) {
  C_Skin = GC_Controller ? HtmlColor(GC_Controller->GetColorSkinCode(iParam2)) : Color::White();
  if (Image* body = ImageOf(At(GO_DataBodyBase, iParam1))) body->color = C_Skin;
  GameObject* coat = At(GO_DataPoseBase, iParam1);
  if (coat && coat->activeSelf() && CharAt(ShownName(coat), 5) == 'H')
    if (Image* img = ImageOf(coat)) img->color = C_Skin;
}

void SaveLoadController::ApplyColorHair(int iFlag, GameObject& GO_HairBase, GameObject& GO_HairLine, GameObject& GO_HairAcc) {
  static constexpr int kCategories[] = {category::HairFront, category::HairBack, category::HairAdd};
  static constexpr int SaveData::*kIndices[] = {&SaveData::iColorHairFrontIndex, &SaveData::iColorHairBackIndex,
                                                 &SaveData::iColorHairAddIndex};
  if (iFlag < 0 || iFlag > 2) return;
  Resources& res = Res();
  const std::string name = ShownName(&GO_HairBase);
  const std::string c5 = name.substr(0, 5);
  const std::string folder = slot_art::Folder(name, kCategories[iFlag]);
  const int index = SD_Data.*kIndices[iFlag];
  const auto hair_colour = [this](int i) { return GC_Controller ? HtmlColor(GC_Controller->GetColorHairCode(i)) : Color::White(); };

  GO_HairLine.SetSize(GO_HairBase.size());
  GO_HairAcc.SetSize(GO_HairBase.size());
  C_Hair = hair_colour(GameController::HairPaletteEntry(index, false));
  SetPicture(GO_HairBase, slot_art::PictureAt(res, folder + c5 + "B"), C_Hair);
  SetPicture(GO_HairLine, slot_art::PictureAt(res, folder + c5 + "L"), hair_colour(GameController::HairPaletteEntry(index, true)));
  GO_HairLine.SetActive(true);
  if (auto acc = slot_art::PictureAt(res, folder + c5 + "A")) {
    SetPicture(GO_HairAcc, std::move(acc), Color::White());
    GO_HairAcc.SetActive(true);
  } else {
    GO_HairAcc.SetActive(false);
  }
}

void SaveLoadController::LoadSlot(int iParam1, int iParam2) {
  const int p = iParam1;
  if (p < 0 || p >= kSlotsPerPage) return;
  // Free slots cost no decoding. A text that cannot be read shows its own picture instead of the
  // doll, so it never looks like a free slot.
  const bool used = !SlotIsFree(iParam2);
  if (used) ++iPreviewDecodes;
  const bool readable = !used || DecodeSlot(iParam2);
  Show(At(GO_DataUnreadable, p), !readable);
  Show(At(GO_DataFree, p), !used);
  Show(At(GO_DataBodyBase, p), readable);
  if (!readable) {
    for (const PreviewItem& item : kPreviewItems) Show(At(this->*item.object, p), false);
    return;
  }

  if (!used) {
    const std::pair<PerSlotObjects SaveLoadController::*, std::pair<int, const char*>> face[] = {
        {&SaveLoadController::GO_DataEyeBrow, {category::Eyebrows, "A0000"}},
        {&SaveLoadController::GO_DataEye, {category::Eyes, "B0000"}},
        {&SaveLoadController::GO_DataMouth, {category::Mouth, "C0000"}},
        {&SaveLoadController::GO_DataHairFrontBase, {category::HairFront, "E0000O"}},
    };
    for (const auto& [parts, item] : face)
      if (GameObject* o = At(this->*parts, p)) {
        LoadSlotClothes(p, *o, item.first, item.second);
        ApplyMirror(false, *o);
      }
    if (Image* hair = ImageOf(At(GO_DataHairFrontBase, p))) hair->color = Color::White();
    Show(At(GO_DataHairFrontLine, p), false);
    Show(At(GO_DataHairFrontAcc, p), false);
    for (auto* parts : {&GO_DataHairBackBase, &GO_DataHairAddBase, &GO_DataFaceAdorment, &GO_DataShirt, &GO_DataPants,
                        &GO_DataPoseBase, &GO_DataSocks, &GO_DataShoes, &GO_DataAccGlass, &GO_DataAccHairband,
                        &GO_DataAccNecklace, &GO_DataAccEarring, &GO_DataAccBag})
      Show(At(*parts, p), false);
    LoadColorSkin(p, 0);
    return;
  }

  const ld::SaveData& d = SD_Data;
  for (const PreviewItem& item : kPreviewItems) {
    GameObject* o = At(this->*item.object, p);
    if (!o) continue;
    const NullableString& code = d.*item.code;
    if (IsNone(code)) {
      o->SetActive(false);
      continue;
    }
    int c = item.category;
    if (c == category::LowerA && CharAt(*code, 0) != 'I') c = category::LowerB;
    LoadSlotClothes(p, *o, c, *code);
    ApplyMirror(d.*item.mirror, *o);
  }

  // The layer order the game screen gives the character.
  iLayerShirt = d.iLayerShirt;
  iLayerShoes = d.iLayerShoes;
  iLayerNecklace = d.iLayerNecklace;
  GameObject* shirt = At(GO_DataShirt, p);
  GameObject* pants = At(GO_DataPants, p);
  GameObject* shoes = At(GO_DataShoes, p);
  const bool in_range = iLayerShirt >= 0 && iLayerShirt <= 1 && iLayerShoes >= 0 && iLayerShoes <= 1;
  if (in_range) {
    GameObject* socks = At(GO_DataSocks, p);
    if (iLayerShirt == 1 && iLayerShoes == 1) StackAbove(socks, {pants, shoes, shirt});
    else if (iLayerShirt == 1) StackAbove(socks, {shoes, pants, shirt});
    else if (iLayerShoes == 1) StackAbove(socks, {shirt, pants, shoes});
    else StackAbove(socks, {shoes, shirt, pants});
  }
  GameObject* necklace = At(GO_DataAccNecklace, p);
  GameObject* coat = At(GO_DataPoseBase, p);
  GameObject* bag = At(GO_DataAccBag, p);
  GameObject* x = iLayerNecklace != 0 ? necklace : coat;
  GameObject* y = iLayerNecklace != 0 ? coat : necklace;
  if (x && y && bag) {
    x->SetSiblingIndex(bag->GetSiblingIndex() - 1);
    y->SetSiblingIndex(x->GetSiblingIndex() - 1);
  }

  LoadColorSkin(p, d.iColorSkinIndex);

  struct HairParts {
    const PerSlotObjects SaveLoadController::*base;
    const PerSlotObjects SaveLoadController::*line;
    const PerSlotObjects SaveLoadController::*acc;
    int ld::SaveData::*index;
  };
  const HairParts hairs[] = {
      {&SaveLoadController::GO_DataHairFrontBase, &SaveLoadController::GO_DataHairFrontLine,
       &SaveLoadController::GO_DataHairFrontAcc, &ld::SaveData::iColorHairFrontIndex},
      {&SaveLoadController::GO_DataHairBackBase, &SaveLoadController::GO_DataHairBackLine,
       &SaveLoadController::GO_DataHairBackAcc, &ld::SaveData::iColorHairBackIndex},
      {&SaveLoadController::GO_DataHairAddBase, &SaveLoadController::GO_DataHairAddLine,
       &SaveLoadController::GO_DataHairAddAcc, &ld::SaveData::iColorHairAddIndex},
  };
  for (int f = 0; f < 3; ++f) {
    const HairParts& h = hairs[f];
    GameObject* base = At(this->*h.base, p);
    GameObject* line = At(this->*h.line, p);
    GameObject* acc = At(this->*h.acc, p);
    if (!base || !line || !acc || !base->activeSelf()) continue;
    if (d.*h.index != 0) {
      ApplyColorHair(f, *base, *line, *acc);
    } else {
      if (Image* img = ImageOf(base)) img->color = Color::White();
      line->SetActive(false);
      acc->SetActive(false);
    }
  }
}

}  // namespace ld
