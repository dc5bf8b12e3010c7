// Skin, hair and coat colours: the colour window, palette taps, the recoloured and own-colour
// hair art, the skin-toned coats, and the colour indices that saving and loading read and write.
//
// Two numberings name the colour slots and are kept apart: the hair flag (0 front, 1 back,
// 2 added hair) of the hair operations, and the colour-slot number (1 front, 2 back, 3 added
// hair, anything else skin) of SetColorCode and GetColorIndex.
#include <cstdint>
#include <string>

#include "catalogue/naming.h"
#include "engine/engine.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "game/game_controller.h"
#include "shell/sounds_controller.h"

namespace ld {
namespace {

Resources& Res() { return Engine::Get().resources(); }

// The hair's key for its art: its first four characters and '0' (still) or '1' (animated), so a
// frame sprite ("F0333O") and its item code ("F0331O") name the same parts.
std::string HairArtKey(const std::string& name, bool animated) { return name.substr(0, 4) + (animated ? '1' : '0'); }

}  // namespace

bool GameController::HairSlotOf(int flag, GameObject*& base, GameObject*& line, GameObject*& acc, int*& color_index) {
  switch (flag) {
    case 0:
      base = GO_HairFrontBase.get(), line = GO_HairFrontLine.get(), acc = GO_HairFrontAcc.get();
      color_index = &iColorHairFrontIndex;
      break;
    case 1:
      base = GO_HairBackBase.get(), line = GO_HairBackLine.get(), acc = GO_HairBackAcc.get();
      color_index = &iColorHairBackIndex;
      break;
    case 2:
      base = GO_HairAddBase.get(), line = GO_HairAddLine.get(), acc = GO_HairAddAcc.get();
      color_index = &iColorHairAddIndex;
      break;
    default: return false;
  }
  return base && line && acc;
}

void GameController::OnClickColor() {
  if (SC_Sounds) SC_Sounds->PlayClick();
  bColorToggle = !bColorToggle;
  if (GO_WindowColor) GO_WindowColor->SetActive(bColorToggle);
}

void GameController::OnClickColorItem(int iClickedIndex) {
  if (SC_Sounds) SC_Sounds->PlayClick();
  ForgetSurpriseStep();
  const int c = iCurrentCategory;
  if ((c >= category::Eyebrows && c <= category::FaceAdornment) || c == category::Coats) {
    iColorSkinIndex = iClickedIndex;
    ApplyColorSkin();
    return;
  }
  if (c < category::HairFront || c > category::HairAdd) return;
  const int flag = c - category::HairFront;
  GameObject *base = nullptr, *line = nullptr, *acc = nullptr;
  int* color_index = nullptr;
  if (!HairSlotOf(flag, base, line, acc, color_index)) return;
  *color_index = iClickedIndex;
  if (iClickedIndex != 0)
    ApplyColorHair(flag, *base, *line, *acc);
  else
    ApplyColorHairOriginal(flag, ShownSpriteName(*base));
}

void GameController::ApplyColorSkin() {
  C_Skin = HtmlColor(CatalogueOf(category::SkinColors).At(iColorSkinIndex).sCode);
  if (Img_Skin) Img_Skin->color = C_Skin;
  if (GO_PoseBase && GO_PoseBase->activeSelf()) {
    std::string s = ShownSpriteName(*GO_PoseBase);
    if (s.size() > 5 && s[5] == 'H') Tint(*GO_PoseBase, C_Skin);
  }
}

void GameController::ApplyColorHairOriginal(int iFlag, const std::string& sCode) {
  GameObject *base = nullptr, *line = nullptr, *acc = nullptr;
  int* color_index = nullptr;
  if (!HairSlotOf(iFlag, base, line, acc, color_index)) return;
  // A slot that has never worn a hair has no art to swap; only the colour goes back.
  if (sCode.size() >= 5) {
    if (!IsAnimatedCode(sCode)) {
      for (GameObject* part : {base, line, acc}) RemoveController(*part);
      std::string own = paths::HairOwnColor(sCode, false, 'O');
      if (!Res().HasSprite(own)) own = paths::HairOwnColor(sCode, false, 'S');
      ShowSprite(*base, Res().LoadSprite(own));
    } else {
      std::string own = paths::HairOwnColor(sCode, true, 'O');
      if (!Res().HasAnimator(own)) own = paths::HairOwnColor(sCode, true, 'S');
      ShowController(*base, Res().LoadAnimator(own));
    }
  }
  Tint(*base, Color::White());
  line->SetActive(false);
  acc->SetActive(false);
  *color_index = 0;
}

bool GameController::ShowRecolourableHair(const std::string& code, bool animated, GameObject& base, GameObject& line,
                                          GameObject& acc) {
  const std::string b = paths::HairPart(code, animated, 'B'), l = paths::HairPart(code, animated, 'L'),
                    a = paths::HairPart(code, animated, 'A');
  if (!animated) {
    Res().PrefetchSprites({b, l, a});
    ShowSprite(base, Res().LoadSprite(b));
    ShowSprite(line, Res().LoadSprite(l));
    if (!Res().HasSprite(a)) return false;
    ShowSprite(acc, Res().LoadSprite(a));
    return true;
  }
  // Base and line restart together, so their frames stay matched.
  Res().PrefetchAnimators({b, l, a});
  ShowController(base, Res().LoadAnimator(b));
  ShowController(line, Res().LoadAnimator(l));
  if (!Res().HasAnimator(a)) return false;
  ShowController(acc, Res().LoadAnimator(a));
  return true;
}

void GameController::ApplyColorHair(int iFlag, GameObject& GO_HairBase, GameObject& GO_HairLine, GameObject& GO_HairAcc) {
  GameObject *base = nullptr, *line = nullptr, *acc = nullptr;
  int* color_index = nullptr;
  if (!HairSlotOf(iFlag, base, line, acc, color_index)) return;
  const std::string s = ShownSpriteName(GO_HairBase);
  if (s.size() < 5) return;  // nothing worn yet: the colour applies to the next hair put on
  const int k = *color_index;
  const LumeoData& palette = CatalogueOf(category::HairColors);
  const Color base_color = HtmlColor(palette.At(HairPaletteEntry(k, false)).sCode);
  const Color line_color = HtmlColor(palette.At(HairPaletteEntry(k, true)).sCode);

  GO_HairLine.SetSize(GO_HairBase.size());
  GO_HairAcc.SetSize(GO_HairBase.size());
  const bool animated = IsAnimatedCode(s);
  const std::string key = HairArtKey(s, animated);
  // A hair without accessory art has its accessory hidden already.
  if (ShowRecolourableHair(key, animated, GO_HairBase, GO_HairLine, GO_HairAcc)) GO_HairAcc.SetActive(true);
  Tint(GO_HairBase, base_color);
  Tint(GO_HairLine, line_color);
  GO_HairLine.SetActive(true);
}

void GameController::ApplyHairColor(int iFlag, const std::string& sCode, GameObject& GO_HairBase,
                                    GameObject& GO_HairLine, GameObject& GO_HairAcc) {
  GameObject *base = nullptr, *line = nullptr, *acc = nullptr;
  int* color_index = nullptr;
  if (!HairSlotOf(iFlag, base, line, acc, color_index)) return;
  const int k = *color_index;

  GO_HairLine.SetSize(GO_HairBase.size());
  GO_HairAcc.SetSize(GO_HairBase.size());
  GO_HairLine.SetActive(true);
  for (GameObject* part : {&GO_HairBase, &GO_HairLine, &GO_HairAcc}) RemoveController(*part);
  GO_HairAcc.SetActive(ShowRecolourableHair(sCode, IsAnimatedCode(sCode), GO_HairBase, GO_HairLine, GO_HairAcc));

  const LumeoData& palette = CatalogueOf(category::HairColors);
  C_Hair = HtmlColor(palette.At(HairPaletteEntry(k, false)).sCode);
  Tint(GO_HairBase, C_Hair);
  C_Hair = HtmlColor(palette.At(HairPaletteEntry(k, true)).sCode);
  Tint(GO_HairLine, C_Hair);
}

void GameController::ApplyPoseColor(const std::string& sCode) {
  if (!GO_PoseBase || !GO_PoseLine) return;
  GO_PoseLine->SetSize(GO_PoseBase->size());
  if (HasController(*GO_PoseBase)) {
    ShowController(*GO_PoseLine, Res().LoadAnimator(paths::CoatColorLayer(sCode, true)));
  } else {
    ShowSprite(*GO_PoseLine, Res().LoadSprite(paths::CoatColorLayer(sCode, false)));
  }
  GO_PoseLine->SetActive(true);
  C_Skin = HtmlColor(CatalogueOf(category::SkinColors).At(iColorSkinIndex).sCode);
  Tint(*GO_PoseBase, C_Skin);
}

std::string GameController::GetColorSkinCode(int iColorIndex) const {
  return CatalogueOf(category::SkinColors).At(iColorIndex).sCode;
}

int GameController::HairPaletteEntry(int iColorIndex, bool line) {
  const int64_t entry = int64_t{2} * iColorIndex - (line ? 1 : 2);
  return entry >= 0 && entry <= INT32_MAX ? static_cast<int>(entry) : -1;
}

std::string GameController::GetColorHairCode(int iColorIndex) const {
  return CatalogueOf(category::HairColors).At(iColorIndex).sCode;
}

void GameController::SetColorCode(int iFlag, int iColorIndex) {
  switch (iFlag) {
    case 1: iColorHairFrontIndex = iColorIndex; break;
    case 2: iColorHairBackIndex = iColorIndex; break;
    case 3: iColorHairAddIndex = iColorIndex; break;
    default: iColorSkinIndex = iColorIndex; break;
  }
}

int GameController::GetColorIndex(int iParam) const {
  switch (iParam) {
    case 1: return iColorHairFrontIndex;
    case 2: return iColorHairBackIndex;
    case 3: return iColorHairAddIndex;
    default: return iColorSkinIndex;
  }
}

}  // namespace ld
