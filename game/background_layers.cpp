// The background behind the character (a plain colour, or a tiled picture, still or animated) and
// the layer order of the clothes: shirt and shoes over or under the lower-body clothing, the
// necklace over or under the coat.
//
// The scene keeps the socks before the shirt, lower-body clothing and shoes, and the coat base and
// necklace before the bag, all siblings; the moves below rely on that arrangement.
#include "catalogue/naming.h"
#include "engine/engine.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "game/game_controller.h"
#include "shell/sounds_controller.h"

namespace ld {

void GameController::OnClickBackground(int iClickedIndex) {
  if (SC_Sounds) SC_Sounds->PlayClick();
  ForgetSurpriseStep();
  ApplyBackground(iClickedIndex);
}

void GameController::ApplyBackground(int iClickedIndex) {
  if (!GO_Background) return;
  GameObject& bg = *GO_Background;
  const std::string& code = CatalogueOf(category::Backgrounds).At(iClickedIndex).sCode;
  // A running animation would keep replacing whatever is set below.
  RemoveController(bg);
  auto* img = bg.GetComponent<Image>();
  if (IsColorBackground(code)) {
    C_Background = HtmlColor(code);
    if (img) {
      img->sprite = nullptr;
      img->color = C_Background;
      img->drawMode = DrawMode::Filled;
    }
  } else {
    if (img) {
      img->color = Color::White();
      img->drawMode = DrawMode::Tiled;
    }
    Resources& res = Engine::Get().resources();
    if (!IsAnimatedCode(code))
      ShowSprite(bg, res.LoadSprite(paths::StillItem(code)));
    else
      ShowController(bg, res.LoadAnimator(paths::AnimatedItem(code)));
  }
  iBackgroundIndex = iClickedIndex;
}

void GameController::OnClickLayer() {
  if (SC_Sounds) SC_Sounds->PlayClick();
  int* layer = iCurrentCategory == category::Necklaces ? &iLayerNecklace
               : iCurrentCategory == category::Shoes   ? &iLayerShoes
               : iCurrentCategory == category::Tops    ? &iLayerShirt
                                                       : nullptr;
  if (layer) {
    *layer = *layer != 0 ? 0 : 1;
    if (GO_ButtonLayer && SA_UI)
      if (auto* img = GO_ButtonLayer->GetComponent<Image>()) img->sprite = SA_UI->GetSprite(*layer != 0 ? "89" : "88");
  }
  AdjustLayer();
}

void GameController::AdjustLayer() {
  GameObject* socks = GO_Socks.get();
  GameObject* shirt = GO_Shirt.get();
  GameObject* pants = GO_Pants.get();
  GameObject* shoes = GO_Shoes.get();
  bool in_range = iLayerShirt >= 0 && iLayerShirt <= 1 && iLayerShoes >= 0 && iLayerShoes <= 1;
  if (in_range && socks && shirt && pants && shoes) {
    // Bottom to top after the socks; each move reads the position its anchor has after the last.
    GameObject* order[3];
    if (iLayerShirt == 0 && iLayerShoes == 0) order[0] = shoes, order[1] = shirt, order[2] = pants;
    else if (iLayerShirt == 1 && iLayerShoes == 0) order[0] = shoes, order[1] = pants, order[2] = shirt;
    else if (iLayerShirt == 0) order[0] = shirt, order[1] = pants, order[2] = shoes;
    else order[0] = pants, order[1] = shoes, order[2] = shirt;
    GameObject* anchor = socks;
    for (GameObject* o : order) {
      o->SetSiblingIndex(anchor->GetSiblingIndex() + 1);
      anchor = o;
    }
    float depth = 2;
    for (GameObject* o : order) {
      V_ClothesPosition = o->localPosition();
      V_ClothesPosition.z = depth++;
      o->SetLocalPosition(V_ClothesPosition);
    }
  }

  GameObject* necklace = GO_AccNecklace.get();
  GameObject* coat = GO_PoseBase.get();
  GameObject* bag = GO_AccBag.get();
  if (!necklace || !coat || !bag) return;
  // The coat's colour layer is a child of the coat base and moves with it.
  if (iLayerNecklace != 0) {
    necklace->SetSiblingIndex(bag->GetSiblingIndex() - 1);
    coat->SetSiblingIndex(necklace->GetSiblingIndex() - 1);
  } else {
    coat->SetSiblingIndex(bag->GetSiblingIndex() - 1);
    necklace->SetSiblingIndex(coat->GetSiblingIndex() - 1);
  }
}

}  // namespace ld
