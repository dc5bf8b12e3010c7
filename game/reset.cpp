// Taking things off the character: the delete button clears the current category (a slot item at
// once, every item of a multi-item kind after a confirmation), and the side menu's reset entry,
// after a confirmation, brings back the default look. The confirmations are the info popup's; it
// calls DeleteAllItems and Init once it has closed after the player accepted.
#include "catalogue/category.h"
#include "catalogue/naming.h"
#include "engine/engine.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "game/game_controller.h"
#include "messages/info_controller.h"
#include "shell/sounds_controller.h"

namespace ld {
namespace {

// The tag every item of multi-item category c carries, or nullptr for other categories.
const char* MultiItemTag(int c) {
  switch (c) {
    case category::Decorations: return "EtcFront";
    case category::Wings: return "EtcBack";
    case category::Pets: return "Pet";
    case category::SpeechBubbles: return "SpeechBubble";
    case category::Letters: return "Font";
    default: return nullptr;
  }
}

}  // namespace

// --- The delete button ---

void GameController::OnClickDelete() {
  const int c = iCurrentCategory;
  if (c < 0 || c >= kTabCategoryCount) return;
  const DeleteRule rule = Category(c).deleteRule;
  if (rule == DeleteRule::Refused) {
    if (IC_Info) IC_Info->FailDelete();
    return;
  }
  if (SC_Sounds) SC_Sounds->PlayDelete();
  if (rule == DeleteRule::HidesSlot) {
    if (GameObject* slot = SlotObject(c)) slot->SetActive(false);
  } else if (IC_Info) {
    IC_Info->DeleteAllItems(c - category::Decorations);
  }
}

void GameController::DeleteAllItems() {
  const int c = iCurrentCategory;
  RemoveMultiItems(c >= category::Decorations && c <= category::SpeechBubbles ? c : category::Letters);
}

void GameController::RemoveMultiItems(int iCategory) {
  const char* tag = MultiItemTag(iCategory);
  std::vector<ObjectRef>* items = MultiItemList(iCategory);
  std::vector<bool>* mirrors = MultiMirrorList(iCategory);
  if (!tag || !items || !mirrors) return;
  auto& engine = Engine::Get();
  // Every shown item of the kind, and any listed one that is not shown just now (inside a hidden
  // container), so that none is left behind once the lists are empty.
  std::vector<GameObject*> doomed = engine.scenes().FindAllWithTag(tag);
  for (const ObjectRef& item : *items)
    if (item) doomed.push_back(item.get());
  items->clear();
  mirrors->clear();
  for (GameObject* o : doomed) engine.Destroy(*o);
}

// --- Reset ---

void GameController::OnClickInit() {
  CloseSideMenuPanels();
  if (IC_Info) IC_Info->Warning(InfoController::kWarningReset);
}

void GameController::Init() {
  // Colours: the window closed, the skin palette offered, skin and hair in their own colours.
  bColorToggle = false;
  SetShown(GO_WindowColor, false);
  SetShown(GO_ButtonColor, true);
  if (auto* sv = ScrollViewOf(GO_CategoryColorSkin.get())) SR_Color = sv->HandleAs<ScrollView>();
  iColorSkinIndex = iColorHairFrontIndex = iColorHairBackIndex = iColorHairAddIndex = 0;
  ApplyColorSkin();
  SetShown(GO_CategoryColorSkin, true);
  SetShown(GO_CategoryColorHair, false);
  for (GameObject* hair : {GO_HairFrontBase.get(), GO_HairBackBase.get(), GO_HairAddBase.get()})
    if (hair) Tint(*hair, Color::White());

  // Layers back to their start values.
  SetShown(GO_ButtonLayer, false);
  iLayerShirt = 1;
  iLayerShoes = 0;
  iLayerNecklace = 1;
  AdjustLayer();

  // Every slot that may be empty is emptied.
  for (const ObjectRef* slot : {&GO_FaceAdorment, &GO_HairBackBase, &GO_HairAddBase, &GO_Shirt, &GO_Pants,
                                &GO_PoseBase, &GO_Socks, &GO_Shoes, &GO_AccGlass, &GO_AccHairband, &GO_AccNecklace,
                                &GO_AccEarring, &GO_AccBag})
    SetShown(*slot, false);

  ResetUndoRedo();
  InitMultiItems();

  // Tabs: the current one unselected, tab 0 selected.
  const int old = iCurrentCategory;
  if (old >= 0 && old < kTabCategoryCount) {
    SetShown(GO_Category[static_cast<size_t>(old)], false);
    if (Img_Category[static_cast<size_t>(old)] && SA_UI)
      Img_Category[static_cast<size_t>(old)]->sprite = SA_UI->GetSprite(paths::TabSpriteName(old, false));
  }
  if (Img_Category[0] && SA_UI) Img_Category[0]->sprite = SA_UI->GetSprite(paths::TabSpriteName(0, true));

  // The always-worn slots get their first item, flipped when the mirror toggle is on.
  for (int c : {category::HairFront, category::Mouth, category::Eyes, category::Eyebrows}) {
    iCurrentCategory = c;
    if (GameObject* slot = SlotObject(c)) ApplyClothes(*slot, 0);
  }

  SetShown(GO_Category[0], true);
  if (auto* sv = ScrollViewOf(GO_Category[0].get())) SR_Clothes = sv->HandleAs<ScrollView>();
  SetShown(GO_ButtonUndo, true);
  SetShown(GO_ButtonRedo, true);
  ShowCurrentTab();

  ApplyBackground(0);
}

}  // namespace ld
